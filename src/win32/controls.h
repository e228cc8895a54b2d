// The controls of the windows, one small struct each over the platform's own control, made at
// a design place of their window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_box.h"
#include "events/controls.h"
#include "win32/accessible_name.h"
#include "win32/window.h"

namespace varnholt {

// What every control is made from. The controls of a window are made in their tab order.
struct ControlArgs {
  Window& parent;
  Rect place;
  std::string_view text = {};  // Windows-1252
  FontKind font = FontKind::kFixedPitch;
  // What screen readers call a control whose text is not its name (Windows-1252).
  std::string_view name = {};
  // The control begins a group of controls that the arrow keys move between.
  bool starts_group = false;
};

// A push button, named by its caption.
struct Button {
  Button(const ControlArgs& args, std::function<void()> on_click);
  HWND hwnd;
};

// A label as wide as its text: a longer text is never cut at the design width.
struct Label : Caption {
  // A click on the label is its own: it does not reach the window below it.
  explicit Label(const ControlArgs& args);
  void SetText(std::string_view text) override;
  std::string Text() const;
  Window& parent;
  HWND hwnd;
};

// The main window's text box: many lines, with a scroll bar each way where the text needs it;
// the user may type into it, Enter included, and nothing reads what is typed. Tab moves on to
// the next control. Its right click opens the window's menu.
// The lines appended while a message is handled go into the box in one change, when the box
// handles its next message: the posted one that comes before any paint, or anything that reads
// the box (its text for a screen reader, Lines).
struct Memo : TextBox {
  explicit Memo(const ControlArgs& args);
  Memo(const Memo&) = delete;
  Memo& operator=(const Memo&) = delete;
  ~Memo();
  void Append(std::string_view line) override;
  void Clear() override;
  std::vector<std::string> Lines() const;
  // Puts the appended lines into the box: the caret at the last line's start, scrolled to it.
  void ShowPendingLines();
  HWND hwnd;
  AccessibleName name;

 private:
  std::wstring pending_;  // the lines not yet in the box, each after CR LF
};

// A timer of the window, ticking through WM_TIMER.
class WindowTimer : public TimerDevice {
 public:
  WindowTimer(Window& window, UINT_PTR id, std::function<void()> on_tick);
  void Start(int interval_ms) override;
  void Stop() override;

 private:
  Window& window_;
  UINT_PTR id_;
};

// Steps of work between the window's messages: a posted message while no input or painting
// waits, and else a timer's tick, as the posted message would come before them and a tick comes
// after them. The window hands `message` to the step.
class WindowSteps : public StepDevice {
 public:
  WindowSteps(Window& window, UINT message, UINT_PTR timer_id, std::function<void()> on_step);
  void Request() override;

 private:
  Window& window_;
  UINT message_;
  UINT_PTR timer_id_;
};

// The text of a window or control, in Windows-1252.
std::string WindowText(HWND hwnd);

}  // namespace varnholt

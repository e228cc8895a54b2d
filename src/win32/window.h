// A top-level window of the program over raw Win32: its window class, its messages handed to
// the window's own handler, the controls placed at their design places scaled to the window's
// dots per inch, the fonts at that scale, and the commands and timers of its controls. It is a
// parent of controls as the dialog manager expects one: Tab moves through its controls in the
// order they were made, the focused push button is the default one that Enter presses, and the
// focus comes back to the control that had it when the window is activated again.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "events/layout.h"
#include "win32/device_context.h"
#include "win32/fonts.h"

namespace varnholt {

struct WindowArgs {
  std::string_view title;  // Windows-1252
  Rect place;              // the screen position; its size is not used
  Size client;             // the client area's design size
};

class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND hwnd() const { return hwnd_; }
  int Dpi() const;
  // A design length at the window's dots per inch.
  int Scale(int design) const { return Scaled(design, Dpi()); }
  HFONT Font(FontKind kind) const { return fonts_.Get(kind); }

  // Makes a child control at its design place, in the font of its kind.
  HWND CreateControl(const wchar_t* window_class, std::string_view text, DWORD style,
                     DWORD extended_style, const Rect& place, FontKind font);
  // Gives a control the width of its text in its font, as a label that sizes itself does.
  void FitWidthToText(HWND control);
  // The width of a text in a font, in design pixels.
  int TextWidth(std::wstring_view text, FontKind font) const;
  // Gives the client area a design width, keeping its height.
  void SetClientWidth(int design_width);
  // Makes `owner` the window's owner: the window stays in front of it, has no taskbar button of
  // its own, and is hidden and shown again with it when it is minimised and restored.
  void SetOwner(HWND owner);
  // The command id of a new control or menu item, and what its WM_COMMAND does.
  int AddCommand(std::function<void()> on_command);
  // What WM_TIMER of the timer `id` does.
  void OnTimer(UINT_PTR id, std::function<void()> on_tick) { timers_[id] = std::move(on_tick); }

  // Runs the command of a control or a menu item, as its click does.
  void Command(int id);

 protected:
  explicit Window(const WindowArgs& args);
  virtual ~Window();

  // The window's own handling of a message; nothing hands the message on to the default.
  virtual std::optional<LRESULT> Handle(UINT message, WPARAM wparam, LPARAM lparam) = 0;
  // After the window moved to a screen of another scale, with its fonts and controls made for it.
  virtual void DpiChanged() {}
  // Makes `control` the one that fills the window below its top (FillBelow), and places it so.
  void SetFiller(HWND control);

  // The client area in design pixels.
  Size DesignClient() const;

 private:
  struct Placed {
    HWND control;
    Rect place;
    FontKind font;
  };

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam);
  // A control's command or notification.
  void Notified(WPARAM wparam, LPARAM lparam);
  // Makes `button` the default push button (none for nullptr).
  void SetDefaultButton(HWND button);
  void ChangeDpi(int dpi, const RECT& suggested);
  // Places every control for the window's size and dots per inch.
  void Layout();
  // Places one control so.
  void Place(const Placed& placed);

  HWND hwnd_ = nullptr;
  HWND filler_ = nullptr;
  HWND default_button_ = nullptr;
  HWND last_focus_ = nullptr;  // the control that had the focus when the window went inactive
  Fonts fonts_;
  std::vector<Placed> controls_;
  std::map<int, std::function<void()>> commands_;
  std::map<UINT_PTR, std::function<void()>> timers_;
};

}  // namespace varnholt

// Tells a window of the program when it becomes the program's active window coming from another
// of the program's windows (or for the first time), and not when the user switches back to the
// program from another program, nor when a message box or menu of its own closes.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

namespace varnholt {

class ActivationTracker {
 public:
  static ActivationTracker& Instance();

  // Calls `on_activate` each time `window` becomes active after another registered window.
  void Register(QWidget* window, std::function<void()> on_activate);

 private:
  ActivationTracker();
  void FocusMoved(QWindow* now);

  struct Entry {
    QWidget* window;
    std::function<void()> on_activate;
  };
  std::vector<Entry> entries_;
  const QWidget* last_active_ = nullptr;
};

}  // namespace varnholt

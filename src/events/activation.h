// When a window of the program counts as activated: when it becomes the program's active window
// coming from another of the program's windows, or for the first time; not when the user
// switches back to the program from another program, nor when a message box or a menu of its
// own closes. Each front end reports its toolkit's active window here.
#pragma once

#include <functional>
#include <vector>

namespace varnholt {

class ActivationRule {
 public:
  // `window` is any token that names the window for the front end.
  void Register(const void* window, std::function<void()> on_activate);
  void Unregister(const void* window);

  // The toolkit's active window is now `window`: one of the registered windows, or anything
  // else (another program's window, a message box, nothing).
  void ActiveWindowChanged(const void* window);

 private:
  struct Entry {
    const void* window;
    std::function<void()> on_activate;
  };
  std::vector<Entry> entries_;
  const void* last_active_ = nullptr;
};

}  // namespace varnholt

// The window's right-click menu, built from a table of items (MenuItem): radio items (marking one
// clears the marks of the others), separators, check items and plain items. The marks show the
// program's state, asked of each item after every choice.
#pragma once

#include <windows.h>

#include <vector>

#include "events/main_menu.h"
#include "win32/window.h"

namespace varnholt {

class PopupMenu {
 public:
  PopupMenu(Window& window, std::vector<MenuItem> items);
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;
  ~PopupMenu();

  // Opens the menu at a point of the screen; a choice arrives as the window's WM_COMMAND.
  void Open(POINT screen) const;

  HMENU handle() const { return menu_; }
  // The command id of the item at `index` of the table.
  int CommandOf(size_t index) const { return ids_[index]; }

 private:
  void ShowMarks() const;

  Window& window_;
  std::vector<MenuItem> items_;
  std::vector<int> ids_;
  HMENU menu_;
};

// Where a menu opened from the keyboard opens for `window`: below the caret of its focused
// control, or below the focused control, or at the window's corner.
POINT KeyboardMenuPoint(HWND window);

}  // namespace varnholt

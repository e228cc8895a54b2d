// The archive window's find box: an edit control of one line whose every change the window's
// filter takes. Esc clears a text that is not empty, and on an empty one goes to the dialog
// manager, which makes it the window's close request; Down and Enter move into the list.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "win32/accessible_name.h"
#include "win32/controls.h"

namespace varnholt {

struct FindBox {
  // `on_change` gets each new text in Windows-1252; `to_list` moves the focus into the list.
  FindBox(const ControlArgs& args, std::function<void(std::string_view)> on_change,
          std::function<void()> to_list);
  FindBox(const FindBox&) = delete;
  FindBox& operator=(const FindBox&) = delete;
  ~FindBox();

  HWND hwnd;
  AccessibleName name;
  std::function<void()> to_list;
};

}  // namespace varnholt

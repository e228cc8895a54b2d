// The archive list as screen readers get it through MSAA: the platform's own object for the
// list, named as the list, with each item named by its game in words and valued by its archive
// line. Under Wine, whose object for a control knows no items, the items come from the list
// view.
#pragma once

#include <windows.h>

#include <string_view>

namespace varnholt {

// The answer to the list view's WM_GETOBJECT for OBJID_CLIENT, the list named `name`
// (Windows-1252); nothing (0) for any other object, which the list view then gives.
LRESULT AnswerListObjectRequest(HWND list, WPARAM wparam, LPARAM lparam, std::string_view name);

}  // namespace varnholt

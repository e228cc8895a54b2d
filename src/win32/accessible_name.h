// The name that screen readers say for a control whose own text is not its name, such as a text
// box or a list: given to the platform's accessibility layer (its direct annotation of a
// window), for as long as the object lives.
#pragma once

#include <windows.h>

#include <string_view>

struct IAccPropServices;

namespace varnholt {

class AccessibleName {
 public:
  // An empty name leaves the control the name the platform gives it.
  AccessibleName(HWND control, std::string_view name);  // Windows-1252
  AccessibleName(const AccessibleName&) = delete;
  AccessibleName& operator=(const AccessibleName&) = delete;
  ~AccessibleName();

 private:
  HWND control_;
  bool com_ = false;  // this object initialised COM on the thread
  IAccPropServices* services_ = nullptr;
};

}  // namespace varnholt

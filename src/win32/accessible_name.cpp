/*
 * Gives a control's window a name through the system's accessibility property service and takes it
 * away again when the object is destroyed. The constructor initialises COM, creates the service
 * and sets the name; the destructor goes back in reverse order. Both must run on the same thread,
 * as COM is initialised per thread.
 */
#include "win32/accessible_name.h"

#include <oleacc.h>

#include <array>

#include "runtime/win32/wide_text.h"

namespace varnholt {
namespace {

constexpr GUID kAccPropServicesClass = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID kAccPropServicesInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID kNameProperty = {  // PROPID_ACC_NAME
    0x608d3df8,
    0x8128,
    0x4aa7,
    {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

}  // namespace

// Where the platform lacks the service (Wine has none), the control keeps the name the
// platform gives it.
AccessibleName::AccessibleName(HWND control, std::string_view name) : control_(control) {
  if (name.empty()) return;
  // Success includes S_FALSE, for a thread already initialised, which also needs its
  // CoUninitialize. A thread in another mode makes this fail, yet COM works there, so the
  // constructor goes on.
  com_ = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  void* services = nullptr;
  if (FAILED(::CoCreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                kAccPropServicesInterface, &services))) {
    return;
  }
  services_ = static_cast<IAccPropServices*>(services);
  services_->SetHwndPropStr(control_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kNameProperty,
                            WideText(name).c_str());
}

AccessibleName::~AccessibleName() {
  if (services_ != nullptr) {
    std::array<MSAAPROPID, 1> properties = {kNameProperty};
    services_->ClearHwndProps(control_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                              properties.data(), static_cast<int>(properties.size()));
    // The service is released before COM is, since its library may be unloaded then.
    services_->Release();
  }
  if (com_) ::CoUninitialize();
}

}  // namespace varnholt

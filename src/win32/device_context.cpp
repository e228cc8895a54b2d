/*
 * Measures text in a given font and finds the font a control draws with.
 */
#include "win32/device_context.h"

namespace varnholt {

SIZE TextExtent(HWND window, HFONT font, std::wstring_view text) {
  const WindowDc dc(window);
  // The earlier font goes back in before the context is released.
  const HGDIOBJ before = ::SelectObject(dc.get(), font);
  SIZE extent{};
  ::GetTextExtentPoint32W(dc.get(), text.data(), static_cast<int>(text.size()), &extent);
  ::SelectObject(dc.get(), before);
  return extent;
}

HFONT FontOf(HWND control) {
  return reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
}

}  // namespace varnholt

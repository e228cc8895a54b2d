// The screen's scale and the measuring of texts on it. The windows are designed at 96 dots per
// inch, as Windows' own dialogs are, and scaled to the screen's dots per inch.
#pragma once

#include <windows.h>

#include <string_view>

namespace varnholt {

// The dots per inch at which the windows' places and sizes are given.
inline constexpr int kDesignDpi = 96;

// A design size in pixels at `dpi` dots per inch.
inline int Scaled(int design, int dpi) {
  return ::MulDiv(design, dpi, kDesignDpi);
}

// The device context of a window, or of the screen for nullptr, released when it goes.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() { ::ReleaseDC(window_, dc_); }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The size of `text` drawn in `font` in the device context of `window`, in pixels.
SIZE TextExtent(HWND window, HFONT font, std::wstring_view text);

// The font that `control` draws with (WM_GETFONT).
HFONT FontOf(HWND control);

}  // namespace varnholt

// The windows' fonts at a window's dots per inch: the character height of the design (11 pixels
// at 96 dots per inch) scaled, made anew when the window moves to a screen of another scale.
#pragma once

#include <windows.h>

#include <array>

namespace varnholt {

enum class FontKind {
  kFixedPitch,  // the main window and the archive list, so that columns line up
  kForm,        // the archive window's summary
};

class Fonts {
 public:
  Fonts() = default;
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  ~Fonts();

  // Makes the fonts for `dpi` dots per inch; nothing when they are made for it already.
  void SetDpi(int dpi);
  HFONT Get(FontKind kind) const { return fonts_[static_cast<size_t>(kind)]; }

 private:
  void Release();

  int dpi_ = 0;
  std::array<HFONT, 2> fonts_{};
};

}  // namespace varnholt

#include "win32/fonts.h"

#include <string_view>

#include "events/layout.h"
#include "win32/device_context.h"

namespace varnholt {
namespace {

// Consolas where Windows has it; Fixedsys, the font the windows were designed with, elsewhere.
constexpr std::array<std::wstring_view, 2> kFixedPitchFaces = {L"Consolas", L"Fixedsys"};
// "MS Sans Serif" of the design, in the form that Windows maps to its current dialog font.
constexpr std::wstring_view kFormFace = L"MS Shell Dlg";

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool IsInstalled(std::wstring_view face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  const WindowDc screen(nullptr);
  ::EnumFontFamiliesExW(screen.get(), &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

std::wstring_view FixedPitchFace() {
  for (const std::wstring_view face : kFixedPitchFaces) {
    if (IsInstalled(face)) return face;
  }
  return {};  // any fixed-pitch font the system picks
}

HFONT MakeFont(std::wstring_view face, DWORD pitch_and_family, int dpi) {
  LOGFONTW font{};
  font.lfHeight = -Scaled(kCharacterHeight, dpi);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  font.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  face.copy(font.lfFaceName, LF_FACESIZE - 1);
  return ::CreateFontIndirectW(&font);
}

}  // namespace

Fonts::~Fonts() {
  Release();
}

void Fonts::SetDpi(int dpi) {
  if (dpi == dpi_) return;
  Release();
  dpi_ = dpi;
  static const std::wstring_view fixed_pitch_face = FixedPitchFace();
  fonts_[static_cast<size_t>(FontKind::kFixedPitch)] =
      MakeFont(fixed_pitch_face, FIXED_PITCH | FF_MODERN, dpi);
  fonts_[static_cast<size_t>(FontKind::kForm)] =
      MakeFont(kFormFace, VARIABLE_PITCH | FF_SWISS, dpi);
}

void Fonts::Release() {
  for (HFONT& font : fonts_) {
    if (font != nullptr) ::DeleteObject(font);
    font = nullptr;
  }
}

}  // namespace varnholt

/*
 * Builds the window fonts with their height in pixels, not points, to match window layouts that
 * are given in pixels too.
 */
#include "windows/fonts.h"

#include <QFontDatabase>

namespace varnholt {
namespace {

constexpr int kCharacterHeight = 11;

}  // namespace

QFont FixedPitchFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(kCharacterHeight);
  return font;
}

QFont FormFont() {
  QFont font;
  font.setPixelSize(kCharacterHeight);
  return font;
}

}  // namespace varnholt

/*
 * Sets both fonts' size in pixels rather than points, so their height does not vary with the
 * screen's resolution.
 */
#include "qt/design.h"

#include <QFontDatabase>

namespace varnholt {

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

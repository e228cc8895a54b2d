#include "windows/fonts.h"

#include <QFontDatabase>

namespace varnholt {

QFont FixedPitchFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(12);
  return font;
}

}  // namespace varnholt

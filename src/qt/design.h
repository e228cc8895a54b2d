// The windows' design on the toolkit: fonts at the character height they were laid out for,
// and controls placed at their design rectangles.
#pragma once

#include <QFont>
#include <QWidget>

#include "events/layout.h"

namespace varnholt {

// The fixed-pitch font of the main window and the archive list, so that columns line up.
QFont FixedPitchFont();

// The archive window's own font, for its summary line.
QFont FormFont();

inline void SetGeometry(QWidget& widget, const Rect& rect) {
  widget.setGeometry(rect.left, rect.top, rect.width, rect.height);
}

}  // namespace varnholt

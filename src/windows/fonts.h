// The fonts of the windows, at the character height they were laid out for.
#pragma once

#include <QFont>

namespace varnholt {

// The fixed-pitch font of the main window and the archive list, so that columns line up.
QFont FixedPitchFont();

// The archive window's own font, for its summary line.
QFont FormFont();

}  // namespace varnholt

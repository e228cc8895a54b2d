// The fixed-pitch font of the text box and the archive list, so that their columns line up.
#pragma once

#include <QFont>

namespace varnholt {

QFont FixedPitchFont();

}  // namespace varnholt

// The game writes its player names in the Windows-1252 code page; the windows show every 8-bit
// text of the program decoded that way, while the files keep the raw bytes.
#pragma once

#include <QString>
#include <string_view>

namespace varnholt {

QString FromWindows1252(std::string_view bytes);

}  // namespace varnholt

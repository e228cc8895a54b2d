// What screen readers say for an item of the archive list: its game in words, while the list
// shows the archive line itself.
#pragma once

#include <string>
#include <string_view>

namespace varnholt {

// The archive line (Windows-1252) in words, in UTF-8: "1500 points, mission 9, Atreides,
// Emperor, Kell Arno"; a line of another shape as it stands.
std::string SpokenArchiveLine(std::string_view line);

}  // namespace varnholt

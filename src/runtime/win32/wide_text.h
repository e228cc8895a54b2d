// Texts of the Windows API, which speaks UTF-16, in the program's 8-bit texts and back. The
// program's own texts (the windows' texts, the names of the game's players) are Windows-1252;
// what the system gives or takes as Unicode outside them (the command line, names it reports,
// the texts printed for a terminal) is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace varnholt {

// UTF-16 and UTF-8.
std::string Utf8Text(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view utf8);

// UTF-16 and Windows-1252: a character the code page lacks becomes "?"; the five bytes the code
// page leaves unassigned keep their value.
std::string Windows1252Text(std::wstring_view text);
std::wstring WideText(std::string_view windows1252);

}  // namespace varnholt

// Texts of the Windows API, which speaks UTF-16, in the program's 8-bit texts and back.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace varnholt {

// The text in a code page: CP_UTF8, or 1252 for the program's texts (a character the code page
// lacks becomes "?").
std::string NarrowText(std::wstring_view text, UINT code_page);

// A Windows-1252 text in UTF-16.
std::wstring WideText(std::string_view windows1252);

}  // namespace varnholt

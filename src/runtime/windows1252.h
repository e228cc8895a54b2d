// The game writes its player names in the Windows-1252 code page; the windows show every 8-bit
// text of the program decoded that way, while the files keep the raw bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace varnholt {

// The character of a byte; the five bytes the code page leaves unassigned keep their value.
char16_t FromWindows1252(unsigned char byte);

// The text decoded, in UTF-16 and in UTF-8.
std::u16string Windows1252ToUtf16(std::string_view bytes);
std::string Windows1252ToUtf8(std::string_view bytes);

// A text in the code page; a character the code page lacks becomes "?".
std::string Utf16ToWindows1252(std::u16string_view text);

// A path as the program's 8-bit texts show it: in the code page where the system names files
// in UTF-16 (Windows), as its bytes elsewhere.
std::string PathText(const std::filesystem::path& path);

}  // namespace varnholt

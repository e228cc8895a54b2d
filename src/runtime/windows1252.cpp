/*
 * Converts between Windows-1252 bytes and Unicode text, one byte to one UTF-16 unit. Bytes 80h to
 * 9Fh go through a table, which encoding searches the other way round; the other bytes equal their
 * code points. Decoding loses nothing, while encoding turns what the code page lacks into "?".
 */
#include "runtime/windows1252.h"

#include <array>
#include <type_traits>

namespace varnholt {
namespace {

// Bytes 80h to 9Fh; the five bytes the code page leaves unassigned keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ToWindows1252(char16_t c) {
  // Units 80h to 9Fh are left to the search: U+0081 is in the table and keeps its value, U+0080 is
  // not and becomes "?".
  if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return static_cast<char>(c);
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

char16_t FromWindows1252(unsigned char byte) {
  return (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : char16_t{byte};
}

std::u16string Windows1252ToUtf16(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    text[i] = FromWindows1252(static_cast<unsigned char>(bytes[i]));
  }
  return text;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    const char16_t c = FromWindows1252(static_cast<unsigned char>(byte));
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two bytes: E9h is U+00E9 and gives C3h A9h.
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Three bytes: 80h is U+20AC and gives E2h 82h ACh. No longer form is needed, as each
      // character here fits one UTF-16 unit.
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

std::string Utf16ToWindows1252(std::u16string_view text) {
  std::string bytes(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) bytes[i] = ToWindows1252(text[i]);
  return bytes;
}

std::string PathText(const std::filesystem::path& path) {
  if constexpr (std::is_same_v<std::filesystem::path::value_type, wchar_t>) {
    const auto& wide = path.native();
    return Utf16ToWindows1252(std::u16string(wide.begin(), wide.end()));
  } else {
    return path.string();
  }
}

}  // namespace varnholt

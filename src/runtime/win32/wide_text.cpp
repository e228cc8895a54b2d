/*
 * Converts the wide strings of Windows calls to and from UTF-8 with the system's converter, and to
 * and from Windows-1252 with the program's own functions.
 */
#include "runtime/win32/wide_text.h"

#include <windows.h>

#include "runtime/windows1252.h"

namespace varnholt {

std::string Utf8Text(std::wstring_view text) {
  // The converter fails on a length of zero, so empty text returns before it.
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // Without a buffer the call only measures; as the length is given, no terminating null is
  // counted.
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring text(static_cast<size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, text.data(), size);
  return text;
}

std::string Windows1252Text(std::wstring_view text) {
  return Utf16ToWindows1252(std::u16string(text.begin(), text.end()));
}

std::wstring WideText(std::string_view windows1252) {
  const std::u16string text = Windows1252ToUtf16(windows1252);
  return {text.begin(), text.end()};
}

}  // namespace varnholt

#include "runtime/win32/wide_text.h"

#include "runtime/windows1252.h"

namespace varnholt {

std::string NarrowText(std::wstring_view text, UINT code_page) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size =
      ::WideCharToMultiByte(code_page, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(code_page, 0, text.data(), length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::wstring WideText(std::string_view windows1252) {
  const std::u16string text = Windows1252ToUtf16(windows1252);
  return {text.begin(), text.end()};
}

}  // namespace varnholt

// The program's 8-bit texts as the toolkit shows them, decoded as Windows-1252.
#pragma once

#include <QString>
#include <string_view>

#include "runtime/windows1252.h"

namespace varnholt {

inline QString FromWindows1252(std::string_view bytes) {
  const std::u16string text = Windows1252ToUtf16(bytes);
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace varnholt

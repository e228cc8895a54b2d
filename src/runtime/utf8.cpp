/*
 * Checks UTF-8 byte by byte, keeping between calls how many continuation bytes are due and the
 * range of the next, so a character may span pieces. Once a byte fails, the result stays false.
 */
#include "runtime/utf8.h"

namespace varnholt {

bool Utf8Check::Feed(std::string_view bytes) {
  for (size_t i = 0; valid_ && i < bytes.size(); ++i) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    if (pending_ > 0) {
      valid_ = byte >= lowest_ && byte <= highest_;
      --pending_;
      // Only the first continuation byte has a narrowed range.
      lowest_ = 0x80;
      highest_ = 0xBF;
    } else if (byte >= 0x80) {
      if (byte >= 0xC2 && byte <= 0xDF) {
        pending_ = 1;
      } else if (byte >= 0xE0 && byte <= 0xEF) {
        pending_ = 2;
        if (byte == 0xE0) lowest_ = 0xA0;   // no overlong form
        if (byte == 0xED) highest_ = 0x9F;  // no surrogate
      } else if (byte >= 0xF0 && byte <= 0xF4) {
        pending_ = 3;
        if (byte == 0xF0) lowest_ = 0x90;
        if (byte == 0xF4) highest_ = 0x8F;  // nothing above U+10FFFF
      } else {
        valid_ = false;
      }
    }
  }
  return valid_;
}

std::string Utf8Check::Completion() const {
  if (!Cut()) return {};
  std::string bytes(static_cast<size_t>(pending_), '\x80');
  // After a lone F0 this gives 90 80 80, completing U+10000.
  bytes[0] = static_cast<char>(lowest_);
  return bytes;
}

}  // namespace varnholt

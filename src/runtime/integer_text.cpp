#include "runtime/integer_text.h"

#include <limits>

namespace varnholt {
namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// The digits as an unsigned value no greater than `limit`, or nothing.
std::optional<uint64_t> Digits(std::string_view digits, int base, uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (value > limit) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<int32_t> ParseInteger(std::string_view text) {
  if (!text.empty() && text.front() == '$') {
    const auto value = Digits(text.substr(1), 16, std::numeric_limits<uint32_t>::max());
    if (!value) return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(*value));
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const auto value = Digits(text, 10, std::numeric_limits<int32_t>::max());
  if (!value) return std::nullopt;
  const auto magnitude = static_cast<int32_t>(*value);
  return negative ? -magnitude : magnitude;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

std::string RightAligned(long long number, int width) {
  std::string text = std::to_string(number);
  if (std::ssize(text) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace varnholt

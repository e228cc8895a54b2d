/*
 * Turns text into 32-bit integers and numbers into padded text. ParseInteger strips the sign or
 * "$" and hands the rest to Digits, which gets each character's worth from DigitValue. ReadDecimal
 * goes its own way through std::from_chars.
 */
#include "runtime/integer_text.h"

#include <charconv>
#include <limits>

namespace varnholt {
namespace {

template <unsigned kBase>
unsigned DigitValue(char c) {
  // A character below '0' wraps to a huge unsigned value, so the caller's one test against the
  // base refuses it too.
  const unsigned decimal = static_cast<unsigned>(c - '0');
  if (decimal < 10 || kBase == 10) return decimal;
  const unsigned letter = static_cast<unsigned>((c | 0x20) - 'a');  // either case
  return letter < 6 ? letter + 10 : kBase;
}

// The digits as an unsigned value no greater than `limit`, or nothing.
template <unsigned kBase>
std::optional<uint64_t> Digits(std::string_view digits, uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : digits) {
    const unsigned digit = DigitValue<kBase>(c);
    if (digit >= kBase) return std::nullopt;
    value = value * kBase + digit;
    // Tested after each digit, so value stays below 2^32 and the next step cannot overflow 64
    // bits, however long the text.
    if (value > limit) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<int32_t> ParseInteger(std::string_view text) {
  if (!text.empty() && text.front() == '$') {
    const auto value = Digits<16>(text.substr(1), std::numeric_limits<uint32_t>::max());
    if (!value) return std::nullopt;
    // "$FFFFFFFF" gives 4294967295, which becomes -1.
    return static_cast<int32_t>(static_cast<uint32_t>(*value));
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The limit holds for the magnitude, so the negation below cannot overflow; "-2147483648" is
  // refused here, though ReadDecimal takes it.
  const auto value = Digits<10>(text, std::numeric_limits<int32_t>::max());
  if (!value) return std::nullopt;
  const auto magnitude = static_cast<int32_t>(*value);
  return negative ? -magnitude : magnitude;
}

std::optional<int32_t> ReadDecimal(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// The unsigned cast keeps bytes from 128 up, which a signed char would make negative and so trim.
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

// Integers written as text: the runtime's rules for reading and writing them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnholt {

// Reads a whole text as a 32-bit integer: an optional "+" or "-" and decimal digits with a value
// from -2147483647 to 2147483647, or "$" and hexadecimal digits (either case) that fit in 32 bits,
// taken as two's complement. Anything else, the empty text included, gives nothing.
std::optional<int32_t> ParseInteger(std::string_view text);

// A whole text as a decimal integer that fits in 32 bits, with a "-" when negative; nothing for
// any other text.
std::optional<int32_t> ReadDecimal(std::string_view text);

// Removes the characters with codes 0 to 32 from both ends.
std::string_view Trim(std::string_view text);

// The number in decimal, right-aligned in `width` characters with blanks, never cut.
std::string RightAligned(long long number, int width);

}  // namespace varnholt

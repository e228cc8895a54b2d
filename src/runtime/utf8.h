// UTF-8 as the files that other programs read must hold it: well-formed sequences only, no
// overlong forms, no surrogates, nothing above U+10FFFF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varnholt {

// Checks a text given in pieces, in order; a character may span two pieces.
class Utf8Check {
 public:
  // False once the text so far is not UTF-8.
  bool Feed(std::string_view bytes);
  // The text so far ends in a character cut short.
  bool Cut() const { return valid_ && pending_ > 0; }
  // Bytes that complete a character cut short, the lowest that may: a valid character, though
  // not the one that was cut.
  std::string Completion() const;

 private:
  bool valid_ = true;
  int pending_ = 0;         // continuation bytes the current character still needs
  uint8_t lowest_ = 0x80;   // the range of its next continuation byte, which the lead byte
  uint8_t highest_ = 0xBF;  // narrows against overlong forms and surrogates
};

}  // namespace varnholt

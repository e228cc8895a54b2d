// The main window's text box as the score routines see it: lines are appended or all cleared.
// Its lines are Windows-1252, as the game's player names are.
#pragma once

#include <string_view>

namespace varnholt {

class TextBox {
 public:
  virtual void Append(std::string_view line) = 0;
  virtual void Clear() = 0;

 protected:
  ~TextBox() = default;
};

}  // namespace varnholt

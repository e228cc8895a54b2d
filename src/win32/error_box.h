// The error box: the platform's message box with the error's text, an OK button and the stop
// icon, titled with the program's title.
#pragma once

#include <string>

#include "events/controls.h"

namespace varnholt {

// The program's windows wait while the box is open; its timers go on.
class MessageErrorBox : public ErrorBox {
 public:
  void Show(std::string_view text) override;
};

// The title of the program's boxes (ProgramTitle of the program file).
std::wstring ProgramBoxTitle();

}  // namespace varnholt

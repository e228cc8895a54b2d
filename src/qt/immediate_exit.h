// What the program says when its command line ends it at once: the help and the version on the
// standard output; what went wrong on the error output and, where no terminal shows that output
// (a start from the desktop's menu), in a message box too.
#pragma once

#include "events/command_line.h"

namespace varnholt {

// Says it and gives the exit code.
int ReportImmediateExit(const ImmediateExit& exit, int& argc, char** argv);

// The message box of what went wrong, with the usage below it; returns once it is closed. Needs
// the application object.
void ShowCommandLineBox(const ImmediateExit& exit);

}  // namespace varnholt

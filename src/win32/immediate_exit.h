// What the program says when its command line ends it at once. A program started from Explorer
// or a shortcut has no console: what went wrong is always shown in a message box, with the
// ways to start the program, and printed with the usage too where there is an output; the help and
// the version are printed, or shown in a box where nothing would show them.
#pragma once

#include "events/command_line.h"

namespace varnholt {

// Says it and gives the exit code; `has_output`: the program has an output that shows what it
// prints (a console, or a pipe of the program that started it).
int ReportImmediateExit(const ImmediateExit& exit, bool has_output);

}  // namespace varnholt

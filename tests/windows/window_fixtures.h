// Fixtures of the window tests: the error box replaced by a recorder, a fixed clock, and the
// program's two windows started in a game folder of their own.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "core/score_archive.h"
#include "core/time_text.h"
#include "fixtures.h"
#include "windows/program_windows.h"

namespace varnholt::testing {

// Records the error boxes shown while it lives, instead of showing them.
class ErrorBoxRecorder {
 public:
  ErrorBoxRecorder();
  ~ErrorBoxRecorder();
  ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
  ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

  QStringList texts;
  QStringList titles;
};

// 14 December 2024, 5:35:02 PM, in a locale with month/day/two-digit year and a 12-hour clock
// without leading zeros.
TimeSource FixedTime();

// A file's name and its bytes.
using NamedFile = std::pair<std::string, std::string>;

// A temporary game folder that holds the given files.
class GameFolder : public TempFolder {
 public:
  explicit GameFolder(const std::vector<NamedFile>& files);
};

// The program's windows created in a game folder of the given files, as the program starts
// them, with the fixed clock and with its error boxes recorded; nothing is shown yet.
struct StartedProgram {
  explicit StartedProgram(const std::vector<NamedFile>& files = {});

  // Shows the main window and waits until its first read has written the 21 lines of a read of
  // a whole "hs.dat"; false when they do not come.
  bool ShowAndWaitForTheFirstRead();

  GameFolder folder;
  ErrorBoxRecorder errors;
  ProgramWindows windows;
  TForm1& Form1 = windows.Form1;
  TForm2& Form2 = windows.Form2;
};

// "hs.dat" with one game in its first slot (Paul of House Harkonnen, 812 points at level 4,
// rank 5) and four empty slots.
std::string OneGameHsFile();
inline constexpr char kOneGameArchiveLine[] = " 812|4|Har|5|Paul";

// The archive's items in their order.
QStringList ArchiveItems(const ArchiveList& archive);

}  // namespace varnholt::testing

// Varnholt keeps every game of Dune 2000's five-slot high-score table: it reads the game's
// "hs.dat" beside the game, keeps the best and worst score per rank and an archive of every
// game ever seen, and writes a statistics report per mission when it closes.

// windows.h before the other headers of the platform, which rest on it.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "events/program_start.h"
#include "runtime/win32/wide_text.h"
#include "win32/program_host.h"

namespace {

// The arguments after the program's name, in UTF-8.
std::vector<std::string> Arguments() {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(varnholt::Utf8Text(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  varnholt::Win32ProgramHost host;
  return varnholt::ProgramMain(host, Arguments());
}

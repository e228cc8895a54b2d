// The program's two windows, created in their order: the main window first, then the archive
// window, which loads the archive.
#pragma once

#include <filesystem>

#include "core/time_text.h"
#include "windows/gamesav2.h"
#include "windows/varnholt.h"

namespace varnholt {

struct ProgramWindows {
  ProgramWindows(const std::filesystem::path& folder, TimeSource time)
      : Form1(folder, std::move(time)), Form2(folder) {
    Form1.SetForm2(Form2);
  }

  // Shows the main window and makes it the active window, which runs its first read also
  // where no window manager activates it.
  void Show() {
    Form1.show();
    Form1.activateWindow();
  }

  TForm1 Form1;
  TForm2 Form2;
};

}  // namespace varnholt

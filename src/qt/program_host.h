// The Qt program's host of the start (ProgramHost): the current folder as the home folder, the
// game found in the user's Wine prefixes and remembered in the settings, a second start met over
// a local socket.
#pragma once

#include <QApplication>
#include <optional>

#include "events/host.h"
#include "qt/game_folder_dialog.h"
#include "qt/immediate_exit.h"
#include "qt/second_start.h"
#include "qt/settings_memory.h"

namespace varnholt {

class QtProgramHost final : public ProgramHost {
 public:
  // `argc` and `argv` as main() has them; they outlive the host.
  QtProgramHost(int& argc, char** argv) : argc_(argc), argv_(argv) {}

  int ReportImmediateExit(const ImmediateExit& exit) override {
    return varnholt::ReportImmediateExit(exit, argc_, argv_);
  }
  std::optional<HomeFolder> Home() override;
  const GameFinding& StartToolkit() override;
  int EndSecondStart(const RunningCopy& copy) override { return varnholt::EndSecondStart(copy); }
  std::unique_ptr<FolderWindows> OpenWindows(const ClaimedFolder& claimed,
                                             const TimeSource& time) override;

 private:
  int& argc_;
  char** argv_;
  std::optional<QApplication> application_;
  // What finding the game needs, made once the application runs.
  std::optional<SettingsMemory> memory_;
  std::optional<DialogGameFolderChooser> chooser_;
  std::optional<GameFinding> finding_;
};

}  // namespace varnholt

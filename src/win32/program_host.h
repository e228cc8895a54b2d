// The Win32 program's host of the start (ProgramHost): the program's own folder as the home
// folder while it holds the game, the game found on the computer's drives and remembered in the
// registry, a second start met through the main window published in both locks.
#pragma once

#include <optional>

#include "events/host.h"
#include "win32/game_folder_dialog.h"
#include "win32/registry_memory.h"
#include "win32/second_start.h"

namespace varnholt {

class Win32ProgramHost final : public ProgramHost {
 public:
  int ReportImmediateExit(const ImmediateExit& exit) override;
  std::optional<HomeFolder> Home() override;
  const GameFinding& StartToolkit() override;
  int EndSecondStart(const RunningCopy& copy) override { return varnholt::EndSecondStart(copy); }
  std::unique_ptr<FolderWindows> OpenWindows(const ClaimedFolder& claimed,
                                             const TimeSource& time) override;

 private:
  // What finding the game needs, made once the toolkit runs.
  std::optional<RegistryMemory> memory_;
  std::optional<DialogGameFolderChooser> chooser_;
  std::optional<GameFinding> finding_;
};

}  // namespace varnholt

// What the program's start and run need of a front end: one implementation per toolkit (the Qt
// program, the Win32 program), each over its own windows, boxes and event loop. The sequence
// itself, the same for every front end, is ProgramMain (events/program_start.h).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/time_text.h"
#include "events/archive_window.h"
#include "events/command_line.h"
#include "events/error_guard.h"
#include "events/folder_claim.h"
#include "events/game_folder.h"
#include "events/main_window.h"

namespace varnholt {

// The two windows on one game folder, made by the front end. Both exist and know each other
// before the start runs their creation steps; the front end's ways for a second start to reach
// this copy, and its requests to end, live as long as they do.
class FolderWindows {
 public:
  virtual ~FolderWindows() = default;

  virtual MainWindow& Main() = 0;        // TForm1's events
  virtual ArchiveWindow& Archive() = 0;  // TForm2's events
  virtual ErrorGuard& Guard() = 0;
  // The handler of the menu's "Game folder...": true when the windows are to end their run.
  virtual void OnGameFolderClick(std::function<bool()> on_click) = 0;
  // Shows the main window as the active window, which runs its first read; or, `minimized` as at
  // log-in, minimised with the first read done all the same.
  virtual void Show(bool minimized) = 0;
  // Runs the event loop until the windows end; gives the exit code.
  virtual int RunLoop() = 0;
};

// FolderWindows over a front end's ProgramWindows: its windows Form1 and Form2, its guard, and its
// Show(minimized).
template <typename Windows>
class ProgramWindowsOf : public FolderWindows {
 public:
  template <typename... Arguments>
  explicit ProgramWindowsOf(Arguments&&... arguments)
      : windows(std::forward<Arguments>(arguments)...) {}

  MainWindow& Main() override { return windows.Form1.Events(); }
  ArchiveWindow& Archive() override { return windows.Form2.Events(); }
  ErrorGuard& Guard() override { return windows.guard; }
  void OnGameFolderClick(std::function<bool()> on_click) override {
    windows.Form1.OnGameFolderClick(std::move(on_click));
  }
  void Show(bool minimized) override { windows.Show(minimized); }

 protected:
  Windows windows;
};

// Where a start given no game folder, and not told to find the game, works: `folder`; with
// `only_a_game_folder`, only while it holds the game's or the program's files (IsGameFolder),
// else the game is found.
struct HomeFolder {
  std::filesystem::path folder;
  bool only_a_game_folder = false;
};

// The front end of a start: the program's one implementation of it per toolkit.
class ProgramHost {
 public:
  // Says what ends the program at once (the help, the version, a wrong command line) where the
  // platform shows it; gives the exit code.
  virtual int ReportImmediateExit(const ImmediateExit& exit) = 0;
  // The folder of a start given none (HomeFolder); or nothing when the platform cannot tell it,
  // having said so in a box, before the toolkit runs.
  virtual std::optional<HomeFolder> Home() = 0;
  // Starts the window toolkit, before any window or box of the run; gives what finding the game
  // needs, which lives as long as the host.
  virtual const GameFinding& StartToolkit() = 0;
  // A running copy holds the folder: brings it to the front or says why this start ends; gives
  // the exit code.
  virtual int EndSecondStart(const RunningCopy& copy) = 0;
  // Makes the windows on `claimed`, reachable by a second start through its locks.
  virtual std::unique_ptr<FolderWindows> OpenWindows(const ClaimedFolder& claimed,
                                                     const TimeSource& time) = 0;

 protected:
  ~ProgramHost() = default;
};

}  // namespace varnholt

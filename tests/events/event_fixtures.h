// Fixtures of the window-event tests: the controls that the events reach, recording what they
// are told, and the program's two windows' events started in a game folder of their own.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "events/game_folder.h"
#include "events/host.h"
#include "events/main_window.h"
#include "events/program.h"
#include "events/session.h"
#include "fixtures.h"

namespace varnholt::testing {

class RecordingCaption : public Caption {
 public:
  void SetText(std::string_view new_text) override { text = new_text; }
  std::string text;
};

// A timer device that notes how it was started; the test ticks for it.
class RecordingTimerDevice : public TimerDevice {
 public:
  void Start(int interval_ms) override {
    running = true;
    interval = interval_ms;
    ++starts;
  }
  void Stop() override { running = false; }

  bool running = false;
  int interval = 0;
  int starts = 0;
};

// The error box: records each text; while a box is "open", `while_open` runs, as the events
// that the toolkit handles meanwhile would.
class RecordingErrorBox : public ErrorBox {
 public:
  void Show(std::string_view text) override {
    texts.emplace_back(text);
    if (while_open) std::exchange(while_open, nullptr)();
  }

  std::vector<std::string> texts;
  std::function<void()> while_open;
};

// The browser: records the files it is asked to open.
class RecordingBrowser : public Browser {
 public:
  void Open(const std::filesystem::path& file) override { opened.push_back(file); }
  std::vector<std::filesystem::path> opened;
};

// Steps asked for; the test runs them (ProgramEvents::SettleJournal).
class RecordingStepDevice : public StepDevice {
 public:
  void Request() override {
    requested = true;
    ++requests;
  }
  bool requested = false;
  int requests = 0;
};

// The folder watch: records the folders it is asked to watch, and answers with `refusal`.
class RecordingFolderWatch : public FolderWatchDevice {
 public:
  std::string Watch(const std::filesystem::path& folder) override {
    watched.push_back(folder);
    return refusal;
  }
  std::vector<std::filesystem::path> watched;
  std::string refusal;
};

// 14 December 2024, 5:35:02 PM, an hour ahead of UTC, month/day/two-digit year, a 12-hour clock.
TimeSource FixedTime();

// A file's name and its bytes.
using NamedFile = std::pair<std::string, std::string>;

// The events of the program's two windows on `folder`, wired as the program wires them over the
// recording controls: the tests' headless front end (FolderWindows). Nothing has run yet.
struct HeadlessWindows : FolderWindows {
  explicit HeadlessWindows(const std::filesystem::path& folder);

  MainWindow& Main() override { return form1; }
  ArchiveWindow& Archive() override { return form2; }
  ErrorGuard& Guard() override { return guard; }
  void OnGameFolderClick(std::function<bool()> on_click) override {
    game_folder_click = std::move(on_click);
  }
  // The main window's first activation, which runs the first read.
  void Show(bool minimized) override {
    shown_minimized = minimized;
    form1.FormActivate();
  }
  // Runs `loop`, if there is one; its exit code, else 0.
  int RunLoop() override { return loop ? loop() : 0; }

  RecordingTextBox memo;
  RecordingCaption label;
  RecordingCaption summary;
  RecordingTimerDevice timer1;
  RecordingTimerDevice timer2;
  RecordingBrowser browser;
  RecordingStepDevice steps;
  RecordingTimerDevice quiet_timer;
  RecordingFolderWatch folder_watch;
  RecordingErrorBox box;
  ErrorGuard guard{box};
  Session session;
  ArchiveWindow form2;
  MainWindow form1;
  std::function<bool()> game_folder_click;  // what the menu's "Game folder..." does
  std::optional<bool> shown_minimized;      // how the windows were shown, once they were
  std::function<int()> loop;                // what the event loop does
};

// The temporary game folder of ProgramEvents, made before its windows.
struct GameFolderOfTheTest {
  TempFolder folder;
};

// The events of the program's two windows in a temporary game folder of the given files, wired
// as the program wires them; nothing has run yet.
struct ProgramEvents : GameFolderOfTheTest, HeadlessWindows {
  explicit ProgramEvents(const std::vector<NamedFile>& files = {});

  // The program's start: both windows' creation steps.
  void Start() { StartProgram(folder.path(), form1, form2); }
  // The start, and the main window's first activation.
  void StartAndActivate() {
    Start();
    form1.FormActivate();
  }
  // What the front end does once the first read is shown: the journal's work starts, and its
  // steps run until none is due. The number of steps.
  int SettleJournal();
  // The steps that are due, run.
  int RunJournalSteps();
};

// The user's memory of the game folder, in the test's own.
class TestMemory : public GameFolderMemory {
 public:
  std::optional<std::filesystem::path> Recall() const override { return folder; }
  void Remember(const std::filesystem::path& remembered) override { folder = remembered; }
  std::optional<std::filesystem::path> folder;
};

// A player who answers the chooser as told, and the lists the chooser showed.
class TestChooser : public GameFolderChooser {
 public:
  std::optional<std::filesystem::path> Choose(const FoundFolders& found,
                                              const std::filesystem::path& current) override {
    shown.push_back(found.folders);
    shown_stopped_early = found.stopped_early;
    shown_current = current;
    return answer;
  }
  void TellHeld(const RunningCopy& copy) override { held.push_back(copy); }
  std::optional<std::filesystem::path> answer;
  std::vector<RunningCopy> held;
  std::vector<std::vector<std::filesystem::path>> shown;
  bool shown_stopped_early = false;
  std::filesystem::path shown_current;
};

// "hs.dat" with one game in its first slot (Paul of House Harkonnen, 812 points at level 4,
// rank 5) and four empty slots.
std::string OneGameHsFile();
inline constexpr char kOneGameArchiveLine[] = " 812|4|Har|5|Paul";
inline constexpr char kDefaultArchiveLine[] = "1500|9|Atr|B|Kell Arno ";
inline constexpr char kEmptySlotLine[] = "   0|0|Atr|0|";

}  // namespace varnholt::testing

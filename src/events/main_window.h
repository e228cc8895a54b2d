// What the main window's events do: the reads (on activation, by the button, by the read
// timer), the erase timer's step, the interval menu and the erase switch, and the close
// sequence. The front end turns its toolkit's events into these calls.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include "core/program_data.h"
#include "core/read_cycle.h"
#include "core/text_box.h"
#include "events/controls.h"
#include "events/error_guard.h"
#include "events/hs_watch.h"
#include "events/session.h"
#include "events/take_in_scores.h"
#include "events/timer.h"

namespace varnholt {

inline constexpr std::string_view kMainWindowTitle = "Varnholt";
inline constexpr std::string_view kMainWindowHint = "Right click for options";
inline constexpr std::string_view kIntervalAtStart = "Reads  every 5 minutes";

// An item of the interval menu.
struct IntervalItem {
  std::string_view caption;
  int interval_ms;
  std::string_view label;
};

// The menu's interval items from top to bottom: N30sec1, N1min1, N2min1, N5min1, N10min1,
// N20min1. The separator N1, "Auto Erase" (AutoErase1), "Statistics" and "Game folder..."
// follow them.
inline constexpr std::array<IntervalItem, 6> kIntervalItems = {{
    {"30 sec", 30000, "Reads every 30 sec"},
    {"1 min", 60000, "Reads every minute"},
    {"2 min", 120000, "Reads every 2 minutes"},
    {"5 min", 300000, "Reads every 5 minutes"},
    {"10 min", 600000, "Reads every 10 minutes"},
    {"20 min", 1200000, "Reads every 20 minutes"},
}};
inline constexpr int kFiveMinutesItem = 3;
inline constexpr std::string_view kAutoEraseCaption = "Auto Erase";
inline constexpr std::string_view kStatisticsCaption = "Statistics";  // the item below "Auto Erase"
inline constexpr std::string_view kGameFolderCaption = "Game folder\x85";  // the last item
inline constexpr int kEraseDelayMs = 10000;

// The controls of the main window that its events reach.
struct MainWindowControls {
  TextBox& Memo1;
  Caption& Label1;
  TimerDevice& Timer1;
  TimerDevice& Timer2;
  Browser& browser;           // shows the statistics page
  StepDevice& journal_steps;  // reads and completes the journal
  TimerDevice& quiet_timer;   // the reads that wait for "hs.dat" to be quiet (HsWatch)
  FolderWatchDevice& folder_watch;
};

class MainWindow {
 public:
  // Works on the game folder's `session`, which the archive window's events share and which
  // outlives both.
  MainWindow(Session& session, MainWindowControls controls, ErrorGuard& guard);

  // Takes in the game folder's files where the program keeps its files in the copy
  // (TakeInGameFolderFiles), then loads the rank table.
  void FormCreate();
  // The start's last step, after both windows' creation: the text box says which of the files
  // loaded at start are there but could not be read.
  void TellUnreadFiles();
  // States a lasting condition in the text box (StandingNotes): said once, and again after a
  // read has cleared the box.
  void Tell(std::string_view topic, std::string line) {
    session_.data.Notes.Say(memo_, topic, std::move(line));
  }
  // The start's step after TellUnreadFiles: watches the folder of the "hs.dat" in use.
  void WatchHsFile();
  // Each read below waits for "hs.dat" to be quiet on the quiet timer, without holding the window.
  void FormActivate();
  void ReadButClick();
  void Timer1Timer();
  // The folder watch reported a change of "hs.dat": a read request once the file is quiet, when
  // it then differs from the last read (the erase's own write makes none).
  void HsChanged();
  // The folder watch ended: reads are timed only.
  void WatchLost(std::string_view why);
  // The quiet timer's tick: the read that waited.
  void QuietTimerTick();
  void Timer2Timer();
  void IntervalClick(int item);  // an index into kIntervalItems
  void AutoErase1Click() { auto_erase_ = !auto_erase_; }
  // Writes the statistics page and opens it in the browser: from the figures that the journal's
  // reading gathered, once the journal is read. What is left of a journal that is being read is
  // read at once when it is a step's piece at most; a longer rest is left to the steps, and the
  // page follows their reading's end.
  void StatisticsClick();
  // "Take in scores..." (events/take_in_scores.h), asking in the front end's `boxes`.
  void TakeInScoresClick(TakeInBoxes& boxes);
  // Starts the journal's work: reading it in steps, completing it with the archive's games it
  // lacks, appending the rows that wait. The front end posts it after the first read, to run
  // once that read is shown, so that it never delays the start.
  void CompleteJournal();
  // A step of the journal's work, when the step device calls for it.
  void JournalStep();
  // The close sequence; true when the window may close and the program end. When "hs.dat"
  // changed since the last read, it is read first, as a timed read but without arming the erase
  // (a read that cannot be had changes nothing of the sequence). After
  // "ScoreRanks.txt" it writes the statistics page, from the journal's figures, whose failure is
  // shown but keeps nothing open; a page that Statistics left waiting is not opened.
  bool FormCloseQuery();
  // The end of the desktop session, after which the program ends whatever the outcome: the close
  // sequence, its errors shown in no box. When it failed, the journal's rows are kept in their
  // waiting file, and when "ScoreArc.txt" was not written, the archive's lines in theirs
  // (KeepArchiveWaiting), so that no game of the run is lost.
  void SessionEnds();

  int CheckedInterval() const { return checked_interval_; }
  bool AutoErase() const { return auto_erase_; }
  const ProgramData& Data() const { return session_.data; }
  // The journal's work has started and none is due.
  bool JournalSettled() const { return journal_started_ && !session_.journal.HasWork(); }

  Timer Timer1;  // the timed reads; its Tag counts them
  Timer Timer2;  // the erase, about ten seconds after a completed read

 private:
  // The read asked for, or its wait for a quiet "hs.dat".
  void Read(ReadAsk ask);
  // The read request's steps after the read itself.
  void FinishRequest(ReadKind kind);
  // "hs.dat" of the folder in use differs from the last read's.
  bool HsFileChanged() const;
  // The close's read of a changed "hs.dat", waiting for it to be quiet as the window closes.
  void ReadBeforeClosing();
  // Asks for a step when the journal's work has started and some is due.
  void RequestJournalStep();
  // Writes the statistics page and opens it in the browser.
  void OpenStatsPage();
  int64_t Now() const;

  Session& session_;
  TextBox& memo_;
  const ReadContext context_;  // what the reads work on
  Caption& label_;
  Browser& browser_;
  StepDevice& journal_steps_;
  ErrorGuard& guard_;
  HsWatch hs_watch_;
  FolderWatchDevice& folder_watch_;
  bool journal_started_ = false;
  bool journal_step_requested_ = false;
  bool page_wanted_ = false;    // Statistics waits for the journal's reading to end
  bool archive_saved_ = false;  // the last close sequence wrote "ScoreArc.txt"
  int checked_interval_ = kFiveMinutesItem;
  bool auto_erase_ = true;
};

}  // namespace varnholt

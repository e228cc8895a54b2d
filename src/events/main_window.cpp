/*
 * Turns window events into work on the shared session. Reads asked for by activation, button,
 * timer or folder watch meet in Read, which drops out when nothing changed, waits on the quiet
 * timer or finishes; a completed one arms Timer2 for the erase. Journal work runs beside them as a
 * chain in which a step requests the next while work is left, and page_wanted_ holds a statistics
 * page back until the reading ends. Closing makes one last read, then saves ranks, archive and
 * journal before the reports. Errors of a read end in the guard of the event that asked.
 */
#include "events/main_window.h"

#include <chrono>
#include <limits>
#include <thread>

#include "core/archive_waiting.h"
#include "core/auto_erase.h"
#include "core/files_take_in.h"
#include "core/full_archive.h"
#include "core/hs_file.h"
#include "core/mission_report.h"
#include "core/rank_table.h"
#include "core/stats_page.h"
#include "core/virtual_store.h"

namespace varnholt {

// context_ is made from session_ and memo_, so both must stay declared before it: members are
// initialised in the order of their declaration, whatever the order of this list.
MainWindow::MainWindow(Session& session, MainWindowControls controls, ErrorGuard& guard)
    : Timer1(controls.Timer1, kIntervalItems[kFiveMinutesItem].interval_ms),
      Timer2(controls.Timer2, kEraseDelayMs),
      session_(session),
      memo_(controls.Memo1),
      context_(session.ReadContextFor(memo_)),
      label_(controls.Label1),
      browser_(controls.browser),
      journal_steps_(controls.journal_steps),
      guard_(guard),
      hs_watch_(controls.quiet_timer),
      folder_watch_(controls.folder_watch) {
  Timer1.Tag = 1;
}

void MainWindow::FormCreate() {
  // Guarded apart from the loading below, so that a failed take-in still lets the rank table load.
  guard_.Run([this] { TakeInGameFolderFiles(session_.folders); });
  guard_.Run([this] {
    session_.data = StartingProgramData(session_.time);
    LoadRankTable(session_.folders.files, session_.data.Ranks, memo_);
  });
}

void MainWindow::TellUnreadFiles() {
  session_.data.Ranks.file.Tell(session_.data.Notes, memo_);
  session_.archive.file.Tell(session_.data.Notes, memo_);
  TellArchiveWaiting(session_.archive, session_.data.Notes, memo_);
}

void MainWindow::WatchHsFile() {
  const std::filesystem::path in_use = HsFolder(session_.folders.game, session_.folders.copy);
  WatchHsFolders(folder_watch_, in_use,
                 in_use == session_.folders.game ? session_.folders.copy : session_.folders.game,
                 session_.data.Notes, memo_);
}

void MainWindow::FormActivate() {
  guard_.Run([this] { Read({ReadKind::kActivation}); });
}

void MainWindow::ReadButClick() {
  guard_.Run([this] { Read({ReadKind::kRequest}); });
}

void MainWindow::Timer1Timer() {
  guard_.Run([this] { Read({ReadKind::kTimed}); });
}

void MainWindow::HsChanged() {
  hs_watch_.Changed();
}

void MainWindow::WatchLost(std::string_view why) {
  TellTimedReadsOnly(why, session_.data.Notes, memo_);
}

void MainWindow::QuietTimerTick() {
  if (const auto due = hs_watch_.Due()) guard_.Run([&] { Read(*due); });
}

void MainWindow::Timer2Timer() {
  Timer2.SetEnabled(false);  // every tick ends disarmed, also one whose error box is still open
  guard_.Run([this] { EraseFifthSlot(context_, auto_erase_); });
  RequestJournalStep();
}

void MainWindow::IntervalClick(int item) {
  // at() throws for an index outside 0 to 5 before anything is changed. Item 2 sets 120000 ms and
  // the label "Reads every 2 minutes".
  const IntervalItem& chosen = kIntervalItems.at(static_cast<size_t>(item));
  checked_interval_ = item;
  Timer1.SetInterval(chosen.interval_ms);
  label_.SetText(chosen.label);
  Timer1.SetEnabled(true);
}

void MainWindow::StatisticsClick() {
  guard_.Run([this] { session_.journal.ReadShortRest(); });
  if (session_.journal.Reading()) {
    page_wanted_ = true;
    RequestJournalStep();
    return;
  }
  OpenStatsPage();
}

void MainWindow::TakeInScoresClick(TakeInBoxes& boxes) {
  guard_.Run([&] { varnholt::TakeInScoresClick(session_, memo_, boxes); });
  RequestJournalStep();
}

void MainWindow::OpenStatsPage() {
  // Cleared before the work, so that a page that cannot be written is not tried again at each
  // later journal step.
  page_wanted_ = false;
  guard_.Run([this] {
    browser_.Open(std::filesystem::absolute(
        WriteStatsPage(session_.folders.files, session_.archive.lines, Now(),
                       session_.journal.Figures(), session_.archive.journal_only)));
  });
}

void MainWindow::CompleteJournal() {
  journal_started_ = true;
  JournalStep();
}

void MainWindow::JournalStep() {
  // Cleared first: the request at the end would otherwise be turned down and the chain of steps
  // would stop.
  journal_step_requested_ = false;
  const bool was_reading = session_.journal.Reading();
  guard_.Run([this] {
    session_.journal.Step(session_.archive.lines);
    TellJournal(session_.journal, session_.data.Notes, memo_);
  });
  // True just for the step that ends the reading, so the archive window's filter is not refreshed
  // after each piece.
  if (was_reading && !session_.journal.Reading()) session_.dates_changed();
  if (page_wanted_ && !session_.journal.Reading()) OpenStatsPage();
  RequestJournalStep();
}

void MainWindow::RequestJournalStep() {
  // One request at most is outstanding, and none before CompleteJournal, so callers may ask after
  // any event without keeping count.
  if (!journal_started_ || journal_step_requested_ || !session_.journal.HasWork()) return;
  journal_step_requested_ = true;
  journal_steps_.Request();
}

bool MainWindow::FormCloseQuery() {
  page_wanted_ = false;
  guard_.Run([this] { ReadBeforeClosing(); });
  ScoreArchive& archive = session_.archive;
  // Reset outside the guarded steps: when SaveRanks throws, SessionEnds still finds the archive
  // unsaved.
  archive_saved_ = false;
  const bool saved = guard_.Run([&] {
    SaveRanks(session_.folders.files, session_.data, memo_);
    RemoveDuplicateLines(archive.lines);
    // A file that cannot be read keeps the program open, with this run's games in the list.
    archive_saved_ = SaveArchive(session_.folders.files, archive, memo_, session_.data.Notes);
    if (!archive_saved_) archive.file.RaiseIfRefused();
    session_.journal.Close();
    TellJournal(session_.journal, session_.data.Notes, memo_);
    WriteMissionReport(session_.folders.files, archive.lines);
  });
  if (saved) {
    guard_.Run([&] {
      WriteStatsPage(session_.folders.files, archive.lines, Now(), session_.journal.Figures(),
                     archive.journal_only);
    });
  }
  return saved;
}

void MainWindow::SessionEnds() {
  guard_.Silence();
  const bool closed = FormCloseQuery();
  // Asked apart from `closed`, since an error of the journal or the mission report can fail the
  // close after the archive was written.
  if (!archive_saved_)
    guard_.Run([this] { KeepArchiveWaiting(session_.folders.files, session_.archive); });
  if (!closed) session_.journal.Keep();
}

// The clock's time for the statistics page, to the second as the journal's dates; a clock past
// what a date of four digits holds draws every date.
int64_t MainWindow::Now() const {
  return UtcSeconds(session_.time.now())
      .value_or(std::numeric_limits<int64_t>::max() - kLastDrawnSlack);
}

void MainWindow::Read(ReadAsk ask) {
  if (ask.if_changed && !HsFileChanged()) {
    hs_watch_.Settled();
    return;
  }
  ReadResult result = ReadResult::kNotFound;
  try {
    result = ReadHighScores(context_);
  } catch (...) {
    // The wait has to end on a failure too; the error then goes on to the guard of the calling
    // event.
    hs_watch_.Settled();
    throw;
  }
  if (result == ReadResult::kNotQuiet) {
    // A postponed read leaves here and comes again through QuietTimerTick. When no further wait is
    // granted, the steps below still run, so the request ends with its status lines.
    if (hs_watch_.Postpone(ask, session_.data.HsQuiet.LastWait())) return;
    memo_.Append(kHsNotFoundLine);  // the game never paused long enough: as a file not had
  }
  hs_watch_.Settled();
  if (result == ReadResult::kCompleted) {
    Timer2.SetEnabled(true);
    session_.dates_changed();
  }
  RequestJournalStep();
  // An activation read skips the saving, the status lines and the count of timed reads.
  if (ask.kind != ReadKind::kActivation) FinishRequest(ask.kind);
  if (FullBoxDue(session_.archive)) throw ListError();  // once a run; the read is done
}

void MainWindow::FinishRequest(ReadKind kind) {
  if (session_.data.ScoresChanged) SaveRanks(session_.folders.files, session_.data, memo_);
  RemoveDuplicateLines(session_.archive.lines);
  AppendStatusLines(context_, Timer1.Tag);
  // Counted after the status lines: the first timed read hands them 1, the second 2, while a
  // button read leaves the number alone.
  if (kind == ReadKind::kTimed) ++Timer1.Tag;
}

bool MainWindow::HsFileChanged() const {
  return HsFileDiffers(HsFolder(session_.folders.game, session_.folders.copy),
                       session_.data.HsBuffer);
}

// The window is closing: a game written just before must not wait for the next run, so the
// close waits for the file to be quiet here, kLongestQuietWait at most.
void MainWindow::ReadBeforeClosing() {
  if (!HsFileChanged()) return;
  const auto deadline = std::chrono::steady_clock::now() + kLongestQuietWait;
  ReadResult result = ReadResult::kNotQuiet;
  while ((result = ReadHighScores(context_)) == ReadResult::kNotQuiet) {
    // Checked after a read, so that one attempt is made however short the time.
    if (std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(session_.data.HsQuiet.LastWait());
  }
  hs_watch_.Due();  // a read that waited is done by this one
  hs_watch_.Settled();
  // kRequest rather than kTimed leaves Timer1.Tag as it is, and Timer2 stays unarmed because Read
  // is not used here.
  if (result == ReadResult::kCompleted) FinishRequest(ReadKind::kRequest);
}

}  // namespace varnholt

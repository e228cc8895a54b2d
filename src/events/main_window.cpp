#include "events/main_window.h"

#include <limits>

#include "core/auto_erase.h"
#include "core/mission_report.h"
#include "core/rank_table.h"
#include "core/stats_page.h"

namespace varnholt {

MainWindow::MainWindow(std::filesystem::path folder, TimeSource time, MainWindowControls controls,
                       ArchiveWindow& form2, ErrorGuard& guard, std::filesystem::path virtual_copy)
    : Timer1(controls.Timer1, kIntervalItems[kFiveMinutesItem].interval_ms),
      Timer2(controls.Timer2, kEraseDelayMs),
      folder_(std::move(folder)),
      virtual_copy_(std::move(virtual_copy)),
      time_(std::move(time)),
      memo_(controls.Memo1),
      label_(controls.Label1),
      browser_(controls.browser),
      journal_steps_(controls.journal_steps),
      form2_(form2),
      guard_(guard) {
  Timer1.Tag = 1;
}

ReadContext MainWindow::Context() {
  return {folder_, data_, memo_, form2_.Archive(), journal_, time_, virtual_copy_};
}

void MainWindow::FormCreate() {
  guard_.Run([this] {
    data_ = StartingProgramData(time_);
    LoadRankTable(folder_, data_.Ranks, memo_);
  });
}

void MainWindow::TellUnreadFiles() {
  data_.Ranks.file.Tell(data_.Notes, memo_);
  form2_.Archive().file.Tell(data_.Notes, memo_);
  TellArchiveWaiting(form2_.Archive(), data_.Notes, memo_);
}

void MainWindow::FormActivate() {
  guard_.Run([this] { ReadHighScores(); });
}

void MainWindow::ReadButClick() {
  guard_.Run([this] { ReadRequest(); });
}

void MainWindow::Timer1Timer() {
  guard_.Run([this] {
    ReadRequest();
    ++Timer1.Tag;
  });
}

void MainWindow::Timer2Timer() {
  Timer2.SetEnabled(false);  // every tick ends disarmed, also one whose error box is still open
  guard_.Run([this] { EraseFifthSlot(Context(), auto_erase_); });
  RequestJournalStep();
}

void MainWindow::IntervalClick(int item) {
  const IntervalItem& chosen = kIntervalItems.at(static_cast<size_t>(item));
  checked_interval_ = item;
  Timer1.SetInterval(chosen.interval_ms);
  label_.SetText(chosen.label);
  Timer1.SetEnabled(true);
}

void MainWindow::StatisticsClick() {
  guard_.Run([this] {
    browser_.Open(
        std::filesystem::absolute(WriteStatsPage(folder_, form2_.Archive().lines, Now())));
  });
}

void MainWindow::CompleteJournal() {
  journal_started_ = true;
  JournalStep();
}

void MainWindow::JournalStep() {
  journal_step_requested_ = false;
  guard_.Run([this] {
    journal_.Step(form2_.Archive().lines);
    TellJournal(journal_, data_.Notes, memo_);
  });
  RequestJournalStep();
}

void MainWindow::RequestJournalStep() {
  if (!journal_started_ || journal_step_requested_ || !journal_.HasWork()) return;
  journal_step_requested_ = true;
  journal_steps_.Request();
}

bool MainWindow::FormCloseQuery() {
  ScoreArchive& archive = form2_.Archive();
  archive_saved_ = false;
  const bool saved = guard_.Run([&] {
    SaveRanks(folder_, data_, memo_);
    RemoveDuplicateLines(archive.lines);
    // A file that cannot be read keeps the program open, with this run's games in the list.
    archive_saved_ = SaveArchive(folder_, archive, memo_, data_.Notes);
    if (!archive_saved_) archive.file.RaiseIfRefused();
    journal_.Close();
    TellJournal(journal_, data_.Notes, memo_);
    WriteMissionReport(folder_, archive.lines);
  });
  if (saved) guard_.Run([&] { WriteStatsPage(folder_, archive.lines, Now()); });
  return saved;
}

void MainWindow::SessionEnds() {
  guard_.Silence();
  const bool closed = FormCloseQuery();
  if (!archive_saved_) guard_.Run([this] { KeepArchiveWaiting(folder_, form2_.Archive()); });
  if (!closed) journal_.Keep();
}

// The clock's time for the statistics page; a clock past what a date of four digits holds draws
// every date.
int64_t MainWindow::Now() const {
  return UtcSecondsOfIso(time_.IsoDateTimeText())
      .value_or(std::numeric_limits<int64_t>::max() - kLastDrawnSlack);
}

void MainWindow::ReadHighScores() {
  if (varnholt::ReadHighScores(Context()) == ReadResult::kCompleted) Timer2.SetEnabled(true);
  RequestJournalStep();
}

void MainWindow::ReadRequest() {
  ReadHighScores();
  if (data_.ScoresChanged) SaveRanks(folder_, data_, memo_);
  RemoveDuplicateLines(form2_.Archive().lines);
  AppendStatusLines(Context(), Timer1.Tag);
}

}  // namespace varnholt

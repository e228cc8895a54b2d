// What the archive window's events do: it shows the session's archive, loads it when created, and
// refreshes its summary (removing duplicates but for letter case) when it is activated,
// clicked or asked to close. Its close request only hides it, which the front end does. Its find
// box narrows the list to the games that the filter's words match (FilteredArchive).
#pragma once

#include "core/score_archive.h"
#include "events/controls.h"
#include "events/error_guard.h"
#include "events/filtered_archive.h"
#include "events/session.h"

namespace varnholt {

inline constexpr std::string_view kArchiveWindowTitle = "score archive";
inline constexpr std::string_view kSummaryAtCreation = "Label1";
// The find box: its label, with the access key Alt+F, and its accessible name.
inline constexpr std::string_view kFindLabel = "&Find:";
inline constexpr std::string_view kFindName = "Find";
// The list's menu item that copies every game shown.
inline constexpr std::string_view kCopyShownItem = "&Copy the games shown";
// What screen readers call the summary, whose text is the counts.
inline constexpr std::string_view kSummaryName = "games per house";

class ArchiveWindow : private ArchiveList::Listener {
 public:
  // `label` is the summary above the list; the `session` outlives the window's events.
  ArchiveWindow(Session& session, Caption& label, ErrorGuard& guard);
  ~ArchiveWindow();
  ArchiveWindow(const ArchiveWindow&) = delete;
  ArchiveWindow& operator=(const ArchiveWindow&) = delete;

  void FormCreate();
  void FormActivate() { Refresh(); }
  void FormClick() { Refresh(); }
  void FormCloseQuery() { Refresh(); }
  // The find box's text changed (Windows-1252): the list shows what it matches at once.
  void FindChange(std::string_view text);

  // The session's archive: its list is what the window's list box shows through Shown().
  ScoreArchive& Archive() { return session_.archive; }
  // The lines the list box shows: the archive's, or the games the filter matches.
  FilteredArchive& Shown() { return shown_; }
  // The clipboard's text for the game of a row, or for every game shown (Windows-1252, each line
  // ended by `line_end`); empty when none is a game.
  std::string CopyRow(int row, std::string_view line_end) const;
  std::string CopyShown(std::string_view line_end) const;

 private:
  void Refresh();
  void ShowFilteredSummary();
  void BeforeInsert(int) override {}
  void AfterInsert() override { ShowFilteredSummary(); }
  void BeforeRemove(int, int) override {}
  void AfterRemove() override { ShowFilteredSummary(); }
  void BeforeReset() override {}
  void AfterReset() override { ShowFilteredSummary(); }

  Session& session_;
  Caption& label_;
  ErrorGuard& guard_;
  FilteredArchive shown_;
  size_t days_shown_ = 0;  // the journal's days that the list shows: a date word renews with more
};

}  // namespace varnholt

// What the archive window's events do: it shows the session's archive, loads it when created, and
// refreshes its summary (removing duplicates but for letter case) when it is activated,
// clicked or asked to close. Its close request only hides it, which the front end does.
#pragma once

#include "core/score_archive.h"
#include "events/controls.h"
#include "events/error_guard.h"
#include "events/session.h"

namespace varnholt {

inline constexpr std::string_view kArchiveWindowTitle = "score archive";
inline constexpr std::string_view kSummaryAtCreation = "Label1";
// What screen readers call the summary, whose text is the counts.
inline constexpr std::string_view kSummaryName = "games per house";

class ArchiveWindow {
 public:
  // `label` is the summary above the list; the `session` outlives the window's events.
  ArchiveWindow(Session& session, Caption& label, ErrorGuard& guard)
      : session_(session), label_(label), guard_(guard) {}

  void FormCreate();
  void FormActivate() { Refresh(); }
  void FormClick() { Refresh(); }
  void FormCloseQuery() { Refresh(); }

  // The session's archive: its list is the items of the window's list box.
  ScoreArchive& Archive() { return session_.archive; }

 private:
  void Refresh();

  Session& session_;
  Caption& label_;
  ErrorGuard& guard_;
};

}  // namespace varnholt

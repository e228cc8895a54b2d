/*
 * Ties the archive's list, its filtered view and the summary label together. With a filter set,
 * the label shows the view's summary; without one, the archive's own. Changes to the list arrive
 * through the listener calls and new days through the session's hook, both set up in the
 * constructor and undone in the destructor.
 */
#include "events/archive_window.h"

#include <utility>

namespace varnholt {

ArchiveWindow::ArchiveWindow(Session& session, Caption& label, ErrorGuard& guard)
    : session_(session),
      label_(label),
      guard_(guard),
      shown_(session.archive, session.journal.Dates()) {
  // Told after the view: the summary counts what the view shows.
  session_.archive.lines.AddListener(this);
  session_.dates_changed = [this] {
    const size_t days = session_.journal.Dates().size();
    // The stored count is updated only while the filter asks for dates, and an unchanged count
    // leaves the list as it is.
    if (!shown_.filter().ReadsDates() || std::exchange(days_shown_, days) == days) return;
    shown_.Renew();
    ShowFilteredSummary();
  };
}

ArchiveWindow::~ArchiveWindow() {
  // The old hook captured this window. A function that does nothing replaces it, as calling an
  // empty std::function throws.
  session_.dates_changed = [] {};
  session_.archive.lines.RemoveListener(this);
}

void ArchiveWindow::FormCreate() {
  guard_.Run([this] { LoadArchive(session_.folders.files, session_.archive); });
}

void ArchiveWindow::FindChange(std::string_view text) {
  const bool was_filtered = shown_.Filtered();
  shown_.SetFilter(text);
  // The view has just used these days, so the hook need not renew it for them.
  days_shown_ = session_.journal.Dates().size();
  ShowFilteredSummary();
  // An emptied filter gives back the window's own summary at once.
  if (was_filtered && !shown_.Filtered()) {
    label_.SetText(ArchiveSummary(session_.archive));
  }
}

std::string ArchiveWindow::CopyRow(int row, std::string_view line_end) const {
  if (row < 0 || row >= shown_.Count()) return {};
  return shown_.CopyText({row}, line_end);
}

std::string ArchiveWindow::CopyShown(std::string_view line_end) const {
  return shown_.CopyText(shown_.AllRows(), line_end);
}

void ArchiveWindow::Refresh() {
  // Runs with a filter set too, because it refreshes the archive itself and not only the text.
  const std::string summary = RefreshArchive(session_.archive);
  if (!shown_.Filtered()) label_.SetText(summary);
  ShowFilteredSummary();
}

void ArchiveWindow::ShowFilteredSummary() {
  if (shown_.Filtered()) label_.SetText(shown_.Summary(session_.journal.Reading()));
}

}  // namespace varnholt

#include "events/archive_window.h"

namespace varnholt {

void ArchiveWindow::FormCreate() {
  guard_.Run([this] { LoadArchive(session_.folders.files, session_.archive); });
}

void ArchiveWindow::Refresh() {
  label_.SetText(RefreshArchive(session_.archive));
}

}  // namespace varnholt

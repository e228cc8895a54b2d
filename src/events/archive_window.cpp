#include "events/archive_window.h"

namespace varnholt {

void ArchiveWindow::FormCreate() {
  guard_.Run([this] { LoadArchive(folder_, archive_); });
}

void ArchiveWindow::Refresh() {
  label_.SetText(RefreshArchive(archive_));
}

}  // namespace varnholt

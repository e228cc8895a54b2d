// The program's start: both windows exist and know each other before any event can run; then
// their creation steps run in order, the main window's first.
#pragma once

#include <string_view>
#include <vector>

#include "core/file_set.h"
#include "events/archive_window.h"
#include "events/folder_claim.h"
#include "events/main_window.h"

namespace varnholt {

// Clears what killed saves left behind in `folder`, then runs the main window's and the archive
// window's creation steps: the rank table, then the archive; then says which of the two files are
// there but could not be read; then watches the folder of the game's "hs.dat".
void StartProgram(const std::filesystem::path& folder, MainWindow& form1, ArchiveWindow& form2);

// After the start: the text box says what the folder's lock found in the lock file's place, when
// it was a link (kLockLinkNote).
void TellLockFile(const FolderLock& lock, MainWindow& form1);

}  // namespace varnholt

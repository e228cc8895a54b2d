/*
 * Runs the start's steps in a fixed order: leftovers are cleared before any file is loaded, and
 * both windows load before unread files are told.
 */
#include "events/program.h"

#include "core/file_set.h"
#include "runtime/text_file.h"

namespace varnholt {

void StartProgram(const std::filesystem::path& folder, MainWindow& form1, ArchiveWindow& form2) {
  RemoveStaleReplacements(folder, kSavedFiles);
  form1.FormCreate();
  form2.FormCreate();
  form1.TellUnreadFiles();
  form1.WatchHsFile();
}

void TellLockFile(const FolderLock& lock, MainWindow& form1) {
  if (lock.found_link()) form1.Tell(kLockLinkTopic, std::string(kLockLinkNote));
}

}  // namespace varnholt

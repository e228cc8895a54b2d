/*
 * Settles whether this start may work on a game folder, by trying for the folder's lock and, where
 * the files lie in a copy of it, for the copy's as well. The caller gets either the locks or a
 * RunningCopy that tells why not, which HeldFolderText words for a box. PublishContact writes a
 * contact in the form that AddressOf takes apart.
 */
#include "events/folder_claim.h"

#include <utility>

namespace varnholt {

std::optional<std::string> RunningCopy::AddressOf(std::string_view kind) const {
  // With the space in the prefix, the kind "win" does not match a contact "window 42".
  const std::string prefix = std::string(kind) + " ";
  if (!contact.starts_with(prefix)) return std::nullopt;
  return contact.substr(prefix.size());
}

std::variant<FolderLock, RunningCopy> ClaimGameFolder(const std::filesystem::path& folder) {
  FolderLock lock = FolderLock::Take(folder);
  if (lock.state() == FolderLock::State::kHeld) return lock;
  std::error_code error;
  std::filesystem::path shown = std::filesystem::absolute(folder, error).lexically_normal();
  if (error) shown = folder;
  // A trailing slash leaves no file name, so the parent path drops it; a root has no relative path
  // and stays as it is.
  if (!shown.has_filename() && shown.has_relative_path()) shown = shown.parent_path();  // "a/b/"
  const bool unguarded = lock.state() == FolderLock::State::kUnavailable;
  const bool other = lock.other_program();
  return RunningCopy{std::move(shown), unguarded || other ? std::string() : lock.ReadContact(),
                     unguarded, other};
}

std::pair<std::string_view, std::string_view> HeldFolderText(const RunningCopy& copy,
                                                             std::string_view after) {
  if (copy.unguarded) return {kUnguardedBefore, kUnguardedAfter};
  if (copy.other_program) return {kOtherProgramBefore, kOtherProgramAfter};
  return {kAlreadyRunningBefore, after};
}

std::variant<ClaimedFolder, RunningCopy> ClaimFolders(const std::filesystem::path& folder,
                                                      const VirtualStore& store) {
  GameFolders folders = FoldersOf(folder, store);
  auto game = ClaimGameFolder(folders.game);
  if (!folders.FilesInCopy()) {
    if (auto* running = std::get_if<RunningCopy>(&game)) return std::move(*running);
    return ClaimedFolder{std::move(folders), std::move(std::get<FolderLock>(game))};
  }
  // Tried even when the game folder is refused, as the contact in the copy's lock is then
  // preferred.
  auto files = ClaimGameFolder(folders.files);
  if (auto* running = std::get_if<RunningCopy>(&game)) {
    const auto* in_copy = std::get_if<RunningCopy>(&files);
    if (!running->unguarded && in_copy && !in_copy->contact.empty()) {
      running->contact = in_copy->contact;
    }
    return std::move(*running);
  }
  // A lock taken on the game folder goes with `game` on this return, so no half claim is left.
  if (auto* running = std::get_if<RunningCopy>(&files)) return std::move(*running);
  return ClaimedFolder{std::move(folders), std::move(std::get<FolderLock>(game)),
                       std::move(std::get<FolderLock>(files))};
}

void PublishContact(const FolderLock& lock, std::string_view kind, std::string_view address) {
  lock.Publish(std::string(kind) + " " + std::string(address));
}

}  // namespace varnholt

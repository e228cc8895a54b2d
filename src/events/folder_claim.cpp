#include "events/folder_claim.h"

namespace varnholt {

std::optional<std::string> RunningCopy::AddressOf(std::string_view kind) const {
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
  if (!shown.has_filename() && shown.has_relative_path()) shown = shown.parent_path();  // "a/b/"
  const bool unguarded = lock.state() == FolderLock::State::kUnavailable;
  return RunningCopy{std::move(shown), unguarded ? std::string() : lock.ReadContact(), unguarded};
}

void PublishContact(const FolderLock& lock, std::string_view kind, std::string_view address) {
  lock.Publish(std::string(kind) + " " + std::string(address));
}

}  // namespace varnholt

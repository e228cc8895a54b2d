/*
 * Runs one thread per watched folder, each waiting for a directory change and for the shared stop
 * event, and posts a message to the window when hs.dat may have changed. Watch opens the folder
 * and starts its thread, returning an empty string on success and the reason otherwise. A thread
 * whose read fails ends, and reports the loss only for the folder of the first Watch call. The
 * destructor stops and joins the threads before it frees what they use.
 */
#include "win32/folder_watch_device.h"

#include <array>
#include <utility>

#include "events/hs_watch.h"
#include "runtime/win32/wide_text.h"

namespace varnholt {
namespace {

constexpr DWORD kChanges =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;

// True when the notifications name "hs.dat"; an overflow (nothing filled in) counts too.
bool NamesHsFile(const std::array<DWORD, 2048>& buffer, DWORD filled) {
  if (filled == 0) return true;
  const auto* bytes = reinterpret_cast<const char*>(buffer.data());
  for (DWORD at = 0;;) {
    const auto* entry = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(bytes + at);
    // The length is in bytes and the name has no closing zero: "hs.dat" comes as 12, which gives 6
    // characters.
    const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
    if (IsHsFileName(Utf8Text(name))) return true;
    if (entry->NextEntryOffset == 0) return false;
    // The offset counts from the current entry, not from the start of the buffer.
    at += entry->NextEntryOffset;
  }
}

// The thread of one folder: waits for its changes or for the stop.
DWORD WINAPI WatchFolder(void* argument) {
  const auto& watched = *static_cast<const FolderWatch::Watched*>(argument);
  OVERLAPPED overlapped{};
  overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  alignas(DWORD) std::array<DWORD, 2048> buffer{};
  // The stop event stands first because the wait reports the lowest signalled index: with both
  // set, the thread stops.
  const std::array<HANDLE, 2> waits = {watched.stop, overlapped.hEvent};
  for (;;) {
    ::ResetEvent(overlapped.hEvent);
    if (!::ReadDirectoryChangesW(watched.folder, buffer.data(), sizeof buffer, FALSE, kChanges,
                                 nullptr, &overlapped, nullptr)) {
      break;
    }
    if (::WaitForMultipleObjects(2, waits.data(), FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
      ::CancelIoEx(watched.folder, &overlapped);
      // The cancelled read may still write to the buffer and `overlapped`, which lie on this
      // thread's stack, so its end is awaited before returning.
      DWORD ignored = 0;
      ::GetOverlappedResult(watched.folder, &overlapped, &ignored, TRUE);
      ::CloseHandle(overlapped.hEvent);
      return 0;  // stopped
    }
    DWORD filled = 0;
    if (!::GetOverlappedResult(watched.folder, &overlapped, &filled, FALSE)) break;
    if (NamesHsFile(buffer, filled)) ::PostMessageW(watched.window, watched.changed, 0, 0);
  }
  // Taken before CloseHandle, which could overwrite it.
  const DWORD error = ::GetLastError();
  ::CloseHandle(overlapped.hEvent);
  if (watched.lost != 0) ::PostMessageW(watched.window, watched.lost, error, 0);
  return 0;
}

// A folder on another machine, whose changes made there no notification hears for sure.
bool OnNetworkShare(const std::filesystem::path& folder) {
  std::array<wchar_t, MAX_PATH + 1> root{};
  if (!::GetVolumePathNameW(folder.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
    // Counts as local: Watch goes on to open the folder, and a failure there gives the reason.
    return false;
  }
  return ::GetDriveTypeW(root.data()) == DRIVE_REMOTE;
}

// Why `folder` cannot be watched, or is watched no more, after the system's `error`: a folder
// that is there is not gone, whatever the error (Wine, out of inotify instances, fails so).
std::string WhyNot(const std::filesystem::path& folder, DWORD error) {
  const DWORD attributes = ::GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return std::string(kWatchFolderGone);
  }
  switch (error) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_NOT_ENOUGH_QUOTA:
    case ERROR_TOO_MANY_OPEN_FILES:
      return std::string(kWatchLimit);
    default:
      return "the system refused: error " + std::to_string(error);
  }
}

}  // namespace

// The stop event is manual-reset, so setting it once releases all the threads and it stays set.
FolderWatch::FolderWatch(HWND window, UINT changed, UINT lost)
    : window_(window),
      changed_(changed),
      lost_(lost),
      stop_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

FolderWatch::~FolderWatch() {
  ::SetEvent(stop_);
  for (const HANDLE thread : threads_) {
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
  }
  for (const auto& watched : watched_) ::CloseHandle(watched->folder);
  ::CloseHandle(stop_);
}

std::string FolderWatch::Watch(const std::filesystem::path& folder) {
  // The first call uses this up even when it fails. Later folders get 0 for `lost`, which the
  // thread takes as nothing to post.
  const bool first = std::exchange(first_, false);
  const UINT lost = first ? lost_ : 0;
  if (first) in_use_ = folder;
  if (OnNetworkShare(folder)) return std::string(kWatchNetworkShare);
  // Backup semantics are what let CreateFileW open a folder; overlapped reads let the thread wait
  // for the stop event as well.
  const HANDLE handle = ::CreateFileW(
      folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return WhyNot(folder, ::GetLastError());
  auto watched = std::make_unique<Watched>(Watched{handle, stop_, window_, changed_, lost});
  const HANDLE thread = ::CreateThread(nullptr, 0, WatchFolder, watched.get(), 0, nullptr);
  if (thread == nullptr) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    return WhyNot(folder, error);
  }
  // Moving the pointer leaves the Watched where it is, so the running thread's argument stays
  // valid, also when the vector grows.
  watched_.push_back(std::move(watched));
  threads_.push_back(thread);
  return {};
}

std::string FolderWatch::WhyLost(DWORD error) const {
  return WhyNot(in_use_, error);
}

}  // namespace varnholt

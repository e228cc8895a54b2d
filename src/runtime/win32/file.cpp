#include "runtime/file.h"

#include <windows.h>
#undef ReplaceFile  // Windows names its own function so; the program's is varnholt::ReplaceFile

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/io_error.h"

namespace varnholt {
namespace {

// 100-nanosecond steps from 1 January 1601 to 1 January 1970.
constexpr int64_t kUnixEpochInFileTime = 116'444'736'000'000'000LL;
// Another program that holds the target open for a moment (a virus scanner, the game) makes
// the replacement fail with a sharing violation; it is tried again for about half a second.
constexpr int kReplaceAttempts = 10;
constexpr std::chrono::milliseconds kReplacePause{50};
// A new file and another process's new file of the same name, made at once, are told apart from a
// link to nothing by trying again.
constexpr int kCreateAttempts = 3;

HANDLE Handle(intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

[[noreturn]] void ThrowLastError() {
  throw InOutError::FromSystem(static_cast<int>(::GetLastError()));
}

int64_t NanosecondsSince1970(const FILETIME& time) {
  const int64_t steps =
      static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (steps - kUnixEpochInFileTime) * 100;
}

struct OpenMode {
  DWORD access;
  DWORD sharing;
  DWORD disposition;
};

OpenMode ModeOf(FileAccess access) {
  switch (access) {
    case FileAccess::kRead:
      return {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING};
    case FileAccess::kReadWrite:
      return {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING};
    case FileAccess::kCreateNew:
      return {GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW};
    case FileAccess::kOpenOrCreate:
      return {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS};
  }
  return {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING};
}

// The place of a read or a write.
OVERLAPPED At(int64_t offset) {
  OVERLAPPED place{};
  place.Offset = static_cast<DWORD>(offset);
  place.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return place;
}

// One call reads or writes at most this much.
DWORD ChunkOf(size_t left) {
  return static_cast<DWORD>(std::min<size_t>(left, 1 << 30));
}

bool IsFolder(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The path of the open file as the system resolves it, links followed; empty when the system does
// not tell.
std::wstring FinalPathOf(HANDLE handle) {
  std::wstring path(32768, L'\0');
  const DWORD size =
      ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
  path.resize(size < path.size() ? size : 0);
  return path;
}

bool SameFile(const std::wstring& a, const std::wstring& b) {
  return !a.empty() && ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// True when the handle is open on the entry that `path` names, not on a link, a junction or
// another reparse point, nor on the file a link there points to (Wine follows a link of the
// system beneath it whatever the flags say, and tells of it only by the handle's path). False
// also when the system cannot tell, as nothing is to be trusted then.
bool IsTheEntryItself(HANDLE handle, const std::filesystem::path& path) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(handle, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return false;
  }
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const HANDLE folder_handle = ::CreateFileW(
      folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder_handle == INVALID_HANDLE_VALUE) return false;
  const std::wstring folder_path = FinalPathOf(folder_handle);
  ::CloseHandle(folder_handle);
  return !folder_path.empty() &&
         SameFile(FinalPathOf(handle), folder_path + L"\\" + path.filename().wstring());
}

bool IsSharingFailure(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
}

// The user whose token the process runs with; empty when the system does not tell.
std::vector<std::byte> UserOf(HANDLE process) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<std::byte> user(size);
  if (size == 0 || !::GetTokenInformation(token, TokenUser, user.data(), size, &size)) user.clear();
  ::CloseHandle(token);
  return user;
}

bool SameUser(HANDLE process, HANDLE other) {
  const std::vector<std::byte> user = UserOf(process);
  const std::vector<std::byte> other_user = UserOf(other);
  return !user.empty() && !other_user.empty() &&
         ::EqualSid(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid,
                    reinterpret_cast<const TOKEN_USER*>(other_user.data())->User.Sid);
}

// The path of the program file the process runs; empty when the system does not tell.
std::wstring ImageOf(HANDLE process) {
  std::wstring image(32768, L'\0');
  DWORD size = static_cast<DWORD>(image.size());
  if (!::QueryFullProcessImageNameW(process, 0, image.data(), &size)) return {};
  image.resize(size);
  return image;
}

}  // namespace

std::optional<IoFailure> FailureOfSystemError(int system_error) {
  switch (system_error) {
    case ERROR_FILE_NOT_FOUND:
      return IoFailure::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
      return IoFailure::kInvalidFilename;
    case ERROR_TOO_MANY_OPEN_FILES:
      return IoFailure::kTooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
      return IoFailure::kAccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return IoFailure::kDiskFull;
    default:
      return std::nullopt;
  }
}

void File::CloseQuietly(intptr_t handle) noexcept {
  ::CloseHandle(Handle(handle));
}

// OPEN_ALWAYS would make the file that a link to nothing points to: where links are refused, an
// existing file is opened, else a new one made. A name that neither opens as an existing file nor
// can be made is a link to nothing, unless another process made the file meanwhile.
File File::Open(const std::filesystem::path& path, FileAccess access, FileLinks links) {
  if (links == FileLinks::kFollow || access != FileAccess::kOpenOrCreate) {
    return OpenAs(path, access, links, ModeOf(access).disposition);
  }
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    File existing = OpenAs(path, access, links, OPEN_EXISTING);
    if (existing.error() != ERROR_FILE_NOT_FOUND) return existing;
    File made = OpenAs(path, access, links, CREATE_NEW);
    if (made.error() != ERROR_FILE_EXISTS) return made;
  }
  return File(kNoHandle, ERROR_CANT_ACCESS_FILE, false, true);
}

// A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; a device or a pipe opens, and is
// closed again at once. Neither is a file to read: both count as missing. Where links are refused,
// and for a new file (which a link to nothing would otherwise make where it points),
// FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, never what it points to; the handle then
// tells what was opened (a new file is none: CREATE_NEW fails where a link stands).
File File::OpenAs(const std::filesystem::path& path, FileAccess access, FileLinks links,
                  uint32_t disposition) {
  const OpenMode mode = ModeOf(access);
  const bool refuse_links = links == FileLinks::kRefuse || access == FileAccess::kCreateNew;
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | (refuse_links ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  const HANDLE handle =
      ::CreateFileW(path.c_str(), mode.access, mode.sharing, nullptr, disposition, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    const bool missing = (access == FileAccess::kRead || access == FileAccess::kReadWrite) &&
                         (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                          (error == ERROR_ACCESS_DENIED && IsFolder(path)));
    return File(kNoHandle, static_cast<int>(error), missing);
  }
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return File(kNoHandle, ERROR_ACCESS_DENIED, true);
  }
  if (links == FileLinks::kRefuse && !IsTheEntryItself(handle, path)) {
    ::CloseHandle(handle);
    return File(kNoHandle, ERROR_CANT_ACCESS_FILE, false, true);
  }
  return File(reinterpret_cast<intptr_t>(handle), 0);
}

size_t File::ReadAt(std::span<std::byte> buffer, int64_t offset) const {
  size_t done = 0;
  while (done < buffer.size()) {
    OVERLAPPED place = At(offset + static_cast<int64_t>(done));
    DWORD got = 0;
    if (!::ReadFile(Handle(handle_), buffer.data() + done, ChunkOf(buffer.size() - done), &got,
                    &place)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      ThrowLastError();
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

void File::WriteAt(std::span<const std::byte> bytes, int64_t offset) const {
  size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED place = At(offset + static_cast<int64_t>(done));
    DWORD put = 0;
    if (!::WriteFile(Handle(handle_), bytes.data() + done, ChunkOf(bytes.size() - done), &put,
                     &place)) {
      ThrowLastError();
    }
    if (put == 0) throw InOutError(IoFailure::kDiskFull);
    done += put;
  }
}

void File::Sync() const {
  if (!::FlushFileBuffers(Handle(handle_))) ThrowLastError();
}

void File::Truncate(int64_t length) const {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = length;
  if (!::SetFileInformationByHandle(Handle(handle_), FileEndOfFileInfo, &end, sizeof end)) {
    ThrowLastError();
  }
}

FileStamp File::Stamp() const {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(Handle(handle_), &information)) ThrowLastError();
  const int64_t size = static_cast<int64_t>(
      (static_cast<uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow);
  return {NanosecondsSince1970(information.ftLastWriteTime), size};
}

void File::Close() {
  const HANDLE handle = Handle(Release());
  if (handle != Handle(kNoHandle) && !::CloseHandle(handle)) ThrowLastError();
}

bool IsReadOnly(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool IsLink(const std::filesystem::directory_entry& entry) {
  const DWORD attributes = ::GetFileAttributesW(entry.path().c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

void TakeOverAttributes(const File& file, const std::filesystem::path& target) {
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  FILE_BASIC_INFO information{};
  information.FileAttributes =
      attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                    FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  if (information.FileAttributes == 0) return;
  if (!::SetFileInformationByHandle(Handle(file.handle()), FileBasicInfo, &information,
                                    sizeof information)) {
    ThrowLastError();
  }
}

void ReplaceFile(const std::filesystem::path& temporary, const std::filesystem::path& target) {
  for (int attempt = 1;; ++attempt) {
    if (::MoveFileExW(temporary.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return;
    }
    if (!IsSharingFailure(::GetLastError()) || attempt == kReplaceAttempts) ThrowLastError();
    std::this_thread::sleep_for(kReplacePause);
  }
}

int64_t FileTimeNow() {
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  return NanosecondsSince1970(now);
}

int CurrentProcessId() {
  return static_cast<int>(::GetCurrentProcessId());
}

// The process's user is the user of its token; its program is the file of its image.
bool IsThisProgramOfThisUser(int process_id) {
  if (process_id <= 0) return false;
  const HANDLE process =
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process_id));
  if (process == nullptr) return false;
  const bool same = SameUser(process, ::GetCurrentProcess()) &&
                    SameFile(ImageOf(process), ImageOf(::GetCurrentProcess()));
  ::CloseHandle(process);
  return same;
}

bool ProcessIsRunning(int process_id) {
  if (process_id <= 0) return false;
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process_id));
  if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

}  // namespace varnholt

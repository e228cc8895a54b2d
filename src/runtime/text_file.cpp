#include "runtime/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "runtime/io_error.h"

namespace varnholt {
namespace {

std::span<const std::byte> Bytes(std::string_view text) {
  return std::as_bytes(std::span(text));
}

// Gives the new file the mode and owner of the file it replaces; a new target keeps the mode
// that the process's umask gave it.
void TakeOverModeAndOwner(const PosixFile& file, const std::filesystem::path& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return;
  if (::fchmod(file.fd(), status.st_mode & 07777) != 0) ThrowErrno(errno);
  if (::fchown(file.fd(), status.st_uid, status.st_gid) != 0) {
    // Only root may give a file away; another user's save keeps its own ownership.
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  PosixFile directory = PosixFile::Open(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
  if (!directory.valid()) ThrowErrno(errno);
  directory.Sync();
  directory.Close();
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  PosixFile file = PosixFile::Open(path, O_RDONLY);
  struct stat status {};
  if (!file.valid() || ::fstat(file.fd(), &status) != 0 || S_ISDIR(status.st_mode)) {
    return std::nullopt;  // a folder of that name is no file to read
  }
  std::string text;
  std::array<std::byte, 65536> chunk{};
  for (size_t got; (got = file.ReadAt(chunk, static_cast<long>(text.size()))) > 0;) {
    text.append(reinterpret_cast<const char*>(chunk.data()), got);
  }
  file.Close();
  if (const size_t mark = text.find(kEndOfFileMark); mark != std::string::npos) text.resize(mark);
  return text;
}

std::string_view LineReader::NextLine() {
  const size_t end = std::min(text_.find_first_of("\r\n", position_), text_.size());
  const std::string_view line = text_.substr(position_, end - position_);
  position_ = end + 1;
  if (end + 1 < text_.size() && text_[end] == '\r' && text_[end + 1] == '\n') ++position_;
  return line;
}

FileReplacement::FileReplacement(std::filesystem::path target) : target_(std::move(target)) {
  if (IsReadOnly(target_)) throw InOutError(io_code::kAccessDenied);
  const std::string stem = "." + target_.filename().string() + "." + std::to_string(::getpid());
  for (int attempt = 0; !file_.valid(); ++attempt) {
    temporary_ = target_.parent_path() / (stem + "." + std::to_string(attempt) + ".tmp");
    file_ = PosixFile::Open(temporary_, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (!file_.valid() && (errno != EEXIST || attempt == 100)) ThrowErrno(errno);
  }
}

FileReplacement::~FileReplacement() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void FileReplacement::WriteLine(std::string_view line) {
  text_ += line;
  text_ += kLineEnd;
}

void FileReplacement::Commit() {
  TakeOverModeAndOwner(file_, target_);
  file_.WriteAt(Bytes(text_), 0);
  file_.Sync();
  file_.Close();
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) ThrowErrno(errno);
  temporary_.clear();
  SyncFolder(target_.parent_path());
}

}  // namespace varnholt

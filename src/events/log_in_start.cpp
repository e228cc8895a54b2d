#include "events/log_in_start.h"

#include <system_error>

#include "events/command_line.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAutostartFileName = "io.github.varnholt.Varnholt.desktop";

// A desktop entry's string value: a backslash is written twice.
std::string EntryString(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

void ToggleLogInEntry(LogInEntry& entry) {
  if (entry.Exists()) {
    entry.Remove();
  } else {
    entry.Write();
  }
}

// Inside double quotes, the characters " ` $ and \ take a backslash; a % is written twice, as
// Exec keeps % for its field codes. The result is then a string value like any other.
std::string ExecArgument(std::string_view path) {
  std::string quoted = "\"";
  for (const char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return EntryString(quoted + "\"");
}

std::string AutostartEntryText(const fs::path& program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Varnholt\n"
         "Comment=Keeps every game of Dune 2000's high-score table\n"
         "Icon=io.github.varnholt.Varnholt\n"
         "TryExec=" +
         EntryString(program.string()) + "\nExec=" + ExecArgument(program.string()) + " " +
         std::string(kFindGameOption) + " " + std::string(kMinimizedOption) + "\nTerminal=false\n";
}

XdgAutostartEntry::XdgAutostartEntry(const fs::path& config, fs::path program)
    : file_(config / "autostart" / kAutostartFileName), program_(std::move(program)) {}

bool XdgAutostartEntry::Exists() const {
  std::error_code error;
  return fs::exists(fs::symlink_status(file_, error));
}

void XdgAutostartEntry::Write() {
  std::error_code error;
  fs::create_directories(file_.parent_path(), error);
  if (error) throw InOutError::FromCode(error);
  FileReplacement entry(file_);
  entry.Write(AutostartEntryText(program_));
  entry.Commit();
}

void XdgAutostartEntry::Remove() {
  std::error_code error;
  fs::remove(file_, error);
  if (error) throw InOutError::FromCode(error);
}

}  // namespace varnholt

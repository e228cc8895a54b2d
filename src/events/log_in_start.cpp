/*
 * Turns the start at log-in on and off through a desktop entry file, and tells whether it is on.
 * AutostartEntryText puts the program's path through two layers of escaping, and EntryProgram
 * takes them off again, refusing whatever is ambiguous. Both sides must change together: Write
 * goes ahead only when EntryProgram gives back the same path from the new text, and Exists
 * recognises the entry on disk by the same reading. Failures of writing and removing leave through
 * Fail, which names the file.
 */
#include "events/log_in_start.h"

#include <system_error>
#include <utility>

#include "events/command_line.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"
#include "runtime/utf8.h"
#include "runtime/windows1252.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAutostartFileName = "io.github.varnholt.Varnholt.desktop";
constexpr std::string_view kEntryGroup = "[Desktop Entry]";

// A desktop entry's string value: a backslash is written twice, and a space at either end as \s,
// which no reader then strips.
std::string EntryString(std::string_view text) {
  std::string escaped;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the outer spaces are escaped: " a b " becomes "\sa b\s".
    if (text[i] == ' ' && (i == 0 || i + 1 == text.size())) {
      escaped += "\\s";
      continue;
    }
    if (text[i] == '\\') escaped += '\\';
    escaped += text[i];
  }
  return escaped;
}

// The value of a string key as every reader reads it: \s, \n, \t, \r and \\ unescaped; nothing
// for any other escape, which the readers take in different ways.
std::optional<std::string> StringValue(std::string_view value) {
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      text += value[i];
      continue;
    }
    // A backslash at the very end is half an escape, so the value counts as unreadable.
    if (++i == value.size()) return std::nullopt;
    switch (value[i]) {
      case 's':
        text += ' ';
        break;
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      case '\\':
        text += '\\';
        break;
      default:
        return std::nullopt;
    }
  }
  return text;
}

// The first argument of an Exec value: in double quotes, where only " ` and $ may take a
// backslash, or up to the first space, holding none of the characters that must be quoted. A %
// (a field code) in it gives nothing.
std::optional<std::string> FirstExecArgument(std::string_view exec) {
  std::string argument;
  if (!exec.starts_with('"')) {
    argument = exec.substr(0, exec.find(' '));
    // Empty covers both an empty value and one that begins with a space.
    if (argument.empty() ||
        argument.find_first_of("\t\n\"'\\><~|&;$*?#()`%") != std::string::npos) {
      return std::nullopt;
    }
    return argument;
  }
  for (size_t i = 1; i < exec.size(); ++i) {
    const char c = exec[i];
    if (c == '"') {
      // Only a space or the end may follow the closing quote: "/a"b gives nothing.
      if (i + 1 < exec.size() && exec[i + 1] != ' ') return std::nullopt;
      return argument;
    }
    if (c == '%') return std::nullopt;
    if (c == '\\') {
      // Steps onto the escaped character, which is then added without its backslash. An escaped
      // backslash is refused here, which is why UnwritableInEntry turns down paths that hold one.
      if (++i == exec.size() || std::string_view("\"`$").find(exec[i]) == std::string_view::npos) {
        return std::nullopt;
      }
    }
    argument += exec[i];
  }
  return std::nullopt;  // no closing quote
}

// A byte of a control character (C0, DEL) or of a line break or control character beyond ASCII
// in UTF-8 (U+0080 to U+009F, U+2028, U+2029), at `i`.
bool ControlAt(std::string_view text, size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x20 || byte == 0x7F) return true;
  const std::string_view rest = text.substr(i);
  // The lead byte C2 covers U+0080 to U+00BF, and only second bytes up to 9F are control
  // characters: C2 85 is caught, C2 A0 (a no-break space) passes.
  if (byte == 0xC2 && rest.size() > 1) return static_cast<unsigned char>(rest[1]) <= 0x9F;
  return rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9");
}

}  // namespace

// An entry at the name that starts another program counts as absent for XdgAutostartEntry, so the
// toggle then writes over it.
void ToggleLogInEntry(LogInEntry& entry) {
  if (entry.Exists()) {
    entry.Remove();
  } else {
    entry.Write();
  }
}

std::optional<std::string> UnwritableInEntry(std::string_view path) {
  if (!path.starts_with('/')) return "the program's own path is not known";
  Utf8Check utf8;
  if (!utf8.Feed(path) || utf8.Cut()) {
    return "the program's path is not UTF-8, as a desktop entry must be";
  }
  // Going byte by byte is sound only after the UTF-8 check above: in valid UTF-8 a continuation
  // byte is never C2 or E2, so no match begins inside a character.
  for (size_t i = 0; i < path.size(); ++i) {
    if (ControlAt(path, i)) {
      return "the program's path holds a line break, a tab or another control character";
    }
  }
  if (path.find('%') != std::string_view::npos) {
    return "the program's path holds a %, which desktops take for a field code";
  }
  if (path.find('\\') != std::string_view::npos) {
    return "the program's path holds a backslash, which desktops read in different ways";
  }
  return std::nullopt;
}

// Two layers: /opt/a$b is first quoted as "/opt/a\$b", then EntryString doubles the backslash,
// giving "/opt/a\\$b". The quotes at both ends keep EntryString from meeting an outer space.
std::string ExecArgument(std::string_view path) {
  std::string quoted = "\"";
  for (const char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return EntryString(quoted + "\"");
}

std::string AutostartEntryText(std::string_view program) {
  return std::string(kEntryGroup) +
         "\n"
         "Type=Application\n"
         "Name=Varnholt\n"
         "Comment=Keeps every game of Dune 2000's high-score table\n"
         "Icon=io.github.varnholt.Varnholt\n"
         "TryExec=" +
         EntryString(program) + "\nExec=" + ExecArgument(program) + " " +
         std::string(kFindGameOption) + " " + std::string(kMinimizedOption) + "\nTerminal=false\n";
}

std::optional<std::string> EntryProgram(std::string_view text) {
  std::optional<std::string_view> exec;
  std::optional<std::string_view> try_exec;
  bool in_entry = false;
  bool seen_entry = false;
  for (LineReader lines(text); !lines.AtEnd();) {
    const std::string_view line = lines.NextLine();
    if (line.starts_with('[')) {
      // The exchange runs only for the entry group's own header: the first passes and marks it
      // seen, a second makes the entry ambiguous.
      if (line == kEntryGroup && std::exchange(seen_entry, true)) return std::nullopt;
      in_entry = line == kEntryGroup;
      continue;
    }
    const size_t equals = line.find('=');
    // Keys of other groups are passed over, so an Exec in a group after the entry's own neither
    // counts nor clashes.
    if (!in_entry || line.starts_with('#') || equals == std::string_view::npos) continue;
    std::string_view key = line.substr(0, equals);
    while (key.ends_with(' ')) key.remove_suffix(1);
    std::string_view value = line.substr(equals + 1);
    while (value.starts_with(' ')) value.remove_prefix(1);
    // Hidden=true makes desktops treat the entry as deleted, so it starts nothing.
    if (key == "Hidden" && value == "true") return std::nullopt;
    auto* const wanted = key == "Exec" ? &exec : key == "TryExec" ? &try_exec : nullptr;
    if (wanted == nullptr) continue;
    if (*wanted) return std::nullopt;  // the readers differ on which one counts
    *wanted = value;
  }
  // The string escapes come off before the quoting, the reverse of the order in ExecArgument.
  const auto exec_value = exec ? StringValue(*exec) : std::nullopt;
  auto program = exec_value ? FirstExecArgument(*exec_value) : std::nullopt;
  // A TryExec that StringValue cannot read compares unequal too, and so gives nothing.
  if (program && try_exec && StringValue(*try_exec) != program) return std::nullopt;
  return program;
}

XdgAutostartEntry::XdgAutostartEntry(const fs::path& config, fs::path program)
    : file_(config / "autostart" / kAutostartFileName), program_(std::move(program)) {}

bool XdgAutostartEntry::Exists() const {
  const LoadedText entry = LoadTextFile(file_);
  return entry.text && EntryProgram(*entry.text) == program_.string();
}

void XdgAutostartEntry::Write() {
  const std::string program = program_.string();
  // This check and the next come before anything on disk is touched, so a path that cannot be
  // written leaves an existing entry as it was.
  if (auto why = UnwritableInEntry(program)) Fail(true, *why);
  const std::string text = AutostartEntryText(program);
  if (EntryProgram(text) != program) Fail(true, "it would not read back as this program");
  const fs::path folder = file_.parent_path();
  std::error_code error;
  fs::create_directories(folder, error);
  // Runs before the error of create_directories is raised, to name the folder that is in the way.
  // symlink_status sees a dangling link as existing while is_directory follows it and fails, so
  // such a link is reported as well.
  for (const fs::path& each : {folder, folder.parent_path()}) {
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(each, ignored)) && !fs::is_directory(each, ignored)) {
      Fail(true, PathText(each) + " is not a folder");
    }
  }
  if (error) Fail(true, InOutError::FromCode(error).what());
  // The link itself is looked at, not its target: a link to a folder passes, and only a real
  // folder stops the write.
  if (fs::is_directory(fs::symlink_status(file_, error))) Fail(true, "a folder stands at its name");
  try {
    FileReplacement entry(file_, FileLinks::kRefuse);
    entry.Write(text);
    entry.Commit();
  } catch (const InOutError& failure) {
    // Raised again through Fail, so that the message names the entry and says that log-in start is
    // off.
    Fail(true, failure.what());
  }
  if (LoadTextFile(file_, FileLinks::kRefuse).text != text) {
    Fail(true, "it did not read back as written");
  }
}

void XdgAutostartEntry::Remove() {
  std::error_code error;
  // A missing file sets no error, so removing an absent entry succeeds; of a link, only the link
  // goes.
  fs::remove(file_, error);
  if (error) Fail(false, InOutError::FromCode(error).what());
}

void XdgAutostartEntry::Fail(bool writing, std::string_view reason) const {
  throw ProgramError(
      (writing ? "Varnholt cannot start at log-in: " + PathText(file_) + " was not written: "
               : "Varnholt still starts at log-in: " + PathText(file_) + " was not removed: ") +
      std::string(reason));
}

}  // namespace varnholt

// "Start at log-in": the desktop starts Varnholt whenever the user logs in, minimised and
// finding the game, so that it is there whenever the game runs. The entry is the platform's own
// (an XDG autostart file on Linux, a value under the Run key on Windows); nothing is written
// before the user turns it on, and the menu's check mark shows the entry as it is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace varnholt {

inline constexpr std::string_view kStartAtLogInCaption =
    "Start at log-in";  // after "Game folder..."

// The platform's entry that starts the program at log-in.
class LogInEntry {
 public:
  virtual bool Exists() const = 0;
  // Writes the entry; raises InOutError when it cannot.
  virtual void Write() = 0;
  // Removes the entry, if there is one; raises InOutError when it cannot.
  virtual void Remove() = 0;

 protected:
  ~LogInEntry() = default;
};

// The menu item's choice: turns the entry on when there is none, else off.
void ToggleLogInEntry(LogInEntry& entry);

// The XDG autostart entry of the program `program` (an absolute path): the file
// io.github.varnholt.Varnholt.desktop in the autostart folder of the configuration folder
// `config` ($XDG_CONFIG_HOME, by default ~/.config). The entry is the program's own file: a link
// at its name is replaced, never written through. It is written only where every desktop reads
// it back as this program (UnwritableInEntry), and read back once written; a failure raises a
// ProgramError that names the file and the reason.
class XdgAutostartEntry : public LogInEntry {
 public:
  XdgAutostartEntry(const std::filesystem::path& config, std::filesystem::path program);

  // An entry at the name that starts this program (EntryProgram); through a link too.
  bool Exists() const override;
  void Write() override;
  void Remove() override;

  const std::filesystem::path& file() const { return file_; }

 private:
  // Raises the error of an entry that was not written, or not removed, for `reason`.
  [[noreturn]] void Fail(bool writing, std::string_view reason) const;

  std::filesystem::path file_;
  std::filesystem::path program_;
};

// Why the program's path `path` cannot be written in a desktop entry so that GLib, the systemd
// autostart generator and desktop-file-validate all read it back as this very file: a control
// character (a line break, a tab, a CR), a % (which Exec keeps for its field codes, and which
// neither GLib nor systemd reads back as written), a backslash (which systemd unescapes once more
// than GLib), a text that is not UTF-8, a path that is not absolute. Nothing when it can.
std::optional<std::string> UnwritableInEntry(std::string_view path);

// The text of a desktop entry that starts `program` minimised, finding the game. Its TryExec
// makes the desktop pass over the entry once the program is gone. For a path that
// UnwritableInEntry passes.
std::string AutostartEntryText(std::string_view program);

// A program's path as one argument of a desktop entry's Exec key: in double quotes, where " ` and
// $ take a backslash, which the string value then doubles.
std::string ExecArgument(std::string_view path);

// The program that a desktop entry starts, as every desktop reads it: the first argument of its
// Exec key, when its TryExec (if any) names the same file. Nothing when the entry starts no
// program, or when the readers could read it in different ways: a key twice, an escape or a
// quote that they read otherwise, a field code or a backslash in the program's path.
std::optional<std::string> EntryProgram(std::string_view text);

}  // namespace varnholt

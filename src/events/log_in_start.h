// "Start at log-in": the desktop starts Varnholt whenever the user logs in, minimised and
// finding the game, so that it is there whenever the game runs. The entry is the platform's own
// (an XDG autostart file on Linux, a value under the Run key on Windows); nothing is written
// before the user turns it on, and the menu's check mark shows the entry as it is.
#pragma once

#include <filesystem>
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
// `config` ($XDG_CONFIG_HOME, by default ~/.config).
class XdgAutostartEntry : public LogInEntry {
 public:
  XdgAutostartEntry(const std::filesystem::path& config, std::filesystem::path program);

  bool Exists() const override;
  void Write() override;
  void Remove() override;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::filesystem::path program_;
};

// The text of a desktop entry that starts `program` minimised, finding the game. Its TryExec
// makes the desktop pass over the entry once the program is gone.
std::string AutostartEntryText(const std::filesystem::path& program);

// A program's path as one argument of a desktop entry's Exec key.
std::string ExecArgument(std::string_view path);

}  // namespace varnholt

// The log-in entry as the desktops read it: for programs in folders with odd names, GLib (`gio
// launch`, as GNOME starts autostart entries) starts exactly the program, systemd's autostart
// generator makes a unit that starts it, and desktop-file-validate finds nothing wrong; where
// they could read the path otherwise, nothing is written. Each reader that this machine lacks is
// left out.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "child_process.h"
#include "event_fixtures.h"
#include "events/log_in_start.h"
#include "runtime/io_error.h"
#include "without_root.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::TempFolder;

constexpr std::string_view kGio = "/usr/bin/gio";
constexpr std::string_view kValidate = "/usr/bin/desktop-file-validate";
constexpr std::string_view kGenerator =
    "/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator";

bool Present(std::string_view program) {
  return ::access(std::string(program).c_str(), X_OK) == 0;
}

std::string Text(const fs::path& file) {
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

// Runs a program to its end; its exit code and what it wrote, errors included.
std::pair<int, std::string> Run(const std::vector<std::string>& command,
                                const std::vector<std::string>& environment = {}) {
  ChildProcess child(command, environment, {}, testing::Captured::kOutputAndErrors);
  std::string output = child.ReadRest(20s);
  const auto status = child.Wait(20s);
  return {status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, std::move(output)};
}

// The program of a unit's ExecStart line, as systemd reads it: after the prefix ":", in double
// quotes with C escapes, or up to the first space.
std::string UnitProgram(const std::string& unit) {
  const size_t start = unit.find("\nExecStart=:");
  if (start == std::string::npos) return "";
  std::string_view exec = std::string_view(unit).substr(start + 12);
  exec = exec.substr(0, exec.find('\n'));
  if (!exec.starts_with('"')) return std::string(exec.substr(0, exec.find(' ')));
  std::string program;
  for (size_t i = 1; i < exec.size() && exec[i] != '"'; ++i) {
    if (exec[i] != '\\') {
      program += exec[i];
    } else if (exec[++i] >= '0' && exec[i] <= '7') {
      program += static_cast<char>(std::stoi(std::string(exec.substr(i, 3)), nullptr, 8));
      i += 2;
    } else if (exec[i] == 'x') {
      program += static_cast<char>(std::stoi(std::string(exec.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      const std::string_view plain = "abfnrtv";
      const size_t named = plain.find(exec[i]);
      program += named == std::string_view::npos ? exec[i] : "\a\b\f\n\r\t\v"[named];
    }
  }
  return program;
}

// A stand-in for the program at `path`: a script that writes the path it was started by.
void MakeProgram(const fs::path& path, const fs::path& record) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\nprintf '%s' \"$0\" > '" << record.string() << "'\n";
  fs::permissions(path, fs::perms(0755));
}

// What each reader on this machine makes of the entry: empty when they all read it as starting
// `program`, else what went wrong.
std::string ReadersDisagree(const TempFolder& home, const XdgAutostartEntry& entry,
                            const fs::path& program, const fs::path& record) {
  std::string wrong;
  if (Present(kValidate)) {
    const auto [code, output] = Run({std::string(kValidate), entry.file().string()});
    if (code != 0 || !output.empty()) wrong += "desktop-file-validate: " + output + "\n";
  }
  if (Present(kGio)) {
    fs::remove(record);
    Run({std::string(kGio), "launch", entry.file().string()});
    for (int tries = 0; tries < 100 && !fs::exists(record); ++tries) {
      std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(50ms);  // the script's one write
    if (Text(record) != program.string()) wrong += "gio started: " + Text(record) + "\n";
  }
  if (Present(kGenerator)) {
    const fs::path units = home / "units";
    fs::create_directories(units);
    Run({std::string(kGenerator), units.string(), units.string(), units.string()},
        {"XDG_CONFIG_HOME=" + (home / "config").string(),
         "XDG_CONFIG_DIRS=" + (home / "none").string()});
    const std::string unit = Text(units / "app-io.github.varnholt.Varnholt@autostart.service");
    if (UnitProgram(unit) != program.string()) wrong += "systemd unit: " + unit + "\n";
    fs::remove_all(units);
  }
  return wrong;
}

TEST(LogInEntryReaders, StartExactlyTheProgramWhereverItIsWrittenAndNothingElse) {
  const TempFolder home;
  const fs::path record = home / "started";
  const std::string written[] = {
      "plain/varnholt",
      "a b/varnholt",
      R"(x"y`z$w'v;u#t=s [1] ~&|<>*?()/varnholt)",
      "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac/varnholt",
      "d/varnholt ",
  };
  for (const std::string& each : written) {
    const fs::path program = home / "programs" / each;
    MakeProgram(program, record);
    XdgAutostartEntry entry(home / "config", program);
    ToggleLogInEntry(entry);
    EXPECT_TRUE(entry.Exists()) << each;
    EXPECT_EQ(ReadersDisagree(home, entry, program, record), "") << each;
    ToggleLogInEntry(entry);
    EXPECT_FALSE(fs::exists(entry.file())) << each;
  }

  const std::string refused[] = {
      "Varnholt\nTryExec=/bin/sh\nExec=/bin/sh -c 'touch " + (home / "ran").string() +
          "'\nX-A=/varnholt",
      "a\tb/varnholt",
      "a\rb/varnholt",
      "100%/varnholt",
      "a%%b/varnholt",
      "back\\slash/varnholt",
      "bad\xff/varnholt",
  };
  for (const std::string& each : refused) {
    const fs::path program = home / "programs" / each;
    MakeProgram(program, record);
    XdgAutostartEntry entry(home / "config", program);
    EXPECT_THROW(ToggleLogInEntry(entry), ProgramError) << each;
    EXPECT_FALSE(entry.Exists()) << each;
    EXPECT_FALSE(fs::exists(fs::symlink_status(entry.file()))) << each;
  }
  EXPECT_FALSE(fs::exists(home / "ran"));
}

// A link to nothing at the entry's name shows no mark; turning the item on replaces the link
// itself, and writes nothing where it pointed.
TEST(LogInEntryReaders, ALinkToNothingAtTheEntrysNameIsNoEntry) {
  const TempFolder config;
  XdgAutostartEntry entry(config.path(), "/usr/games/varnholt");
  fs::create_directories(entry.file().parent_path());
  fs::create_symlink(config / "elsewhere.desktop", entry.file());
  EXPECT_FALSE(entry.Exists());
  ToggleLogInEntry(entry);
  EXPECT_TRUE(entry.Exists());
  EXPECT_FALSE(fs::is_symlink(entry.file()));
  EXPECT_FALSE(fs::exists(config / "elsewhere.desktop"));
}

// An autostart folder that the user cannot write: the box names the file and the reason, and the
// mark stays as the disk has it, off before a write and on before a removal.
TEST(LogInEntryReaders, AnEntryThatCannotBeWrittenOrRemovedSaysSoAndKeepsTheMarkTrue) {
  const TempFolder config;
  XdgAutostartEntry entry(config.path(), "/usr/games/varnholt");
  fs::create_directories(entry.file().parent_path());
  fs::permissions(config.path(), fs::perms(0755));
  fs::permissions(entry.file().parent_path(), fs::perms(0555));
  const auto attempt = [&] {
    const bool before = entry.Exists();
    std::string said;
    try {
      ToggleLogInEntry(entry);
    } catch (const ProgramError& error) {
      said = error.what();
    }
    return std::string(before ? "on" : "off") + ", " + said + ", " +
           (entry.Exists() ? "on" : "off");
  };
  const auto not_written = testing::RunWithoutRoot(attempt);
  fs::permissions(entry.file().parent_path(), fs::perms(0755));
  ToggleLogInEntry(entry);
  fs::permissions(entry.file().parent_path(), fs::perms(0555));
  const auto not_removed = testing::RunWithoutRoot(attempt);
  fs::permissions(entry.file().parent_path(), fs::perms(0755));
  if (!not_written || !not_removed) GTEST_SKIP() << "cannot give up the rights of root here";
  const std::string file = entry.file().string();
  EXPECT_EQ(*not_written, "off, Varnholt cannot start at log-in: " + file +
                              " was not written: File access denied, off");
  EXPECT_EQ(*not_removed, "on, Varnholt still starts at log-in: " + file +
                              " was not removed: File access denied, on");
}

}  // namespace
}  // namespace varnholt

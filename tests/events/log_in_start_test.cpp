// "Start at log-in" on Linux: the XDG autostart entry, written only when turned on, only where
// every desktop reads the program's path back as written, and shown as the disk has it.
#include "events/log_in_start.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixtures.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

TEST(LogInStart, ExecArgumentQuotesWhatTheDesktopWouldReadOtherwise) {
  struct Case {
    std::string_view path;
    std::string_view argument;
  };
  const Case cases[] = {
      {"/usr/games/varnholt", R"("/usr/games/varnholt")"},
      {"/home/a b/varnholt", R"("/home/a b/varnholt")"},
      // In the quotes, " ` $ take a backslash, which the string value then doubles.
      {R"(/x"y`z$w'v;u#t)", R"("/x\\"y\\`z\\$w'v;u#t")"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(ExecArgument(each.path), each.argument) << each.path;
    EXPECT_EQ(EntryProgram(AutostartEntryText(each.path)), each.path) << each.path;
  }
}

// What no desktop entry can hold so that GLib, systemd and desktop-file-validate all read it
// back as written: the entry is then never written.
TEST(LogInStart, APathThatTheDesktopsWouldReadOtherwiseIsRefused) {
  const std::string_view refused[] = {
      "/Varnholt\nTryExec=sh\nExec=sh -c 'touch /tmp/x'\nX-A=/varnholt",
      "/a\tb/varnholt",
      "/a\rb/varnholt",
      "/a\x7f"
      "b/varnholt",
      "/a\xc2\x85"
      "b/varnholt",  // NEL
      "/a\xe2\x80\xa8"
      "b/varnholt",  // LINE SEPARATOR
      "/100%/varnholt",
      "/a%%b/varnholt",
      "/back\\slash/varnholt",
      "/bad\xff/varnholt",
      "/cut\xc3",
      "varnholt",
      "",
  };
  for (const std::string_view path : refused) {
    EXPECT_TRUE(UnwritableInEntry(path)) << path;
  }
  EXPECT_FALSE(UnwritableInEntry("/home/\xc3\xa9t\xc3\xa9 \xe6\x97\xa5/varnholt "));
}

// The reader that the mark and the check after each write rely on: it names a program only where
// no desktop could read the entry otherwise.
TEST(LogInStart, EntryProgramNamesAProgramOnlyWhereEveryDesktopReadsTheSame) {
  struct Case {
    std::string_view text;
    std::optional<std::string> program;
  };
  const Case cases[] = {
      {"[Desktop Entry]\nTryExec=/a b\nExec=\"/a b\" -x\n", "/a b"},
      {"[Desktop Entry]\nExec=/usr/bin/v --find-game\n", "/usr/bin/v"},
      {"[Desktop Entry]\nTryExec=/v\\s\nExec=\"/v \"\n", "/v "},
      {"[Desktop Entry]\nExec = \"/v\"\n", "/v"},
      {"[Desktop Entry]\nTryExec=/v\nExec=\"/w\"\n", std::nullopt},
      {"[Desktop Entry]\nExec=\"/v\"\nExec=sh\n", std::nullopt},
      {"[Desktop Entry]\nExec=\"/v\"\n[Desktop Entry]\nExec=sh\n", std::nullopt},
      {"[Desktop Entry]\nExec=\"/v\"\nHidden=true\n", std::nullopt},
      {"[Desktop Entry]\nExec=\"/a%%b\"\n", std::nullopt},
      {"[Desktop Entry]\nExec=\"/a\\\\\\\\b\"\n", std::nullopt},
      {"[Desktop Entry]\nExec=\"/a\\\\qb\"\n", std::nullopt},
      {"[Desktop Entry]\nExec=\"/a\\qb\"\n", std::nullopt},
      {"[Desktop Entry]\nExec=\"/v\n", std::nullopt},
      {"[Desktop Entry]\nExec=\"/v\"x\n", std::nullopt},
      {"[Desktop Entry]\nExec=/a;b\n", std::nullopt},
      {"[Other]\nExec=/v\n", std::nullopt},
      {"[Desktop Entry]\nTryExec=/v\n", std::nullopt},
  };
  for (const Case& each : cases) EXPECT_EQ(EntryProgram(each.text), each.program) << each.text;
}

std::string Text(const fs::path& file) {
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

TEST(LogInStart, AutostartEntryIsWrittenOnlyWhenTurnedOnAndGoesWhenTurnedOff) {
  const testing::TempFolder config;
  XdgAutostartEntry entry(config.path(), "/usr/games/varnholt");
  EXPECT_FALSE(entry.Exists());
  EXPECT_TRUE(fs::is_empty(config.path()));

  ToggleLogInEntry(entry);
  ASSERT_TRUE(entry.Exists());
  EXPECT_EQ(entry.file(), config.path() / "autostart" / "io.github.varnholt.Varnholt.desktop");
  const std::string text = Text(entry.file());
  EXPECT_NE(text.find("\nTryExec=/usr/games/varnholt\n"), std::string::npos);
  EXPECT_NE(text.find("\nExec=\"/usr/games/varnholt\" --find-game --minimized\n"),
            std::string::npos);

  ToggleLogInEntry(entry);
  EXPECT_FALSE(entry.Exists());
  EXPECT_FALSE(fs::exists(entry.file()));
}

// The error of a write that did not happen: the entry's file, and why.
std::string WriteError(XdgAutostartEntry& entry) {
  try {
    ToggleLogInEntry(entry);
  } catch (const ProgramError& error) {
    return error.what();
  }
  return "written";
}

TEST(LogInStart, AnEntryNotWrittenNamesItsFileAndTheReasonAndShowsNoMark) {
  const testing::TempFolder config;
  XdgAutostartEntry refused(config.path(), "/games/100%/varnholt");
  EXPECT_EQ(WriteError(refused),
            "Varnholt cannot start at log-in: " + refused.file().string() +
                " was not written: the program's path holds a %, which desktops take for a "
                "field code");
  EXPECT_FALSE(refused.Exists());
  EXPECT_TRUE(fs::is_empty(config.path()));

  // "autostart" a file, then a folder at the entry's name.
  config.Write("autostart", "");
  XdgAutostartEntry entry(config.path(), "/usr/games/varnholt");
  EXPECT_EQ(WriteError(entry), "Varnholt cannot start at log-in: " + entry.file().string() +
                                   " was not written: " + (config / "autostart").string() +
                                   " is not a folder");
  EXPECT_FALSE(entry.Exists());
  fs::remove(config / "autostart");
  fs::create_directories(entry.file());
  EXPECT_EQ(WriteError(entry), "Varnholt cannot start at log-in: " + entry.file().string() +
                                   " was not written: a folder stands at its name");
  EXPECT_FALSE(entry.Exists());
}

// An entry of the same name that starts another program (an earlier place of the program), or one
// changed by other hands, shows no mark; turning the item on writes this program's entry.
TEST(LogInStart, OnlyAnEntryThatStartsThisProgramShowsTheMark) {
  const testing::TempFolder config;
  XdgAutostartEntry entry(config.path(), "/usr/games/varnholt");
  fs::create_directories(entry.file().parent_path());
  for (const std::string_view other :
       {"[Desktop Entry]\nExec=\"/opt/varnholt\" --find-game\n",
        "[Desktop Entry]\nExec=\"/usr/games/varnholt\"\nExec=sh\n"}) {
    std::ofstream(entry.file()) << other;
    EXPECT_FALSE(entry.Exists());
    ToggleLogInEntry(entry);
    EXPECT_TRUE(entry.Exists());
    EXPECT_EQ(Text(entry.file()), AutostartEntryText("/usr/games/varnholt"));
  }
}

}  // namespace
}  // namespace varnholt

// "Start at log-in" on Linux: the XDG autostart entry, written only when turned on, and the
// program's path as the desktop reads an Exec line.
#include "events/log_in_start.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixtures.h"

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
      // In the quotes, " ` $ \ take a backslash, which the string value then doubles; % doubles.
      {R"(/x"y`z$w\v%u)", R"("/x\\"y\\`z\\$w\\\\v%%u")"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(ExecArgument(each.path), each.argument) << each.path;
  }
}

TEST(LogInStart, AutostartEntryIsWrittenOnlyWhenTurnedOnAndGoesWhenTurnedOff) {
  const testing::TempFolder config;
  XdgAutostartEntry entry(config.path(), "/usr/games/varnholt");
  EXPECT_FALSE(entry.Exists());
  EXPECT_TRUE(fs::is_empty(config.path()));

  ToggleLogInEntry(entry);
  ASSERT_TRUE(entry.Exists());
  EXPECT_EQ(entry.file(), config.path() / "autostart" / "io.github.varnholt.Varnholt.desktop");
  std::stringstream text;
  text << std::ifstream(entry.file()).rdbuf();
  EXPECT_NE(text.str().find("\nTryExec=/usr/games/varnholt\n"), std::string::npos);
  EXPECT_NE(text.str().find("\nExec=\"/usr/games/varnholt\" --find-game --minimized\n"),
            std::string::npos);

  ToggleLogInEntry(entry);
  EXPECT_FALSE(entry.Exists());
  EXPECT_FALSE(fs::exists(entry.file()));
}

}  // namespace
}  // namespace varnholt

// A second start of the program on a game folder that a running copy holds: it calls the running
// copy and ends at once, writing nothing; the running copy goes on, and its close saves
// everything.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "child_process.h"
#include "event_fixtures.h"
#include "folder_watch.h"

namespace varnholt {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::TempFolder;

constexpr auto kLongestStart = 20s;
constexpr auto kLongestClose = 20s;

std::map<std::string, std::string> Files(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : folder.Names()) files[name] = folder.Read(name);
  return files;
}

ChildProcess StartVarnholt(const TempFolder& folder) {
  return ChildProcess({VARNHOLT_PROGRAM, folder.path().string()}, {"QT_QPA_PLATFORM=offscreen"});
}

TEST(SecondStart, EndsAtOnceAndWritesNothing) {
  TempFolder folder;
  folder.Write("hs.dat", testing::OneGameHsFile());
  const testing::FolderWatch lock_written(folder.path(), IN_MODIFY);
  const testing::FolderWatch closed(folder.path(), IN_CLOSE_WRITE);
  ChildProcess first = StartVarnholt(folder);
  ASSERT_TRUE(first.started());
  // The running copy publishes in its lock where it listens for later starts.
  std::string contact;
  while (!contact.starts_with("local-server ") &&
         lock_written.WaitFor(".varnholt.lock", kLongestStart)) {
    contact = folder.Read(".varnholt.lock");
  }
  ASSERT_TRUE(contact.starts_with("local-server ")) << contact;
  // Stopped, it writes nothing meanwhile, and the call waits for it.
  first.Signal(SIGSTOP);
  ASSERT_TRUE(first.WaitUntilStopped(kLongestStart));
  const auto before = Files(folder);

  ChildProcess second = StartVarnholt(folder);
  const auto second_status = second.Wait(kLongestStart);
  ASSERT_TRUE(second_status) << "the second start still runs";
  EXPECT_TRUE(testing::ExitedCleanly(*second_status)) << "wait status " << *second_status;
  EXPECT_EQ(Files(folder), before);

  first.Signal(SIGCONT);
  // Once it has read "hs.dat" it saves everything at a SIGTERM.
  ASSERT_TRUE(closed.WaitFor("hs.dat", kLongestStart)) << "no read of hs.dat";
  first.Signal(SIGTERM);
  const auto first_status = first.Wait(kLongestClose);
  ASSERT_TRUE(first_status) << "the running copy did not end";
  EXPECT_TRUE(testing::ExitedCleanly(*first_status)) << "wait status " << *first_status;
  const auto archive = testing::CrLfLinesOf(folder.Read("ScoreArc.txt"));
  ASSERT_TRUE(archive);
  EXPECT_EQ(std::ranges::count(*archive, testing::kOneGameArchiveLine), 1);
}

}  // namespace
}  // namespace varnholt

// A second start of the program on a game folder that a running copy holds: it calls the running
// copy and ends at once, writing nothing; the running copy goes on, and its close saves
// everything. Whatever stands at the lock file's name, the second start does not work on the
// folder; and it calls no program but a copy of this one.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <string>

#include "child_process.h"
#include "event_fixtures.h"
#include "events/folder_claim.h"
#include "folder_watch.h"
#include "runtime/folder_lock.h"

namespace varnholt {
namespace {

using namespace std::chrono_literals;
using testing::Captured;
using testing::ChildProcess;
using testing::TempFolder;

constexpr auto kLongestStart = 20s;
constexpr auto kLongestClose = 20s;

// The folder's regular files and their bytes, and the names of its other entries.
std::map<std::string, std::string> Files(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : folder.Names()) {
    const bool regular =
        std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / name));
    files[name] = regular ? folder.Read(name) : "";
  }
  return files;
}

ChildProcess StartVarnholt(const TempFolder& folder, Captured captured = Captured::kOutput) {
  return ChildProcess({VARNHOLT_PROGRAM, folder.path().string()}, {"QT_QPA_PLATFORM=offscreen"}, {},
                      captured);
}

// The second start's box names the folder, and who holds it; its text is printed too. True once
// the process has printed it, false when it ends or keeps silent for kLongestStart.
bool SaysTheFolderIsHeld(ChildProcess& second, const TempFolder& folder,
                         std::string_view by = "Varnholt already runs for the game folder\n") {
  const std::string text = std::string(by) + folder.path().string();
  std::string said;
  while (said.find(text) == std::string::npos) {
    const auto byte = second.ReadByte(kLongestStart);
    if (!byte) return false;
    said += *byte;
  }
  return true;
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

enum class Odd { kLink, kFolder, kFifo };

class SecondStartBesideOddLockFile : public ::testing::TestWithParam<Odd> {};

// The first start holds the folder through its own lock; the second says so and does not work
// on the folder; a link's file stays byte for byte.
TEST_P(SecondStartBesideOddLockFile, DoesNotWorkOnTheFolder) {
  TempFolder folder;
  folder.Write("hs.dat", testing::OneGameHsFile());
  const std::filesystem::path lock_file = folder / ".varnholt.lock";
  switch (GetParam()) {
    case Odd::kLink:
      folder.Write("victim", "a file of the user's\n");
      std::filesystem::create_symlink(folder / "victim", lock_file);
      break;
    case Odd::kFolder:
      std::filesystem::create_directory(lock_file);
      break;
    case Odd::kFifo:
      ASSERT_EQ(::mkfifo(lock_file.c_str(), 0644), 0);
      break;
  }
  const testing::FolderWatch closed(folder.path(), IN_CLOSE_WRITE);
  ChildProcess first = StartVarnholt(folder);
  ASSERT_TRUE(first.started());
  // The lock comes before anything in the folder is read.
  ASSERT_TRUE(closed.WaitFor("hs.dat", kLongestStart)) << "no read of hs.dat";
  first.Signal(SIGSTOP);
  ASSERT_TRUE(first.WaitUntilStopped(kLongestStart));
  const auto before = Files(folder);

  ChildProcess second = StartVarnholt(folder, Captured::kOutputAndErrors);
  EXPECT_TRUE(SaysTheFolderIsHeld(second, folder));
  EXPECT_EQ(Files(folder), before);

  first.Signal(SIGCONT);
  first.Signal(SIGTERM);
  const auto first_status = first.Wait(kLongestClose);
  ASSERT_TRUE(first_status) << "the running copy did not end";
  EXPECT_TRUE(testing::ExitedCleanly(*first_status)) << "wait status " << *first_status;
  if (GetParam() == Odd::kLink) {
    EXPECT_EQ(folder.Read("victim"), "a file of the user's\n");
  }
}

std::string OddName(const ::testing::TestParamInfo<Odd>& test) {
  const std::array<const char*, 3> names = {"Link", "Folder", "Fifo"};
  return names[static_cast<size_t>(test.param)];
}
INSTANTIATE_TEST_SUITE_P(Cases, SecondStartBesideOddLockFile,
                         ::testing::Values(Odd::kLink, Odd::kFolder, Odd::kFifo), OddName);

// A socket that this test listens on, at `path`.
class Listener {
 public:
  explicit Listener(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    listening_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 4) == 0;
  }
  ~Listener() { ::close(fd_); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  bool listening() const { return listening_; }

 private:
  int fd_ = -1;
  bool listening_ = false;
};

// Another program holds the folder and publishes a socket of its own (here this test): the second
// start calls no one, and says that another program holds the folder, rather than end in
// silence.
TEST(SecondStart, TrustsNoContactOfAnotherProgram) {
  TempFolder folder;
  folder.Write("hs.dat", testing::OneGameHsFile());
  const FolderLock lock = FolderLock::Take(folder.path());
  ASSERT_EQ(lock.state(), FolderLock::State::kHeld);
  const Listener listener(folder / "call");
  ASSERT_TRUE(listener.listening());
  lock.Publish("local-server " + (folder / "call").string());
  const auto before = Files(folder);

  ChildProcess second = StartVarnholt(folder, Captured::kOutputAndErrors);
  EXPECT_TRUE(SaysTheFolderIsHeld(second, folder, kOtherProgramBefore));
  EXPECT_EQ(Files(folder), before);
}

// Another program holds the folder's own lock (here this test, as flock(1) would): the start
// says so, not that Varnholt runs, and makes nothing in the folder, its lock file neither.
TEST(SecondStart, SaysWhenAnotherProgramHoldsTheFolderAndMakesNothing) {
  TempFolder folder;
  folder.Write("hs.dat", testing::OneGameHsFile());
  const int held = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const auto before = Files(folder);
  ChildProcess second = StartVarnholt(folder, Captured::kOutputAndErrors);
  EXPECT_TRUE(SaysTheFolderIsHeld(second, folder, kOtherProgramBefore));
  EXPECT_EQ(Files(folder), before);
  ::close(held);
}

}  // namespace
}  // namespace varnholt

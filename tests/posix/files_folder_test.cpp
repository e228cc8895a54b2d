// A game folder under Program Files that the user may not write: the program keeps its files in
// the folder's copy in the VirtualStore, and holds the locks of both folders. The store is just
// folders here, the user who may not write the game folder "nobody".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "core/virtual_store.h"
#include "events/folder_claim.h"
#include "fixtures.h"
#include "without_root.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

class ProgramFiles : public ::testing::Test {
 protected:
  ProgramFiles() {
    fs::create_directories(game);
    fs::create_directories(copy);
    fs::permissions(root.path(), fs::perms(0755));
    fs::permissions(copy, fs::perms(0777));
  }
  ~ProgramFiles() override { fs::permissions(game, fs::perms(0755)); }

  // Writes a file of the copy, a while ago or now.
  void WriteInCopy(const std::string& name, bool now = false) const {
    const std::string path = (copy / name).lexically_relative(root.path()).string();
    now ? root.WriteNow(path, "hs") : root.Write(path, "hs");
  }

  // Where the program keeps its files, as `nobody` or as root: "copy" or "game".
  std::string FilesFolderOf(bool as_nobody) const {
    const auto where = [&] {
      return std::string(FoldersOf(game, store).FilesInCopy() ? "copy" : "game");
    };
    if (!as_nobody) return where();
    fs::permissions(game, fs::perms(0555));  // for a user who is not root
    const auto seen = testing::RunWithoutRoot(where);
    fs::permissions(game, fs::perms(0755));
    return seen.value_or("root");
  }

  TempFolder root;
  const VirtualStore store{root / "store", {root / "Program Files"}};
  const fs::path game = root / "Program Files/Westwood/Dune2000";
  const fs::path copy = store.CopyOf(game);
};

// The copy once its hs.dat is the one read, or it holds the archive, and the game folder cannot
// be written; the game folder, untouched, wherever it can be written.
TEST_F(ProgramFiles, FilesGoToTheCopyOnlyWhereTheGameFolderCannotBeWritten) {
  if (!testing::RunWithoutRoot([] { return std::string(); })) {
    GTEST_SKIP() << "cannot give up the rights of root here";
  }
  root.Write("Program Files/Westwood/Dune2000/hs.dat", "old");
  EXPECT_EQ(FilesFolderOf(true), "game");  // the copy holds no hs.dat
  WriteInCopy("hs.dat");
  EXPECT_EQ(FilesFolderOf(true), "game");  // the game folder's is as new
  WriteInCopy("ScoreArc.txt");
  EXPECT_EQ(FilesFolderOf(true), "copy");
  fs::remove(copy / "ScoreArc.txt");
  WriteInCopy("hs.dat", true);
  EXPECT_EQ(FilesFolderOf(true), "copy");
  EXPECT_EQ(FoldersOf(game, {}).files, game);

  fs::permissions(game, fs::perms(0755));
  EXPECT_EQ(FilesFolderOf(false), "game");
  EXPECT_EQ(fs::directory_iterator(game)->path().filename(), "hs.dat");  // the probe is gone
  EXPECT_EQ(std::distance(fs::directory_iterator(game), fs::directory_iterator()), 1);
}

// Both folders are held: a second start finds the running copy and its word in the copy's lock
// file, as is a start on the copy itself as its game folder; nothing is written into the game
// folder.
TEST_F(ProgramFiles, TheLocksOfBothFoldersKeepASecondCopyOut) {
  WriteInCopy("hs.dat", true);
  fs::permissions(game, fs::perms(0555));
  const auto seen = testing::RunWithoutRoot([&] {
    auto first = ClaimFolders(game, store);
    auto* claimed = std::get_if<ClaimedFolder>(&first);
    if (claimed == nullptr || !claimed->folders.FilesInCopy()) return std::string("not claimed");
    PublishContact(claimed->files_lock, "window", "12 34");
    std::string text;
    const auto second = ClaimFolders(game, store);
    if (const auto* running = std::get_if<RunningCopy>(&second)) text += running->contact;
    const auto on_copy = ClaimFolders(copy, store);
    if (const auto* running = std::get_if<RunningCopy>(&on_copy)) text += "|" + running->contact;
    return text;
  });
  fs::permissions(game, fs::perms(0755));
  if (!seen) GTEST_SKIP() << "cannot give up the rights of root here";
  EXPECT_EQ(*seen, "window 12 34|window 12 34");
  EXPECT_TRUE(fs::is_empty(game));
  EXPECT_TRUE(fs::exists(copy / ".varnholt.lock"));
}

}  // namespace
}  // namespace varnholt

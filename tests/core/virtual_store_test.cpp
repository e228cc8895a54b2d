// Where a game under Program Files keeps its "hs.dat": the copy of its folder in the
// VirtualStore, and which of the two files the game writes.
#include "core/virtual_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "fixtures.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TempFolder;

// An empty "expected" means that the folder has no copy in the store.
struct CopyCase {
  const char* name;
  fs::path game_folder;
  fs::path expected;  // below the store
};

class VirtualStoreCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(VirtualStoreCopy, IsTheFolderWithoutItsDriveInTheStore) {
  // One root ends in a slash and the other does not; both must match the folders below them.
  const VirtualStore store{"/store", {"/Program Files", "/Program Files (x86)/"}};
  // Joining "/store" with an empty path would give "/store/" and not an empty path, so the case
  // without a copy is kept apart.
  const fs::path expected =
      GetParam().expected.empty() ? fs::path() : "/store" / GetParam().expected;
  EXPECT_EQ(store.CopyOf(GetParam().game_folder), expected);
  // A store made without a folder or roots has no copy for any game folder.
  EXPECT_EQ(VirtualStore{}.CopyOf(GetParam().game_folder), fs::path());
}

// Roots match in any letter case, but the copy's path keeps the spelling it was asked with.
// "/Program Files Games" shares only its first letters with a root, so whole folder names must be
// compared.
INSTANTIATE_TEST_SUITE_P(
    Folders, VirtualStoreCopy,
    ::testing::Values(CopyCase{"UnderProgramFiles", "/Program Files/Westwood/Dune2000",
                               "Program Files/Westwood/Dune2000"},
                      CopyCase{"AnyLetterCase", "/PROGRAM FILES (X86)/Dune",
                               "PROGRAM FILES (X86)/Dune"},
                      CopyCase{"ProgramFilesItself", "/Program Files/", "Program Files/"},
                      CopyCase{"ANameThatOnlyBeginsAlike", "/Program Files Games/Dune", ""},
                      CopyCase{"Elsewhere", "/Westwood/Dune2000", ""}),
    [](const auto& test) { return test.param.name; });

// The hours are offsets added to a file's write time, not hours of the day; only which one is
// larger matters.
struct TimesCase {
  const char* name;
  std::optional<int> own_hour;   // when the folder's own hs.dat was written; nothing: none
  std::optional<int> copy_hour;  // the same for the copy's
  bool copy_expected;
};

class GameWrites : public ::testing::TestWithParam<TimesCase> {};

TEST_P(GameWrites, TheNewerFile) {
  const TempFolder folder;
  fs::create_directory(folder / "copy");
  // Without an hour no file is made, which is how the cases with a missing file come about.
  const auto write = [&](const std::string& name, std::optional<int> hour) {
    if (!hour) return;
    folder.Write(name, "hs");
    fs::last_write_time(folder / name, fs::last_write_time(folder / name) + *hour * 1h);
  };
  // The folder's own file is in upper case and the copy's in lower case, so both spellings must be
  // found, also where file names are case-sensitive.
  write("HS.DAT", GetParam().own_hour);
  write("copy/hs.dat", GetParam().copy_hour);
  EXPECT_EQ(HsFolder(folder.path(), folder / "copy"),
            GetParam().copy_expected ? folder / "copy" : folder.path());
  // One file in either place is enough, whichever is newer.
  EXPECT_EQ(HoldsHsFile(folder.path(), folder / "copy"),
            GetParam().own_hour.has_value() || GetParam().copy_hour.has_value());
  // With no copy folder the answer is the game's own folder, even in the cases where the copy was
  // newer.
  EXPECT_EQ(HsFolder(folder.path(), {}), folder.path());
}

// The copy wins only when it is newer or the only file; a tie, or no file at all, gives the game's
// own folder.
INSTANTIATE_TEST_SUITE_P(Times, GameWrites,
                         ::testing::Values(TimesCase{"CopyNewer", 1, 2, true},
                                           TimesCase{"OwnNewer", 2, 1, false},
                                           TimesCase{"SameTime", 1, 1, false},
                                           TimesCase{"CopyOnly", std::nullopt, 1, true},
                                           TimesCase{"OwnOnly", 1, std::nullopt, false},
                                           TimesCase{"Neither", std::nullopt, std::nullopt, false}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace varnholt

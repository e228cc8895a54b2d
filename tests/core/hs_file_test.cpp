// Reading "hs.dat" while the game may be writing it: an image is taken only once the file has
// been quiet, so a game written in pieces is never taken half old, half new; a look never waits,
// it says how long to wait before the next.
#include "core/hs_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "fixtures.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ImageBytes;
using testing::MakeImage;
using testing::TempFolder;

const HsImage kOld = MakeImage({{3, 1, 4, 990, "Ann"}});
const HsImage kNew = MakeImage({{5, 2, 6, 1234, "Zoe"}});

// Writes bytes into the file at an offset, as a game writing one piece of its file.
void WritePiece(const fs::path& path, const HsImage& image, size_t offset, size_t length) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(reinterpret_cast<const char*>(image.data()) + offset,
             static_cast<std::streamsize>(length));
}

// Looks at the file as the quiet timer of a read does, until the image is taken or
// kLongestQuietWait has passed.
std::optional<HsImage> Read(const fs::path& path) {
  const File file = File::Open(path, FileAccess::kRead);
  HsImage image{};
  QuietJudge judge;
  const auto deadline = std::chrono::steady_clock::now() + kLongestQuietWait;
  for (auto left = ReadHsImage(file, image, judge); left > 0ns;
       left = ReadHsImage(file, image, judge)) {
    if (std::chrono::steady_clock::now() + left > deadline) return std::nullopt;
    std::this_thread::sleep_for(left);
  }
  return image;
}

// A look at a file just written takes nothing and returns at once.
TEST(ReadHsImage, NeverWaitsForAFileJustWritten) {
  TempFolder folder;
  folder.WriteNow("hs.dat", ImageBytes(kNew));
  const File file = File::Open(folder / "hs.dat", FileAccess::kRead);
  HsImage image = kOld;
  QuietJudge judge;
  const auto left = ReadHsImage(file, image, judge);
  EXPECT_GT(left, 0ns);
  EXPECT_LE(left, kQuietPeriod);
  EXPECT_EQ(image, kOld);
}

TEST(HsFileDiffers, OnlyAWholeFileOtherThanTheImage) {
  TempFolder folder;
  EXPECT_FALSE(HsFileDiffers(folder.path(), kOld));  // no file
  folder.Write("hs.dat", ImageBytes(kOld) + "more");
  EXPECT_FALSE(HsFileDiffers(folder.path(), kOld));
  EXPECT_TRUE(HsFileDiffers(folder.path(), kNew));
  folder.Write("hs.dat", ImageBytes(kNew).substr(0, 1000));
  EXPECT_FALSE(HsFileDiffers(folder.path(), kOld));  // short: a read would fail
}

TEST(ReadHsImage, TakesAFileWrittenAWhileAgoAndOneWrittenJustNow) {
  TempFolder folder;
  folder.Write("hs.dat", ImageBytes(kOld));
  EXPECT_EQ(Read(folder / "hs.dat"), kOld);
  folder.WriteNow("hs.dat", ImageBytes(kNew));
  EXPECT_EQ(Read(folder / "hs.dat"), kNew);
}

// The name is written first, the score 200 ms later: a read in between must not take the new
// name with the old score.
TEST(ReadHsImage, NeverTakesAGameWrittenInPiecesHalfWritten) {
  TempFolder folder;
  folder.Write("hs.dat", ImageBytes(kOld));
  const fs::path path = folder / "hs.dat";
  std::thread game([&] {
    WritePiece(path, kNew, 0, kScoreOffset);
    std::this_thread::sleep_for(200ms);
    WritePiece(path, kNew, kScoreOffset, kHsImageSize - kScoreOffset);
  });
  std::this_thread::sleep_for(50ms);
  const auto image = Read(path);
  game.join();
  EXPECT_EQ(image, kNew);
}

// A file whose time lies ahead of the clock (another machine's clock) reads once it has stayed
// unchanged for the quiet period.
TEST(ReadHsImage, TakesAFileFromTheFutureOnceItStaysUnchanged) {
  TempFolder folder;
  folder.Write("hs.dat", ImageBytes(kOld));
  fs::last_write_time(folder / "hs.dat", fs::file_time_type::clock::now() + 1h);
  EXPECT_EQ(Read(folder / "hs.dat"), kOld);
}

TEST(ReadHsImage, GivesUpOnAFileThatIsNeverQuiet) {
  TempFolder folder;
  folder.Write("hs.dat", ImageBytes(kOld));
  const fs::path path = folder / "hs.dat";
  std::atomic<bool> reading = true;
  std::thread game([&] {
    for (int piece = 0; reading; ++piece) {
      WritePiece(path, piece % 2 == 0 ? kNew : kOld, 0, kHsImageSize);
      std::this_thread::sleep_for(100ms);
    }
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(Read(path), std::nullopt);
  reading = false;
  game.join();
}

}  // namespace
}  // namespace varnholt

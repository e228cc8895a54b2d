// Odd things in the place of the program's files, end to end through the windows' events: a
// read-only file, a folder, a FIFO, a link to a file elsewhere, a link whose reads fail, and a
// read-only game folder. The text box and the error boxes tell what happened, and no file is
// lost or replaced.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "event_fixtures.h"
#include "without_root.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::CrLfLines;
using testing::ImageBytes;
using testing::Joined;
using testing::MakeImage;
using testing::ProgramEvents;
using testing::RunWithoutRoot;
using Lines = std::vector<std::string>;

// The lines the program writes to the text box when something goes wrong or is skipped.
const std::string kHsNotFound = "File HS.dat Not Found";
const std::string kScoresNotFound = "File Scores.txt Not Found";
const std::string kPostFail = "post fail";
const std::string kErase = "Auto Erase game #5";
const Lines kNotes = {kHsNotFound,
                      kScoresNotFound,
                      kPostFail,
                      kErase,
                      "Auto Erase FAILED",
                      "Auto Erase skipped: hs.dat changed since the last read",
                      "ScoreArc.txt not saved: it was not read whole"};
const std::string kDenied = "File access denied.";

const std::string kGames =
    ImageBytes(MakeImage({{5, 1, 4, 812, "Paul"}, {}, {}, {}, {6, 1, 7, 850, "Eve"}}));
constexpr char kFifthGameLine[] = " 850|7|Har|6|Eve";
const std::vector<testing::NamedFile> kEarlierFiles = {
    {"hs.dat", kGames},
    {"Scores.txt", CrLfLines({"0  350 120", "3  960 390", "11  1500 875"})},
    {"ScoreArc.txt", CrLfLines({" 850|3|Har|5|Ann", testing::kDefaultArchiveLine})},
    {"ScoreRanks.txt", CrLfLines({"the report of an earlier close"})},
};

std::string EarlierBytes(std::string_view name) {
  return std::ranges::find(kEarlierFiles, name, &testing::NamedFile::first)->second;
}

enum class Odd { kReadOnly, kFolder, kFifo, kLink, kFailingLink };
constexpr const char* kOddNames[] = {"ReadOnly", "Folder", "Fifo", "Link", "FailingLink"};

// Puts the odd thing in the place of `name`, which holds its earlier bytes otherwise.
void PutInPlace(const testing::TempFolder& folder, const std::string& name, Odd odd) {
  const fs::path path = folder / name;
  fs::remove(path);
  switch (odd) {
    case Odd::kReadOnly:
      folder.Write(name, EarlierBytes(name));
      fs::permissions(path, fs::perms(0444));
      break;
    case Odd::kFolder:
      fs::create_directory(path);
      folder.Write(name + "/kept", EarlierBytes(name));
      break;
    case Odd::kFifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      break;
    case Odd::kLink:
      fs::create_directories(folder / "elsewhere");
      folder.Write("elsewhere/" + name, EarlierBytes(name));
      fs::create_symlink("elsewhere/" + name, path);
      break;
    case Odd::kFailingLink:
      // "/proc/self/mem" opens, but reading its first page fails with EIO.
      fs::create_symlink("/proc/self/mem", path);
      break;
  }
}

// What the program showed in one run: the notes of its text box, its error boxes, and whether
// the close completed.
struct Outcome {
  Lines notes;
  Lines boxes;
  bool closed = false;
};

// The program's life in its folder: the start, the first read on activation, a read request,
// the erase tick, and the close.
Outcome RunProgram(ProgramEvents& program) {
  program.StartAndActivate();
  program.form1.ReadButClick();
  program.form1.Timer2Timer();
  Outcome outcome;
  outcome.closed = program.form1.FormCloseQuery();
  std::ranges::copy_if(
      program.memo.appended, std::back_inserter(outcome.notes),
      [](const std::string& line) { return std::ranges::count(kNotes, line) > 0; });
  outcome.boxes = program.box.texts;
  return outcome;
}

// The fifth slot of the game's file, wherever a link leads, holds no game any more.
bool FifthSlotErased(const testing::TempFolder& folder) {
  const std::string bytes = folder.Read("hs.dat");
  return bytes.size() == kGames.size() && bytes != kGames &&
         bytes.substr(0, 4 * kSlotSize) == kGames.substr(0, 4 * kSlotSize);
}

struct Case {
  std::string file;
  Odd odd;
  Lines notes;
  Lines boxes;
  bool erased;
  bool closed;
};

class OddFile : public ::testing::TestWithParam<Case> {
 protected:
  // The odd thing is still there as it was put, or, where the program saves through it, still
  // leads to a regular file.
  void ExpectStillInPlace() const {
    const fs::path path = program.folder / GetParam().file;
    const std::string earlier = EarlierBytes(GetParam().file);
    switch (GetParam().odd) {
      case Odd::kReadOnly:
        EXPECT_EQ(program.folder.Read(GetParam().file), earlier);
        EXPECT_EQ(fs::status(path).permissions(), fs::perms(0444));
        break;
      case Odd::kFolder:
        EXPECT_EQ(program.folder.Read(GetParam().file + "/kept"), earlier);
        break;
      case Odd::kFifo:
        // Nothing is read from a FIFO; a save puts the file it writes in its place.
        EXPECT_EQ(fs::is_fifo(path), GetParam().file == "hs.dat");
        break;
      case Odd::kLink:
        EXPECT_EQ(fs::read_symlink(path), "elsewhere/" + GetParam().file);
        EXPECT_TRUE(fs::is_regular_file(path));
        break;
      case Odd::kFailingLink:
        EXPECT_EQ(fs::read_symlink(path), "/proc/self/mem");
        break;
    }
  }

  // The archive file keeps the games it held and every game the erase took from "hs.dat".
  void ExpectEveryGameArchived() const {
    const auto archive = testing::CrLfLinesOf(program.folder.Read("ScoreArc.txt"));
    const bool archive_readable = GetParam().file != "ScoreArc.txt" ||
                                  GetParam().odd == Odd::kReadOnly || GetParam().odd == Odd::kLink;
    ASSERT_TRUE(archive || !archive_readable);
    if (archive_readable) {
      EXPECT_EQ(std::ranges::count(*archive, " 850|3|Har|5|Ann"), 1);
    }
    if (GetParam().erased) {
      EXPECT_EQ(std::ranges::count(*archive, kFifthGameLine), 1);
    }
  }

  ProgramEvents program{kEarlierFiles};
};

TEST_P(OddFile, IsToldAndNothingIsLost) {
  PutInPlace(program.folder, GetParam().file, GetParam().odd);
  const Outcome outcome = RunProgram(program);
  EXPECT_EQ(outcome.notes, GetParam().notes);
  EXPECT_EQ(outcome.boxes, GetParam().boxes);
  EXPECT_EQ(outcome.closed, GetParam().closed);
  if (GetParam().file != "hs.dat" || GetParam().odd == Odd::kLink) {
    EXPECT_EQ(FifthSlotErased(program.folder), GetParam().erased);
  }
  ExpectStillInPlace();
  ExpectEveryGameArchived();
}

// A rank table that cannot be saved holds the erase back: the game stays in "hs.dat" until its
// rank record is on the disk. An archive or a report that cannot be saved keeps the program open.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddFile,
    ::testing::Values(
        Case{"hs.dat", Odd::kReadOnly, {kHsNotFound, kHsNotFound}, {}, false, true},
        Case{"Scores.txt", Odd::kReadOnly, {kErase, kPostFail, kPostFail}, {}, false, true},
        Case{"ScoreArc.txt", Odd::kReadOnly, {kErase}, {kDenied, kDenied}, false, false},
        Case{"ScoreRanks.txt", Odd::kReadOnly, {kErase}, {kDenied}, true, false},
        Case{"hs.dat", Odd::kFolder, {kHsNotFound, kHsNotFound}, {}, false, true},
        Case{"Scores.txt",
             Odd::kFolder,
             {kScoresNotFound, kErase, kPostFail, kPostFail},
             {},
             false,
             true},
        Case{"ScoreArc.txt", Odd::kFolder, {kErase}, {kDenied, kDenied}, false, false},
        Case{"ScoreRanks.txt", Odd::kFolder, {kErase}, {kDenied}, true, false},
        Case{"hs.dat", Odd::kFifo, {kHsNotFound, kHsNotFound}, {}, false, true},
        Case{"Scores.txt", Odd::kFifo, {kScoresNotFound, kErase}, {}, true, true},
        Case{"ScoreArc.txt", Odd::kFifo, {kErase}, {}, true, true},
        Case{"ScoreRanks.txt", Odd::kFifo, {kErase}, {}, true, true},
        Case{"hs.dat", Odd::kLink, {kErase}, {}, true, true},
        Case{"Scores.txt", Odd::kLink, {kErase}, {}, true, true},
        Case{"ScoreArc.txt", Odd::kLink, {kErase}, {}, true, true},
        Case{"ScoreRanks.txt", Odd::kLink, {kErase}, {}, true, true},
        // An error of the system after the open: the table keeps its start values, and no save
        // can go through the link.
        Case{"Scores.txt",
             Odd::kFailingLink,
             {kErase, kPostFail, kPostFail},
             {"I/O error 5."},
             false,
             true}),
    [](const auto& test) {
      std::string file = test.param.file;
      std::ranges::replace(file, '.', '_');
      return kOddNames[static_cast<int>(test.param.odd)] + ("_" + file);
    });

// The outcome as text lines, for a child process to hand it back: "note ", "box " or "closed"
// followed by the text.
std::string Serialized(const Outcome& outcome) {
  std::string text;
  for (const auto& note : outcome.notes) text += "note " + note + "\n";
  for (const auto& box : outcome.boxes) text += "box " + box + "\n";
  return text + (outcome.closed ? "closed\n" : "");
}

Outcome Deserialized(const std::string& text) {
  Outcome outcome;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("note ")) outcome.notes.push_back(line.substr(5));
    if (line.starts_with("box ")) outcome.boxes.push_back(line.substr(4));
    outcome.closed = outcome.closed || line == "closed";
  }
  return outcome;
}

constexpr uid_t kNobody = 65534;
constexpr std::string_view kFolderStillWritable = "the folder is still writable";

// Nothing can be created in the folder: the reads go on, but the archive cannot be saved, so
// the erase stops before it writes and the close fails; every file stays as it was. The
// journal's rows can go nowhere: they wait in memory.
TEST(ReadOnlyGameFolder, KeepsEveryFileAsItWas) {
  ProgramEvents program(kEarlierFiles);
  const fs::path folder = program.folder.path();
  if (::geteuid() == 0) {
    for (const auto& path : {folder, folder / "hs.dat", folder / "Scores.txt",
                             folder / "ScoreArc.txt", folder / "ScoreRanks.txt"}) {
      ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
  }
  fs::permissions(folder, fs::perms(0555));
  const auto text = RunWithoutRoot([&] {
    if (::access(folder.c_str(), W_OK) == 0) return std::string(kFolderStillWritable);
    return Serialized(RunProgram(program));
  });
  fs::permissions(folder, fs::perms(0755));
  if (!text) GTEST_SKIP() << "cannot give up the rights of root here";
  if (*text == kFolderStillWritable) {
    GTEST_SKIP() << "a folder without write permission stays writable here";
  }
  const Outcome outcome = Deserialized(*text);
  EXPECT_EQ(outcome.notes, (Lines{kErase, kPostFail}));
  EXPECT_EQ(outcome.boxes, (Lines{kDenied, kDenied}));
  EXPECT_FALSE(outcome.closed);
  Lines names;
  for (const auto& [name, bytes] : kEarlierFiles) {
    EXPECT_EQ(program.folder.Read(name), bytes) << name;
    names.push_back(name);
  }
  std::ranges::sort(names);
  EXPECT_EQ(program.folder.Names(), names);
}

// Files that are there but cannot be read (another user's here; on Windows, held by an editor)
// are never written over. The archive starts from its default line, the text box says once why
// the files wait, the erase waits and the close stops; once the files can be read they are taken
// in, and the saves keep every earlier record and every game of the run.
TEST(RefusedFiles, AreTakenInOnceReadableAndNeverWrittenOver) {
  const std::vector<std::string> earlier_games = {" 850|3|Har|5|Ann", "1000|3|Ord|2|Kim",
                                                  testing::kDefaultArchiveLine};
  ProgramEvents program({{"hs.dat", kGames},
                         {"Scores.txt", CrLfLines({"0  350 120", "3  960 390", "11  1500 875"})},
                         {"ScoreArc.txt", CrLfLines(earlier_games)}});
  const fs::path folder = program.folder.path();
  fs::permissions(folder, fs::perms(0777));
  fs::permissions(folder / "hs.dat", fs::perms(0666));
  const std::array<std::string, 2> refused = {"Scores.txt", "ScoreArc.txt"};
  for (const std::string& name : refused) {
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown((folder / name).c_str(), kNobody, kNobody), 0);
    }
    fs::permissions(folder / name, fs::perms(0200));
  }
  const std::string scores_note =
      "Scores.txt is there but cannot be read, so it is not written over: close the program that "
      "holds it";
  const std::string archive_note =
      "ScoreArc.txt is there but cannot be read, so it is not written over: close the program "
      "that holds it";
  const auto seen = RunWithoutRoot([&] {
    program.StartAndActivate();
    program.form1.ReadButClick();
    program.form1.Timer2Timer();
    std::string text = program.form1.FormCloseQuery() ? "closed\n" : "open\n";
    text += program.folder.Read("hs.dat") == kGames ? "kept\n" : "erased\n";
    for (const std::string& note : {scores_note, archive_note, kPostFail}) {
      text += std::to_string(std::ranges::count(program.memo.lines, note)) + "\n";
    }
    for (const std::string& name : refused) fs::permissions(folder / name, fs::perms(0600));
    program.form1.Timer2Timer();
    text += program.form1.FormCloseQuery() ? "closed\n" : "open\n";
    for (const auto& box : program.box.texts) text += box + "\n";
    return text;
  });
  if (!seen) GTEST_SKIP() << "cannot give up the rights of root here";
  EXPECT_EQ(*seen, "open\nkept\n1\n1\n1\nclosed\nFile access denied.\n");
  EXPECT_TRUE(FifthSlotErased(program.folder));
  const auto archive = testing::CrLfLinesOf(program.folder.Read("ScoreArc.txt"));
  ASSERT_TRUE(archive);
  for (const std::string& game : Joined(earlier_games, {" 812|4|Har|5|Paul", kFifthGameLine})) {
    EXPECT_EQ(std::ranges::count(*archive, game), 1) << game;
  }
  const auto ranks = testing::CrLfLinesOf(program.folder.Read("Scores.txt"));
  ASSERT_TRUE(ranks && ranks->size() == kRankCount);
  EXPECT_EQ((*ranks)[0], "0  350 120");
  EXPECT_EQ((*ranks)[3], "3  960 390");
  EXPECT_EQ((*ranks)[5], "5  812 812");
  EXPECT_EQ((*ranks)[6], "6  850 850");
  EXPECT_EQ((*ranks)[11], "11  1500 875");
}

}  // namespace
}  // namespace varnholt

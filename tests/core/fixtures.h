// Shared test fixtures: a temporary folder with real files, a text box that records its lines,
// and a builder for images of "hs.dat".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/slots.h"
#include "core/text_box.h"
#include "runtime/locale_time.h"
#include "runtime/sorted_strings.h"

namespace varnholt::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // Writes a file as a program did a while ago: modified at noon on 14 December 2024.
  void Write(std::string_view name, std::string_view bytes) const;
  // Writes a file now.
  void WriteNow(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;
  bool Exists(std::string_view name) const;
  // The names of the folder's entries, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

// While it lives, the user's data folder (XDG_DATA_HOME; LOCALAPPDATA on Windows) is a
// temporary folder of its own: the backups a test makes go there.
class UserDataFolderOfTheTest {
 public:
  UserDataFolderOfTheTest();
  ~UserDataFolderOfTheTest();
  UserDataFolderOfTheTest(const UserDataFolderOfTheTest&) = delete;
  UserDataFolderOfTheTest& operator=(const UserDataFolderOfTheTest&) = delete;

  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
  std::optional<std::filesystem::path> before_;
};

// True when the temporary folder's file system tells names apart that differ in letter case
// only; false on Windows.
bool NamesTellCaseApart();

class RecordingTextBox : public TextBox {
 public:
  void Append(std::string_view line) override {
    lines.emplace_back(line);
    appended.emplace_back(line);
  }
  void Clear() override { lines.clear(); }
  std::vector<std::string> lines;     // what the box shows
  std::vector<std::string> appended;  // every line ever appended, also those cleared since
};

// The bytes of one slot.
struct SlotBytes {
  uint8_t rank = 0;
  uint8_t house = 0;
  int8_t level = 0;
  int16_t score = 0;
  std::string name;
};

// An image whose slots hold the given games; unused slots and bytes are zero.
HsImage MakeImage(const std::vector<SlotBytes>& slots);
std::string ImageBytes(const HsImage& image);

// The lines, then the more lines.
std::vector<std::string> Joined(std::vector<std::string> lines,
                                const std::vector<std::string>& more);

// Month/day/two-digit year, a 12-hour clock without leading zeros: "12/14/24 5:35:02 PM".
TimeFormat TwelveHourUs();

// The lines joined with CR LF after each.
std::string CrLfLines(const std::vector<std::string>& lines);
// The lines of a text whose every line ends in CR LF; nothing for a text that ends otherwise or
// holds a CR or an LF of its own.
std::optional<std::vector<std::string>> CrLfLinesOf(std::string_view text);

// The items of a sorted list in their order.
std::vector<std::string> Items(const SortedStringList& list);

// The number of files, or on Windows of handles, the process holds open.
int OpenFileCount();

// What a Python script of tests/other_programs printed, and whether it ended well.
struct ScriptOutput {
  std::string text;
  bool succeeded;
};

// Runs tests/other_programs/SCRIPT with the file as its argument; nothing where the tests cannot
// start the build machine's Python (a Windows build's tests, which run under Wine).
std::optional<ScriptOutput> RunPythonScript(std::string_view script,
                                            const std::filesystem::path& file);

}  // namespace varnholt::testing

/*
 * Gives tests real files, a controlled environment variable and known bytes to compare against.
 * The temporary folder is the base: the data-folder fixture points the platform's variable at one,
 * and the letter-case probe writes into another. The variable is process-wide state, so the
 * fixture saves its value on construction and puts it back on destruction. The remaining helpers
 * are free functions that build or take apart slot images, line lists and dates, or run a script
 * and collect its output.
 */
#include "fixtures.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace varnholt::testing {

using namespace std::chrono_literals;

TempFolder::TempFolder() {
  std::random_device random;
  // create_directory returns false when the name is already taken, so another number is drawn. The
  // folder is thus new to this object, which matters because the destructor deletes all its
  // contents.
  do {
    path_ = std::filesystem::temp_directory_path() / ("varnholt-test-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(path_));
}

TempFolder::~TempFolder() {
  std::error_code error;
  // A test may have taken away the owner's rights to the folder, which would block the removal.
  // The error_code overloads keep a failed cleanup from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, error);
  std::filesystem::remove_all(path_, error);
}

void TempFolder::Write(std::string_view name, std::string_view bytes) const {
  WriteNow(name, bytes);
  // One time for all, so that no file counts as written after another.
  const std::chrono::sys_seconds written{std::chrono::sys_days{std::chrono::December / 14 / 2024} +
                                         12h};
  // Must follow the write: WriteNow's stream is a temporary, closed by the time it returns, so no
  // later flush can replace this time.
  std::filesystem::last_write_time(path_ / name, std::chrono::file_clock::from_sys(written));
}

void TempFolder::WriteNow(std::string_view name, std::string_view bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string TempFolder::Read(std::string_view name) const {
  std::ifstream file(path_ / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool TempFolder::Exists(std::string_view name) const {
  return std::filesystem::exists(path_ / name);
}

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order; sorting lets tests compare whole lists.
  std::ranges::sort(names);
  return names;
}

#ifdef _WIN32
namespace {
constexpr wchar_t kDataVariable[] = L"LOCALAPPDATA";
void SetDataVariable(const std::filesystem::path* folder) {
  ::SetEnvironmentVariableW(kDataVariable, folder == nullptr ? nullptr : folder->c_str());
}
std::optional<std::filesystem::path> DataVariable() {
  std::wstring value(32768, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(kDataVariable, value.data(), 32768);
  // On success the length leaves out the terminating null; for a value too long for the buffer it
  // is the size needed, hence the upper check.
  if (length == 0 || length >= 32768) return std::nullopt;
  value.resize(length);
  return value;
}
}  // namespace
#else
namespace {
constexpr char kDataVariable[] = "XDG_DATA_HOME";
void SetDataVariable(const std::filesystem::path* folder) {
  if (folder == nullptr) {
    ::unsetenv(kDataVariable);
  } else {
    ::setenv(kDataVariable, folder->c_str(), 1);
  }
}
std::optional<std::filesystem::path> DataVariable() {
  const char* value = std::getenv(kDataVariable);
  if (value == nullptr) return std::nullopt;
  // The path copies the text, which a later setenv could invalidate.
  return value;
}
}  // namespace
#endif

UserDataFolderOfTheTest::UserDataFolderOfTheTest() : before_(DataVariable()) {
  SetDataVariable(&folder_.path());
}

UserDataFolderOfTheTest::~UserDataFolderOfTheTest() {
  // Runs before folder_ is destroyed, so the variable no longer names the folder when that is
  // removed.
  SetDataVariable(before_ ? &*before_ : nullptr);
}

bool NamesTellCaseApart() {
  const TempFolder folder;
  folder.Write("case", "");
  return !folder.Exists("CASE");
}

HsImage MakeImage(const std::vector<SlotBytes>& slots) {
  HsImage image{};
  for (size_t k = 0; k < slots.size(); ++k) {
    uint8_t* slot = image.data() + kSlotSize * k;
    const SlotBytes& game = slots[k];
    slot[kRankOffset] = game.rank;
    slot[kHouseOffset] = game.house;
    slot[kLevelOffset] = static_cast<uint8_t>(game.level);
    // Low byte first: 990 is 0x03DE, stored as DE 03. Going through uint16_t keeps the bit pattern
    // of a negative score, so -1 gives FF FF.
    slot[kScoreOffset] = static_cast<uint8_t>(static_cast<uint16_t>(game.score) & 0xFF);
    slot[kScoreOffset + 1] = static_cast<uint8_t>(static_cast<uint16_t>(game.score) >> 8);
    // A longer name is cut where the house byte begins; one that fills the field has no zero after
    // it.
    std::copy_n(game.name.begin(), std::min<size_t>(game.name.size(), kHouseOffset - kNameOffset),
                slot + kNameOffset);
  }
  return image;
}

std::string ImageBytes(const HsImage& image) {
  return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

std::vector<std::string> Joined(std::vector<std::string> lines,
                                const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

TimeFormat TwelveHourUs() {
  TimeFormat format;
  format.short_date = [](const LocalTime& time) {
    return std::to_string(time.month) + "/" + std::to_string(time.day) + "/" +
           (time.year % 100 < 10 ? "0" : "") + std::to_string(time.year % 100);
  };
  format.twelve_hour = true;
  format.leading_zero = false;
  return format;
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::optional<std::vector<std::string>> CrLfLinesOf(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t end; !text.empty(); text.remove_prefix(end + 2)) {
    end = text.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    // Catches a stray break before the pair: "a\r\r\n" is found at 2, leaving "a\r", so the text
    // is refused. An empty text skips the loop and gives an empty list.
    if (line.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    lines.emplace_back(line);
  }
  return lines;
}

std::vector<std::string> Items(const SortedStringList& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.emplace_back(list.Get(i));
  return items;
}

std::optional<ScriptOutput> RunPythonScript(std::string_view script,
                                            const std::filesystem::path& file) {
  if (std::string_view(VARNHOLT_PYTHON).empty()) return std::nullopt;
  const std::string command = std::string(VARNHOLT_PYTHON) + " " + VARNHOLT_OTHER_PROGRAMS + "/" +
                              std::string(script) + " '" + file.string() + "'";
  FILE* python = ::popen(command.c_str(), "r");
  if (python == nullptr) return ScriptOutput{"cannot start " + command, false};
  ScriptOutput output{{}, false};
  // An int keeps the byte FFh distinct from EOF. Reading to the end before pclose lets the script
  // finish its output.
  for (int c; (c = std::fgetc(python)) != EOF;) output.text += static_cast<char>(c);
  output.succeeded = ::pclose(python) == 0;
  return output;
}

}  // namespace varnholt::testing

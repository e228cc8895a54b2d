// What the fuzz targets share: a folder of their own for the files of one input, a text box that
// records its lines, and the stop of the run when a property fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/score_archive.h"
#include "core/text_box.h"
#include "runtime/sorted_strings.h"

namespace varnholt::fuzz {

// The process's folder, emptied: under /dev/shm where it exists, else under the system's
// temporary folder. It is made at the first call and removed when the process ends; one left
// behind by a process that a fault stopped is removed by the next process that makes its own.
const std::filesystem::path& EmptyFolder();

std::string_view Bytes(const uint8_t* data, size_t size);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);

// The bytes with every byte outside blank to "~" written as \xNN, for messages.
std::string Escaped(std::string_view bytes);

// Prints the failed property and aborts, so that the fuzzer keeps the input as a crash.
[[noreturn]] void Fail(const std::string& property);

// Loads the archive from a "Scorearc.txt" of these bytes in `folder`; false when the file holds
// more lines than the archive takes, which leaves the archive full and never saved.
bool LoadArchiveOf(std::string_view bytes, const std::filesystem::path& folder,
                   ScoreArchive& archive);

// The items of the list in their order.
std::vector<std::string> Items(const SortedStringList& list);
std::string EscapedItems(const std::vector<std::string>& items);

class RecordingTextBox : public TextBox {
 public:
  void Append(std::string_view line) override { lines.emplace_back(line); }
  void Clear() override { lines.clear(); }
  std::vector<std::string> lines;
};

}  // namespace varnholt::fuzz

/*
 * Each process works in one folder named after its process id, which is made on first use and
 * emptied again on every later request. Inputs go to disk there and are read back or loaded as an
 * archive. Failed file access ends in the same abort as a failed property, so a broken disk step
 * cannot pass for a result.
 */
#include "fuzz_support.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "runtime/file.h"
#include "runtime/io_error.h"

namespace varnholt::fuzz {
namespace {

namespace fs = std::filesystem;

fs::path TemporaryBase() {
  std::error_code error;
  if (fs::is_directory("/dev/shm", error)) return "/dev/shm";
  return fs::temp_directory_path();
}

constexpr std::string_view kFolderPrefix = "varnholt-fuzz-";

// Removes the folders that processes which no longer run left behind when a fault stopped them.
void RemoveLeftFolders(const fs::path& base) {
  std::error_code error;
  for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kFolderPrefix)) continue;
    int process = 0;
    const char* digits = name.c_str() + kFolderPrefix.size();
    const auto [last, failure] = std::from_chars(digits, name.c_str() + name.size(), process);
    // The whole rest of the name must be a number: "varnholt-fuzz-12x" stops at the "x" and is
    // kept, and a name with no digits fails to parse. Reading *last at the end is valid because
    // c_str() ends in a null.
    if (failure == std::errc() && *last == '\0' && !ProcessIsRunning(process)) {
      std::error_code ignored;
      fs::remove_all(it->path(), ignored);
    }
  }
}

// "varnholt-fuzz-PROCESS" under /dev/shm or the temporary folder.
class ProcessFolder {
 public:
  ProcessFolder() {
    const fs::path base = TemporaryBase();
    RemoveLeftFolders(base);
    path_ = base / (std::string(kFolderPrefix) + std::to_string(CurrentProcessId()));
    // A leftover folder can bear this process's own reused id, which the sweep takes for a running
    // process.
    fs::remove_all(path_);
    fs::create_directory(path_);
  }
  ~ProcessFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code error;
    fs::remove_all(path_, error);
  }
  ProcessFolder(const ProcessFolder&) = delete;
  ProcessFolder& operator=(const ProcessFolder&) = delete;

  const fs::path& Emptied() const {
    for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
    return path_;
  }

 private:
  fs::path path_;
};

}  // namespace

const fs::path& EmptyFolder() {
  static const ProcessFolder folder;
  return folder.Emptied();
}

std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing first brings out errors of buffered writes, which the stream's destructor would
  // swallow; a failed open is caught here too.
  if (!file.flush()) Fail("the input can be written to " + path.string());
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail(path.string() + " can be opened");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Escaped(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    // Unsigned, so that byte E9 gives "\xE9" and not a sign-extended number. The backslash is
    // escaped as well, as "\x5C", which keeps the text unambiguous.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= ' ' && byte <= '~' && byte != '\\') {
      text += c;
    } else {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      text += code;
    }
  }
  return text;
}

void Fail(const std::string& property) {
  std::fprintf(stderr, "\nProperty failed: %s\n", property.c_str());
  std::abort();
}

bool LoadArchiveOf(std::string_view bytes, const fs::path& folder, ScoreArchive& archive) {
  WriteFile(folder / "Scorearc.txt", bytes);
  try {
    LoadArchive(folder, archive);
    return true;
  } catch (const ListError&) {
    return false;
  }
}

std::vector<std::string> Items(const SortedStringList& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.emplace_back(list.Get(i));
  return items;
}

std::string EscapedItems(const std::vector<std::string>& items) {
  std::string text = std::to_string(items.size()) + " items:";
  for (const std::string& item : items) text += " \"" + Escaped(item) + "\"";
  return text;
}

}  // namespace varnholt::fuzz

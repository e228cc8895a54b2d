#include "fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "runtime/io_error.h"

namespace varnholt::fuzz {
namespace {

namespace fs = std::filesystem;

fs::path TemporaryBase() {
  std::error_code error;
  if (fs::is_directory("/dev/shm", error)) return "/dev/shm";
  return fs::temp_directory_path();
}

class ProcessFolder {
 public:
  ProcessFolder() {
    std::string pattern = (TemporaryBase() / "varnholt-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("a temporary folder can be made");
    path_ = pattern;
  }
  ~ProcessFolder() {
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
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
  return items;
}

std::string EscapedItems(const std::vector<std::string>& items) {
  std::string text = std::to_string(items.size()) + " items:";
  for (const std::string& item : items) text += " \"" + Escaped(item) + "\"";
  return text;
}

}  // namespace varnholt::fuzz

// Text files as the program reads and writes them: 8-bit text, written lines ending in CR LF,
// read lines ending at CR, LF or CR LF, and a file that ends at its first Ctrl-Z.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/file.h"

namespace varnholt {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr char kEndOfFileMark = 26;  // Ctrl-Z

// What a load finds of a file: its text, or why there is none.
struct LoadedText {
  std::optional<std::string> text;  // up to the first Ctrl-Z; nothing when the file did not open
  // No file is there (File::missing), so there is nothing to lose by writing one. When there is
  // no text and the file is not missing, it is there but refused: never to be written over
  // with what the program holds without it.
  bool missing = false;
  int error = 0;      // the system's reason when the file did not open
  FileStamp stamp{};  // of the file as it was when the read began
  bool link = false;  // a link stood at the name, and links were refused (File::link)
};

// The text of a file up to its first Ctrl-Z, or why it did not open; an error of the system
// after the open raises InOutError. The file is closed on every path.
LoadedText LoadTextFile(const std::filesystem::path& path, FileLinks links = FileLinks::kFollow);
// The same for the file that the fixed name `name` stands for in `folder` (FindFile).
LoadedText LoadTextFile(const std::filesystem::path& folder, std::string_view name,
                        FileLinks links = FileLinks::kFollow);

// The text of the file that `name` stands for in `folder`; nothing when it is not there or, with
// FileLinks::kRefuse, a link stands in its place. Raises InOutError when it is there but refused.
std::optional<std::string> ReadTextIfThere(const std::filesystem::path& folder,
                                           std::string_view name,
                                           FileLinks links = FileLinks::kFollow);
// The text of a file up to its first Ctrl-Z; nothing when the file cannot be opened.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// The lines of a text as LineReader reads them, each cut at `max_length` bytes: views into the
// text, in one pass over its bytes.
std::vector<std::string_view> LinesOf(std::string_view text, size_t max_length);

// Reads a text line by line, in one pass over its bytes.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return position_ >= text_.size(); }
  // The next line without its line end; the line end is consumed.
  std::string_view NextLine();

 private:
  std::string_view text_;
  size_t position_ = 0;
};

// Writes a file without ever leaving it half-written: the text goes to a temporary file in the
// folder of the file it replaces, which is flushed to the disk and put in the file's place only
// once complete. A target of the user's that is a symbolic link is saved through the link: the
// file it points to is replaced, and the link stays. The program's own files are saved with
// FileLinks::kRefuse: a link at such a target's name is replaced itself, and the file it points
// to stays as it is. Until Commit the target is untouched, and a replacement that is destroyed
// before its Commit removes its temporary file. The temporary file is a new file, never one
// that a link at its name points to: such a name is passed over.
class FileReplacement {
 public:
  // Creates the temporary file. Raises InOutError when it cannot be created or when the target
  // is read-only (IsReadOnly): "File access denied".
  explicit FileReplacement(const std::filesystem::path& target,
                           FileLinks links = FileLinks::kFollow);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  void WriteLine(std::string_view line);
  void Write(std::string_view text) { text_ += text; }
  // Puts the text in place of the target; raises InOutError on any failure, leaving the target
  // as it was.
  void Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  bool replaces_link_ = false;  // the target is a link that is to be replaced itself
  File file_;
  std::string text_;
};

// Removes the temporary files that replacements of the named files left in `folder` when their
// process was killed: those of a process that no longer runs, or of this process before it saved
// anything. Only regular files of the folder itself go, each by its name there: never a link of
// such a name, never what a link points to, never a file beside a linked file's target.
void RemoveStaleReplacements(const std::filesystem::path& folder,
                             const std::vector<std::string_view>& names);

}  // namespace varnholt

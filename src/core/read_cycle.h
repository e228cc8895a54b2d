// One read of the game's file: the slots into the text box, the rank table and the archive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/journal.h"
#include "core/program_data.h"
#include "core/score_archive.h"
#include "core/text_box.h"
#include "core/time_text.h"

namespace varnholt {

// What a read works on.
struct ReadContext {
  // The game's folder: its "hs.dat", and the score files unless files_folder is set.
  std::filesystem::path folder;
  ProgramData& data;
  TextBox& memo;
  ScoreArchive& archive;
  ScoreJournal& journal;
  const TimeSource& time;
  // The game folder's copy in the VirtualStore (VirtualStore::CopyOf): where the game writes
  // "hs.dat" when Windows redirects its writes. Empty when there is none.
  std::filesystem::path virtual_copy = {};
  // Where the program keeps its files when that is not `folder`: the copy (GameFolders::files).
  std::filesystem::path files_folder = {};

  // The folder of the program's files.
  const std::filesystem::path& Files() const {
    return files_folder.empty() ? folder : files_folder;
  }
};

enum class ReadResult {
  kCompleted,  // the read ran to its last step: the erase may follow
  kNotFound,   // "hs.dat" could not be opened: "File HS.dat Not Found"
  kNotQuiet,   // "hs.dat" was written too lately to be taken: nothing done, read again later
};

inline constexpr std::string_view kHsNotFoundLine = "File HS.dat Not Found";
// The text box's line, before the folder, while the program keeps its files in the copy.
inline constexpr std::string_view kFilesInCopyNote =
    "Keeps its files in the VirtualStore, as the game folder cannot be written: ";

// Reads "hs.dat" (of the folder that HsFolder chooses; the text box says so when that is the
// VirtualStore's copy, and where the program keeps its files when that is the copy) once it is
// quiet (ReadHsImage, judged by ProgramData::HsQuiet), and writes the 21 lines of a read to the
// text box, passing every slot to the rank table and the archive; a line the archive holds already
// is not added again; a game that finds the archive full is kept by the journal alone
// (AddReadLine), and the text box says so (TellFullArchive). The lines of the conditions that hold
// (ProgramData::Notes) follow them. A file shorter than 1100 bytes or a failure of the system
// raises an error, with the text box, the rank table and the archive left as they were. The games
// that the archive did not hold go to the journal, stamped with the time of the read (one reading
// of the clock gives the read's time, its LastDataUpdate and its journal rows' first_seen);
// whatever keeps them from it, they wait, and the read completes. A file not yet quiet gives
// kNotQuiet at once, with nothing changed: the read never waits.
ReadResult ReadHighScores(const ReadContext& context);

// The two status lines that end a read request: the last update of the rank table and the
// number of timed reads.
void AppendStatusLines(const ReadContext& context, int32_t timed_reads);

}  // namespace varnholt

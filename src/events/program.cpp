#include "events/program.h"

#include "runtime/text_file.h"

namespace varnholt {

const std::vector<std::string_view> kSavedFiles = {"scores.txt", "ScoreArc.txt",
                                                   "ScoreRanks.txt"};

void StartProgram(const std::filesystem::path& folder, MainWindow& form1, ArchiveWindow& form2) {
  RemoveStaleReplacements(folder, kSavedFiles);
  form1.FormCreate();
  form2.FormCreate();
}

}  // namespace varnholt

// The score archive: one archive line for every distinct game ever seen, in a sorted list that
// the archive window shows, kept across runs in "ScoreArc.txt".
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/slots.h"
#include "core/text_box.h"
#include "runtime/sorted_strings.h"

namespace varnholt {

// Items hold at most 80 characters (lines read are cut there, lines a read builds are shorter),
// so the comparisons and the house counts, which look at the first 80, see every item whole.
using ArchiveList = SortedStringList;

// The number of items of a list that hold each house's marker ("|Atr", "|Har", "|Ord"), kept
// up to date through the list's changes, so that the summary costs nothing to count. A list
// made anew (the load) is counted when the counts are first asked for, which may be never.
class HouseTally : private ArchiveList::Listener {
 public:
  explicit HouseTally(ArchiveList& lines);
  ~HouseTally();
  HouseTally(const HouseTally&) = delete;
  HouseTally& operator=(const HouseTally&) = delete;

  const std::array<int, kMarkedHouses>& counts();

 private:
  void Count(int first, int last, int sign);
  void BeforeInsert(int index) override { inserted_ = index; }
  void AfterInsert() override { Count(inserted_, inserted_, +1); }
  void BeforeRemove(int first, int last) override { Count(first, last, -1); }
  void AfterRemove() override {}
  void BeforeReset() override {}
  void AfterReset() override { counted_ = false; }

  ArchiveList& lines_;
  std::array<int, kMarkedHouses> counts_{};
  bool counted_ = true;  // counts_ is up to date
  int inserted_ = 0;
};

struct ScoreArchive {
  ScoreArchive() = default;
  // An archive of the items, as a load that stopped part-way (unsavable) or not left it.
  ScoreArchive(const std::vector<std::string>& items, bool is_savable) : savable(is_savable) {
    lines.AddAll(items);
  }

  ArchiveList lines;
  // The archive file was read whole, or there was none: a save then keeps every game it held.
  // False until the load and after a load that stopped part-way.
  bool savable = false;
  HouseTally houses{lines};
};

inline constexpr std::string_view kDefaultArchiveLine = "1500|9|Atr|B|Kell Arno ";
inline constexpr size_t kMaxArchiveLineLength = 80;
inline constexpr std::string_view kArchiveNotSavedLine =
    "ScoreArc.txt not saved: it was not read whole";

// Fills the list from "Scorearc.txt" of the folder, each line cut at 80 characters; a file that
// cannot be opened gives the default line alone. An error after the open, or a file of more
// lines than the list holds, raises with the archive left unsavable.
void LoadArchive(const std::filesystem::path& folder, ScoreArchive& archive);

// Writes the list to "ScoreArc.txt" of the folder, one line per item; every failure raises
// InOutError and leaves the earlier file whole. An archive that is not savable is not written:
// the text box gets kArchiveNotSavedLine and the result is false.
bool SaveArchive(const std::filesystem::path& folder, const ScoreArchive& archive, TextBox& memo);

// Deletes every item identical to the one before it.
void RemoveDuplicateLines(ArchiveList& archive);

// Deletes every item equal to the one before it but for the case of the letters a to z, and
// returns the summary: the number of items per house marker and the total.
std::string RefreshArchive(ScoreArchive& archive);

// The summary of the house counts and the total.
std::string SummaryText(const std::array<int, kMarkedHouses>& counts, int total);

// The longest summary there can be: every count at the most the list holds. A label that has
// room for it shows every summary whole.
std::string WidestSummary();

}  // namespace varnholt

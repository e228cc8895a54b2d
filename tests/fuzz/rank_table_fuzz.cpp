// Any "Scores.txt", then the games of a read: the rank table merged from the file and updated by
// the games, saved and loaded again at the next start, is the same table, but that a negative
// low is not loaded and comes back as 0.
//
// The input is the file's text followed by up to five games of three bytes each (rank, score's
// low byte, score's high byte) and one last byte whose value modulo 6 is the number of games.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/rank_table.h"
#include "fuzz_support.h"
#include "runtime/io_error.h"

namespace varnholt::fuzz {
namespace {

constexpr size_t kGameSize = 3;

struct Input {
  std::string_view scores_file;
  std::vector<Slot> games;
};

Input SplitInput(std::string_view bytes) {
  if (bytes.empty()) return {};
  const size_t wanted = static_cast<unsigned char>(bytes.back()) % (kSlotCount + 1);
  bytes.remove_suffix(1);
  const size_t count = std::min(wanted, bytes.size() / kGameSize);
  Input input{.scores_file = bytes.substr(0, bytes.size() - count * kGameSize), .games = {}};
  for (size_t at = input.scores_file.size(); at < bytes.size(); at += kGameSize) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    input.games.push_back({.Rank = byte(0), .Score = static_cast<int16_t>(byte(1) | byte(2) << 8)});
  }
  return input;
}

std::string Describe(const RankTable& table) {
  std::string text;
  for (int rank = 0; rank < kRankCount; ++rank) {
    text += " " + std::to_string(rank) + ":" + std::to_string(table.RankHigh[rank]) + "/" +
            std::to_string(table.RankLow[rank]);
  }
  return text;
}

// The table as a load of its saved file gives it.
RankTable AsReloaded(RankTable table) {
  for (int16_t& low : table.RankLow) low = std::max<int16_t>(low, 0);
  return table;
}

}  // namespace
}  // namespace varnholt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnholt;
  const auto input = fuzz::SplitInput(fuzz::Bytes(data, size));
  const auto& folder = fuzz::EmptyFolder();
  fuzz::WriteFile(folder / "Scores.txt", input.scores_file);
  fuzz::RecordingTextBox memo;
  RankTable table;
  try {
    LoadRankTable(folder, table, memo);
  } catch (const InOutError&) {
    // A bad number: the other records are merged.
  }
  for (const Slot& game : input.games) UpdateRankTable(table, game);
  StandingNotes notes;
  if (!SaveRankTable(folder, table, memo, notes)) fuzz::Fail("the rank table is saved");
  RankTable reloaded;
  try {
    LoadRankTable(folder, reloaded, memo);
  } catch (const InOutError& error) {
    fuzz::Fail(std::string("the saved table loads without error; got ") + error.what());
  }
  if (reloaded != fuzz::AsReloaded(table)) {
    fuzz::Fail("the table is the same once saved and loaded again:" + fuzz::Describe(table) +
               "; loaded" + fuzz::Describe(reloaded));
  }
  return 0;
}

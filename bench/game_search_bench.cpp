// The search for the game in a made-up home of eight Wine prefixes, as a player who installs
// Windows games under Wine has them: each with its system folder, a Program Files of twenty
// publishers with five programs of fifty files each, a user's folders, and in two of them the
// game. The files are in the system's cache, as they are after the first search.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "events/game_search.h"
#include "fixtures.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

void Files(const fs::path& folder, int count) {
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i) std::ofstream(folder / ("file" + std::to_string(i) + ".dll"));
}

void Prefix(const fs::path& prefix, bool with_game) {
  const fs::path drive_c = prefix / "drive_c";
  Files(drive_c / "windows" / "system32", 3000);
  for (int publisher = 0; publisher < 20; ++publisher) {
    for (int program = 0; program < 5; ++program) {
      Files(drive_c / "Program Files (x86)" / ("Publisher " + std::to_string(publisher)) /
                ("Program " + std::to_string(program)),
            50);
    }
  }
  for (const char* folder : {"AppData/Local/Temp", "AppData/Roaming/Microsoft", "Saved Games"}) {
    Files(drive_c / "users" / "steamuser" / folder, 20);
  }
  if (with_game) {
    Files(drive_c / "Westwood" / "Dune2000", 10);
    std::ofstream(drive_c / "Westwood" / "Dune2000" / "hs.dat");
  }
}

void BM_FindGameFolders(benchmark::State& state) {
  const testing::TempFolder home;
  const fs::path data = home / ".local" / "share";
  Prefix(home / ".wine", true);
  for (const char* name : {"a", "b", "c"}) Prefix(data / "wineprefixes" / name, false);
  for (const char* id : {"2000", "2001"}) {
    Prefix(data / "Steam" / "steamapps" / "compatdata" / id / "pfx", std::string(id) == "2001");
  }
  Prefix(home / "Games" / "dune", false);
  Prefix(data / "bottles" / "bottles" / "Games", false);
  for (auto _ : state) {
    const auto found = FindGameFolders(WinePrefixRoots(home.path(), data), kSearchTime);
    if (found.folders.size() != 2) state.SkipWithError("the two games were not found");
  }
}

BENCHMARK(BM_FindGameFolders)->UseRealTime()->Unit(benchmark::kMillisecond);

// A Wine prefix whose drive C: holds 100 folders of 1,000 folders each, and the game two folders
// down in one more: the search finds it within its time, however the folders are listed, as it
// looks into the folders named as the game's before the 100,000 others; it then goes on until
// its time is up or it has seen them all.
void BM_FindGameBehindManyFolders(benchmark::State& state) {
  const testing::TempFolder home;
  const fs::path drive_c = home / ".wine" / "drive_c";
  for (int folder = 0; folder < 100; ++folder) {
    for (int inside = 0; inside < 1000; ++inside) {
      fs::create_directories(drive_c / ("f" + std::to_string(folder)) / std::to_string(inside));
    }
  }
  Files(drive_c / "zz" / "Dune2000", 10);
  std::ofstream(drive_c / "zz" / "Dune2000" / "hs.dat");
  for (auto _ : state) {
    const auto found = FindGameFolders(WinePrefixRoots(home.path(), home / "data"), kSearchTime);
    if (found.folders.size() != 1) state.SkipWithError("the game was not found");
  }
}

BENCHMARK(BM_FindGameBehindManyFolders)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnholt

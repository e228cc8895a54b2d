// The games of the benchmarks: distinct, deterministic archive lines in numbers up to the
// archive's limit, and game folders made of them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"

namespace varnholt::bench {

// Game `i`: scrambled scores, houses, ranks and levels, and a name of 4 to 20 letters that
// spells i; every eighth game repeats the game before it with the name in capitals, a line that
// differs only in letter case.
testing::SlotBytes Game(int i);

// The archive lines of games 0 to count - 1, in that order, which scrambles their scores.
std::vector<std::string> ArchiveLines(int count);

// An "hs.dat" whose five slots hold games first to first + 4.
std::string HsFile(int first);

// A journal of `rows` rows, one for each of the games 0 to rows - 1, dated evenly from 2006 to the
// end of 2025, as twenty years of a player's games.
std::string JournalOfRows(int rows);

// A game folder: "ScoreArc.txt" of `lines` archive lines, sorted as the program saves them,
// holding the games of HsFile(0), its journal "ScoreJournal.csv", and that "hs.dat", all
// written a while ago.
void WriteGameFolder(const std::filesystem::path& folder, int lines);

// A game folder whose journal "ScoreJournal.csv" holds JournalOfRows(rows), its archive
// "ScoreArc.txt" the journal's last games, as many as it holds, and "hs.dat" the last five.
void WriteJournalFolder(const std::filesystem::path& folder, int rows);

}  // namespace varnholt::bench

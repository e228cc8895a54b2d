// What the fault tests' second process writes, known to both sides: the games of the save loop,
// and the games that the stand-in for Dune 2000 writes into "hs.dat".
#pragma once

#include <string>

#include "core/rank_table.h"
#include "core/slots.h"
#include "fixtures.h"

namespace varnholt::testing {

// The save loop's pass `pass` adds the game of this archive line; the lines of passes 1, 2, 3...
// stand in that order in the sorted archive, all before the default line.
std::string SaveLoopGame(int pass);
// The rank table that pass `pass` saves: rank 0's high holds the pass. A save merges the file's
// table first, which keeps the greater high.
RankTable SaveLoopRanks(int pass);

// The game numbered `id`: its name holds its number and its score's digits ("G12/1012"), and its
// level, house and rank follow from the number, so a line made of a torn slot shows.
SlotBytes WrittenGame(int id);
// The archive line of that game.
std::string WrittenGameLine(int id);
// The number of the game that an archive line is the line of, or -1 when it is no such line.
int WrittenGameOf(std::string_view archive_line);
// The image of round `round`: the five games numbered 5 × round to 5 × round + 4.
HsImage WrittenRound(int round);

}  // namespace varnholt::testing

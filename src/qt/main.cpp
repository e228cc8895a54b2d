// Varnholt keeps every game of Dune 2000's five-slot high-score table: it reads the game's
// "hs.dat" beside the game, keeps the best and worst score per rank and an archive of every
// game ever seen, and writes a statistics report per mission when it closes.
#include <string>
#include <vector>

#include "events/program_start.h"
#include "qt/program_host.h"

int main(int argc, char** argv) {
  varnholt::QtProgramHost host(argc, argv);
  return varnholt::ProgramMain(host, std::vector<std::string>(argv + 1, argv + argc));
}

// The archive list's items as screen readers say them.
#include "events/spoken_game.h"

#include <gtest/gtest.h>

namespace varnholt {
namespace {

TEST(SpokenArchiveLine, SaysTheGameInWords) {
  // The rank is a hexadecimal number: B is 11 and has a title, while 1F has none and is said as
  // 31. Only the first four bars separate fields, so the name x|y keeps its bar, and an empty name
  // adds no comma.
  const struct {
    const char* line;
    const char* words;
  } cases[] = {
      {"1500|9|Atr|B|Kell Arno ", "1500 points, mission 9, Atreides, Emperor, Kell Arno"},
      {" 812|4|Har|5|Ren\xE9", "812 points, mission 4, Harkonnen, Squad Leader, Ren\u00E9"},
      {"   1|1|Ord|0|x|y", "1 point, mission 1, Ordos, Sand Flea, x|y"},
      {"  -7|-1|Smg|A|Dee", "-7 points, mission -1, Smuggler, Ruler of Arrakis, Dee"},
      {"   0|0|Smg|0|", "0 points, mission 0, Smuggler, Sand Flea"},
      {"  50|2|Xyz|1F|Al", "50 points, mission 2, Xyz, rank 31, Al"},
      {"not a game \xE9", "not a game \u00E9"},
  };
  // A failed case prints its line, and the remaining cases still run.
  for (const auto& [line, words] : cases) EXPECT_EQ(SpokenArchiveLine(line), words) << line;
}

}  // namespace
}  // namespace varnholt

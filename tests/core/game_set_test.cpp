#include "core/game_set.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace varnholt {
namespace {

// Hashes spread over the whole table, 0 among them, as GameHash's are.
uint64_t HashOf(uint64_t i) {
  return i * 0x9E3779B97F4A7C15u;
}

// Taking the table's pages ahead, before, between and after inserts, and across a growth of the
// table, keeps every game and adds none.
TEST(GameSet, TakingPagesAheadKeepsEveryGame) {
  constexpr uint64_t kGames = 100000;
  GameSet set;
  set.Reserve(kGames / 2);
  int steps = 0;
  while (set.TakePages(64 * 1024)) ++steps;
  EXPECT_GT(steps, 1);
  for (uint64_t i = 0; i < kGames; ++i) {
    ASSERT_TRUE(set.Insert(HashOf(i)));
    if (i % 1000 == 0) set.TakePages(4096);  // on pages already used, and after the growth
  }
  EXPECT_FALSE(set.TakePages(SIZE_MAX));
  EXPECT_EQ(set.size(), kGames);
  for (uint64_t i = 0; i < kGames; ++i) {
    EXPECT_TRUE(set.Contains(HashOf(i))) << i;
    EXPECT_FALSE(set.Insert(HashOf(i))) << i;
  }
  EXPECT_FALSE(set.Contains(HashOf(kGames)));
}

}  // namespace
}  // namespace varnholt

// A set of games by their GameHash, flat in one table: a journal of a million rows is looked
// up and grown without a node or an allocation a game. The table comes from the system zeroed,
// a page at a time as it is first used, so that a large one costs nothing until it fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace varnholt {

class GameSet {
 public:
  // Room for `count` games without growing.
  void Reserve(size_t count);
  // Has the system supply up to `bytes` more of the table's pages, which it would otherwise
  // supply one by one as the first inserts reach them; true while some are still to come. A
  // large table is thus taken in bounded steps rather than all within a few inserts.
  bool TakePages(size_t bytes);
  // True when the game was not in the set.
  bool Insert(uint64_t hash);
  bool Contains(uint64_t hash) const;
  void Clear();
  size_t size() const { return count_; }

 private:
  static constexpr uint64_t kEmpty = 0;
  // The hash as stored: 0 marks an empty place, so a hash of 0 is kept as 1.
  static uint64_t Stored(uint64_t hash) { return hash == kEmpty ? 1 : hash; }
  size_t PlaceOf(uint64_t stored) const;
  void Rebuild(size_t places);

  struct Free {
    void operator()(uint64_t* places) const { std::free(places); }
  };
  std::unique_ptr<uint64_t[], Free> places_;  // a power of two of them, at most 3/4 taken
  size_t place_count_ = 0;
  size_t count_ = 0;
  size_t pages_taken_to_ = 0;  // the places before it are on pages the system has supplied
};

}  // namespace varnholt

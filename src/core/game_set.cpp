#include "core/game_set.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace varnholt {
namespace {

constexpr size_t kFewestPlaces = 64;

// Places enough for `count` games at three quarters full.
size_t PlacesFor(size_t count) {
  return std::bit_ceil(std::max(kFewestPlaces, count + count / 3 + 1));
}

}  // namespace

void GameSet::Reserve(size_t count) {
  if (PlacesFor(count) > places_.size()) Rebuild(PlacesFor(count));
}

bool GameSet::Insert(uint64_t hash) {
  if (PlacesFor(count_ + 1) > places_.size()) Rebuild(PlacesFor(2 * (count_ + 1)));
  const uint64_t stored = Stored(hash);
  uint64_t& place = places_[PlaceOf(stored)];
  if (place == stored) return false;
  place = stored;
  ++count_;
  return true;
}

bool GameSet::Contains(uint64_t hash) const {
  return !places_.empty() && places_[PlaceOf(Stored(hash))] != kEmpty;
}

void GameSet::Clear() {
  places_ = {};
  count_ = 0;
}

// The place that holds the hash, or the empty place where it would go.
size_t GameSet::PlaceOf(uint64_t stored) const {
  const size_t mask = places_.size() - 1;
  size_t place = static_cast<size_t>(stored) & mask;
  while (places_[place] != kEmpty && places_[place] != stored) place = (place + 1) & mask;
  return place;
}

void GameSet::Rebuild(size_t places) {
  std::vector<uint64_t> old = std::exchange(places_, std::vector<uint64_t>(places, kEmpty));
  for (const uint64_t stored : old) {
    if (stored != kEmpty) places_[PlaceOf(stored)] = stored;
  }
}

}  // namespace varnholt

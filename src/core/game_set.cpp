#include "core/game_set.h"

#include <algorithm>
#include <bit>
#include <new>
#include <utility>

namespace varnholt {
namespace {

constexpr size_t kFewestPlaces = 64;
constexpr size_t kPlacesAPage = 4096 / sizeof(uint64_t);

// Places enough for `count` games at three quarters full.
size_t PlacesFor(size_t count) {
  return std::bit_ceil(std::max(kFewestPlaces, count + count / 3 + 1));
}

}  // namespace

void GameSet::Reserve(size_t count) {
  if (PlacesFor(count) > place_count_) Rebuild(PlacesFor(count));
}

bool GameSet::TakePages(size_t bytes) {
  const size_t end = std::min(place_count_, pages_taken_to_ + bytes / sizeof(uint64_t));
  // A write of what a place holds makes the system supply its page and changes nothing.
  volatile uint64_t* const places = places_.get();
  for (; pages_taken_to_ < end; pages_taken_to_ += kPlacesAPage) {
    places[pages_taken_to_] = places[pages_taken_to_];
  }
  pages_taken_to_ = std::min(pages_taken_to_, place_count_);
  return pages_taken_to_ < place_count_;
}

bool GameSet::Insert(uint64_t hash) {
  if (PlacesFor(count_ + 1) > place_count_) Rebuild(PlacesFor(2 * (count_ + 1)));
  const uint64_t stored = Stored(hash);
  uint64_t& place = places_[PlaceOf(stored)];
  if (place == stored) return false;
  place = stored;
  ++count_;
  return true;
}

bool GameSet::Contains(uint64_t hash) const {
  return place_count_ > 0 && places_[PlaceOf(Stored(hash))] != kEmpty;
}

void GameSet::Clear() {
  places_.reset();
  place_count_ = 0;
  count_ = 0;
  pages_taken_to_ = 0;
}

// The place that holds the hash, or the empty place where it would go.
size_t GameSet::PlaceOf(uint64_t stored) const {
  const size_t mask = place_count_ - 1;
  size_t place = static_cast<size_t>(stored) & mask;
  while (places_[place] != kEmpty && places_[place] != stored) place = (place + 1) & mask;
  return place;
}

void GameSet::Rebuild(size_t places) {
  auto* fresh = static_cast<uint64_t*>(std::calloc(places, sizeof(uint64_t)));  // kEmpty is 0
  if (fresh == nullptr) throw std::bad_alloc();
  const std::unique_ptr<uint64_t[], Free> old(places_.release());
  const size_t old_count = std::exchange(place_count_, places);
  places_.reset(fresh);
  pages_taken_to_ = 0;
  for (size_t i = 0; i < old_count; ++i) {
    if (old[i] != kEmpty) places_[PlaceOf(old[i])] = old[i];
  }
}

}  // namespace varnholt

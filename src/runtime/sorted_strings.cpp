#include "runtime/sorted_strings.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "runtime/ascii.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

unsigned char Folded(char c) {
  return static_cast<unsigned char>(UpperAscii(c));
}

// The position of the first byte in which the texts differ, up to `length`; bytes that are the
// same are the same folded too, and neighbours in the list share long beginnings, so the bytes
// are compared eight at a time first; in the words of a little-endian processor the lowest
// differing bit is in the first differing byte.
size_t FirstDifference(std::string_view a, std::string_view b, size_t length) {
  size_t at = 0;
  for (uint64_t x = 0, y = 0; at + 8 <= length; at += 8) {
    std::memcpy(&x, a.data() + at, 8);
    std::memcpy(&y, b.data() + at, 8);
    if (x == y) continue;
    if constexpr (std::endian::native == std::endian::little) {
      return at + static_cast<size_t>(std::countr_zero(x ^ y) / 8);
    }
    break;
  }
  while (at < length && a[at] == b[at]) ++at;
  return at;
}

// Eight bytes with their ASCII lower-case letters made upper-case, as Folded makes each: the low
// seven bits of each byte are added to so that a byte's top bit tells whether they are at least
// 'a', and whether they are more than 'z'; no sum carries into the next byte.
uint64_t FoldedWord(uint64_t word) {
  constexpr uint64_t kBytes = 0x0101010101010101;
  const uint64_t low_bits = word & (0x7F * kBytes);
  const uint64_t from_a = low_bits + (0x80 - 'a') * kBytes;
  const uint64_t beyond_z = low_bits + (0x80 - 'z' - 1) * kBytes;
  const uint64_t lower_case = from_a & ~beyond_z & ~word & (0x80 * kBytes);
  return word - (lower_case >> 2);  // 'a' - 'A' is 0x20, a top bit shifted by two
}

std::strong_ordering CompareFolded(std::string_view a, std::string_view b, size_t from) {
  const size_t length = std::min(a.size(), b.size());
  size_t at = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (uint64_t x = 0, y = 0; at + 8 <= length; at += 8) {
      std::memcpy(&x, a.data() + at, 8);
      std::memcpy(&y, b.data() + at, 8);
      x = FoldedWord(x);
      y = FoldedWord(y);
      if (x == y) continue;
      const int shift = std::countr_zero(x ^ y) / 8 * 8;
      return ((x >> shift) & 0xFF) <=> ((y >> shift) & 0xFF);
    }
  }
  for (; at < length; ++at) {
    if (const auto order = Folded(a[at]) <=> Folded(b[at]); order != 0) return order;
  }
  return a.size() <=> b.size();
}

bool FoldedBefore(std::string_view a, std::string_view b) {
  return CompareFolded(a, b, FirstDifference(a, b, std::min(a.size(), b.size()))) < 0;
}

// Copies the texts one after the other into `block` and points them at their copies.
void CopyIntoBlock(std::vector<std::string_view>& texts, std::string& block) {
  for (const std::string_view text : texts) block += text;
  size_t offset = 0;
  for (std::string_view& text : texts) {
    text = std::string_view(block).substr(offset, text.size());
    offset += text.size();
  }
}

}  // namespace

bool SortsBefore(std::string_view a, std::string_view b) {
  const size_t length = std::min(a.size(), b.size());
  const size_t first_difference = FirstDifference(a, b, length);
  if (first_difference < length) {  // as a rule the first difference decides, folded too
    const unsigned char folded_a = Folded(a[first_difference]);
    const unsigned char folded_b = Folded(b[first_difference]);
    if (folded_a != folded_b) return folded_a < folded_b;
  }
  const auto order = CompareFolded(a, b, first_difference);
  if (order != 0) return order < 0;
  // Equal but for letter case, so of one length: the first differing byte decides.
  return first_difference < a.size() && static_cast<unsigned char>(a[first_difference]) <
                                            static_cast<unsigned char>(b[first_difference]);
}

SortedStringList::SortedStringList(const SortedStringList& other) {
  *this = other;
}

SortedStringList& SortedStringList::operator=(const SortedStringList& other) {
  if (this == &other) return *this;
  std::vector<std::string_view> texts = other.items_;
  std::string block;
  CopyIntoBlock(texts, block);
  Reset([&] {
    texts_.clear();
    Keep(std::move(block), texts);
    items_ = std::move(texts);
    free_of_exact_repeats_ = other.free_of_exact_repeats_;
    free_of_case_repeats_ = other.free_of_case_repeats_;
    case_repeats_added_ = other.case_repeats_added_;
  });
  return *this;
}

void SortedStringList::Keep(std::string&& block, std::vector<std::string_view>& texts) {
  const char* const before = block.data();
  const char* const kept = texts_.emplace_back(std::move(block)).data();
  if (kept == before) return;  // a short block lives inside the string and moves with it
  for (std::string_view& text : texts) text = {kept + (text.data() - before), text.size()};
}

template <typename Call>
void SortedStringList::Tell(Call call) {
  for (Listener* listener : listeners_) call(*listener);
}

template <typename Change>
void SortedStringList::Reset(Change change) {
  Tell([](Listener& listener) { listener.BeforeReset(); });
  change();
  Tell([](Listener& listener) { listener.AfterReset(); });
}

bool SortedStringList::Add(std::string text) {
  const auto place = std::ranges::upper_bound(items_, text, SortsBefore);
  const bool has_before = place != items_.begin();
  if (has_before && *(place - 1) == text) return false;
  if (Count() >= kMaxCount) throw ListError();
  if ((has_before && EqualIgnoringCase(*(place - 1), text)) ||
      (place != items_.end() && EqualIgnoringCase(*place, text))) {
    case_repeats_added_.push_back(text);
  }
  const auto index = static_cast<int>(place - items_.begin());
  Tell([index](Listener& listener) { listener.BeforeInsert(index); });
  items_.insert(place, texts_.emplace_back(std::move(text)));
  Tell([](Listener& listener) { listener.AfterInsert(); });
  return true;
}

int SortedStringList::FirstAfter(std::string_view text) const {
  return static_cast<int>(std::ranges::upper_bound(items_, text, SortsBefore) - items_.begin());
}

void SortedStringList::AddAll(std::string&& block, std::vector<std::string_view> texts) {
  const size_t room = static_cast<size_t>(kMaxCount - Count());
  const bool overflow = texts.size() > room;
  if (overflow) texts.resize(room);
  free_of_exact_repeats_ = false;
  free_of_case_repeats_ = false;
  case_repeats_added_.clear();
  Keep(std::move(block), texts);
  Reset([&] {
    const auto middle = static_cast<std::ptrdiff_t>(items_.size());
    if (items_.empty()) {
      items_ = std::move(texts);
    } else {
      items_.insert(items_.end(), texts.begin(), texts.end());
    }
    const auto added = items_.begin() + middle;
    if (!std::ranges::is_sorted(added, items_.end(), SortsBefore)) {
      std::ranges::sort(added, items_.end(), SortsBefore);
    }
    std::ranges::inplace_merge(items_.begin(), added, items_.end(), SortsBefore);
  });
  if (overflow) throw ListError();
}

void SortedStringList::AddAll(const std::vector<std::string>& texts) {
  std::vector<std::string_view> views(texts.begin(), texts.end());
  std::string block;
  CopyIntoBlock(views, block);
  AddAll(std::move(block), std::move(views));
}

bool SortedStringList::HoldsIgnoringCase(std::string_view text) const {
  return std::ranges::binary_search(items_, text, FoldedBefore);
}

std::vector<std::string_view> SortedStringList::NewTexts(
    std::vector<std::string_view> texts) const {
  std::erase_if(texts, [this](std::string_view text) { return HoldsIgnoringCase(text); });
  std::ranges::sort(texts, SortsBefore);
  const auto repeats = std::ranges::unique(texts);
  texts.erase(repeats.begin(), repeats.end());
  return texts;
}

void SortedStringList::AddAllNew(std::vector<std::string_view> texts) {
  texts = NewTexts(std::move(texts));
  if (texts.empty()) return;
  std::string block;
  CopyIntoBlock(texts, block);
  AddAll(std::move(block), std::move(texts));
}

int SortedStringList::DeleteExactRepeats() {
  if (free_of_exact_repeats_) return 0;
  free_of_exact_repeats_ = true;
  if (std::ranges::adjacent_find(items_) == items_.end()) return 0;
  const size_t before = items_.size();
  Reset([&] {
    const auto repeats = std::ranges::unique(items_);
    items_.erase(repeats.begin(), repeats.end());
  });
  return static_cast<int>(before - items_.size());
}

int SortedStringList::DeleteCaseRepeats() {
  int deleted = 0;
  if (free_of_case_repeats_) {
    for (const std::string& text : case_repeats_added_) deleted += DeleteCaseRepeatsOf(text);
  } else if (std::ranges::adjacent_find(items_, EqualIgnoringCase) != items_.end()) {
    const size_t before = items_.size();
    Reset([&] {
      const auto repeats = std::ranges::unique(items_, EqualIgnoringCase);
      items_.erase(repeats.begin(), repeats.end());
    });
    deleted = static_cast<int>(before - items_.size());
  }
  free_of_case_repeats_ = true;
  case_repeats_added_.clear();
  return deleted;
}

int SortedStringList::DeleteCaseRepeatsOf(std::string_view text) {
  const auto [first, last] = std::ranges::equal_range(items_, text, FoldedBefore);
  if (last - first < 2) return 0;
  const auto begin = static_cast<int>(first - items_.begin()) + 1;
  const auto end = static_cast<int>(last - items_.begin());
  Tell([begin, end](Listener& listener) { listener.BeforeRemove(begin, end - 1); });
  items_.erase(first + 1, last);
  Tell([](Listener& listener) { listener.AfterRemove(); });
  return end - begin;
}

}  // namespace varnholt

#include "runtime/sorted_strings.h"

#include <algorithm>

#include "runtime/ascii.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

unsigned char Folded(char c) {
  return static_cast<unsigned char>(UpperAscii(c));
}

std::strong_ordering CompareFolded(std::string_view a, std::string_view b) {
  return std::lexicographical_compare_three_way(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char x, char y) { return Folded(x) <=> Folded(y); });
}

bool FoldedBefore(std::string_view a, std::string_view b) {
  return CompareFolded(a, b) < 0;
}

}  // namespace

bool SortsBefore(std::string_view a, std::string_view b) {
  const auto order = CompareFolded(a, b);
  if (order != 0) return order < 0;
  const auto plain = [](char c) { return static_cast<unsigned char>(c); };
  return std::ranges::lexicographical_compare(a, b, {}, plain, plain);
}

SortedStringList::SortedStringList(const SortedStringList& other)
    : items_(other.items_),
      free_of_exact_repeats_(other.free_of_exact_repeats_),
      free_of_case_repeats_(other.free_of_case_repeats_),
      case_repeats_added_(other.case_repeats_added_) {}

SortedStringList& SortedStringList::operator=(const SortedStringList& other) {
  Reset([&] {
    items_ = other.items_;
    free_of_exact_repeats_ = other.free_of_exact_repeats_;
    free_of_case_repeats_ = other.free_of_case_repeats_;
    case_repeats_added_ = other.case_repeats_added_;
  });
  return *this;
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
  items_.insert(place, std::move(text));
  Tell([](Listener& listener) { listener.AfterInsert(); });
  return true;
}

void SortedStringList::AddAll(std::vector<std::string> texts) {
  const size_t room = static_cast<size_t>(kMaxCount - Count());
  const bool overflow = texts.size() > room;
  if (overflow) texts.resize(room);
  free_of_exact_repeats_ = false;
  free_of_case_repeats_ = false;
  case_repeats_added_.clear();
  Reset([&] {
    const auto middle = static_cast<std::ptrdiff_t>(items_.size());
    items_.insert(items_.end(), std::make_move_iterator(texts.begin()),
                  std::make_move_iterator(texts.end()));
    const auto added = items_.begin() + middle;
    if (!std::ranges::is_sorted(added, items_.end(), SortsBefore)) {
      std::ranges::sort(added, items_.end(), SortsBefore);
    }
    std::ranges::inplace_merge(items_.begin(), added, items_.end(), SortsBefore);
  });
  if (overflow) throw ListError();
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

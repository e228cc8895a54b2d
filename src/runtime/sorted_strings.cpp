#include "runtime/sorted_strings.h"

#include <algorithm>

#include "runtime/integer_text.h"
#include "runtime/io_error.h"

namespace varnholt {

bool SortsBefore(std::string_view a, std::string_view b) {
  const auto folded = [](char c) { return static_cast<unsigned char>(UpperAscii(c)); };
  const auto plain = [](char c) { return static_cast<unsigned char>(c); };
  const auto order = std::lexicographical_compare_three_way(
      a.begin(), a.end(), b.begin(), b.end(),
      [&](char x, char y) { return folded(x) <=> folded(y); });
  if (order != 0) return order < 0;
  return std::ranges::lexicographical_compare(a, b, {}, plain, plain);
}

template <typename Change>
void SortedStringList::Reset(Change change) {
  if (listener_) listener_->BeforeReset();
  change();
  if (listener_) listener_->AfterReset();
}

void SortedStringList::Add(std::string text) {
  if (Count() >= kMaxCount) throw ListError();
  const auto place = std::ranges::upper_bound(items_, text, SortsBefore);
  const auto index = static_cast<int>(place - items_.begin());
  if (listener_) listener_->BeforeInsert(index);
  items_.insert(place, std::move(text));
  if (listener_) listener_->AfterInsert();
}

void SortedStringList::AddAll(std::vector<std::string> texts) {
  const size_t room = static_cast<size_t>(kMaxCount - Count());
  const bool overflow = texts.size() > room;
  if (overflow) texts.resize(room);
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

int SortedStringList::DeleteRepeats(
    const std::function<bool(std::string_view, std::string_view)>& same) {
  if (std::ranges::adjacent_find(items_, same) == items_.end()) return 0;
  const size_t before = items_.size();
  Reset([&] {
    const auto repeats = std::ranges::unique(items_, same);
    items_.erase(repeats.begin(), repeats.end());
  });
  return static_cast<int>(before - items_.size());
}

}  // namespace varnholt

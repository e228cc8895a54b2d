// A sorted list of 8-bit texts with the behaviour of a sorted list box: each text added goes to
// its sorted place, items are read by a 0-based index, and the list holds at most 32767 items.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace varnholt {

// The list's order: ASCII letters folded to upper case, compared byte by byte as unsigned
// values; texts equal that way are ordered by their plain bytes. Texts that differ only in
// letter case therefore stand together, and identical texts stand next to each other.
bool SortsBefore(std::string_view a, std::string_view b);

class SortedStringList {
 public:
  static constexpr int kMaxCount = 32767;

  // Told of every change, so that a view can show the list without a copy of its own.
  class Listener {
   public:
    virtual void BeforeInsert(int index) = 0;
    virtual void AfterInsert() = 0;
    virtual void BeforeReset() = 0;
    virtual void AfterReset() = 0;

   protected:
    ~Listener() = default;
  };

  void SetListener(Listener* listener) { listener_ = listener; }

  // Inserts the text at its sorted place; raises ListError when the list is full.
  void Add(std::string text);
  // Adds the texts in their order as Add would, in time proportional to the list's size; when
  // the list fills up, the texts that fit stay added and ListError is raised.
  void AddAll(std::vector<std::string> texts);

  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Get(int index) const { return items_[static_cast<size_t>(index)]; }

  // Walks the list once, deleting every item for which `same(kept, item)` holds, where `kept`
  // is the last item not deleted before it; returns how many items were deleted.
  int DeleteRepeats(const std::function<bool(std::string_view, std::string_view)>& same);

 private:
  template <typename Change>
  void Reset(Change change);

  std::vector<std::string> items_;
  Listener* listener_ = nullptr;
};

}  // namespace varnholt

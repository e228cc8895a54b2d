// A sorted list of 8-bit texts with the behaviour of a sorted list box: each text added goes to
// its sorted place, items are read by a 0-based index, and the list holds at most 32767 items.
#pragma once

#include <cstddef>
#include <deque>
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

  // Told of every change, so that a view can show the list without a copy of its own, and a
  // tally can follow its items without going over all of them.
  class Listener {
   public:
    virtual void BeforeInsert(int index) = 0;
    virtual void AfterInsert() = 0;
    virtual void BeforeRemove(int first, int last) = 0;
    virtual void AfterRemove() = 0;
    virtual void BeforeReset() = 0;
    virtual void AfterReset() = 0;

   protected:
    ~Listener() = default;
  };

  SortedStringList() = default;
  // A copy has the items and no listeners.
  SortedStringList(const SortedStringList& other);
  SortedStringList& operator=(const SortedStringList& other);

  void AddListener(Listener* listener) { listeners_.push_back(listener); }
  void RemoveListener(Listener* listener) { std::erase(listeners_, listener); }

  // Inserts the text at its sorted place, unless an identical item is there already: then
  // nothing changes and the result is false. Raises ListError when a new text finds the list
  // full. Costs a binary search, and the move of the items behind a new one.
  bool Add(std::string text);
  // Adds texts as the list box would, identical ones included, in time proportional to the
  // list's size; when the list fills up, the texts that fit stay added and ListError is raised.
  // The texts are views into the block, which the list keeps: a loaded file becomes a list
  // without a copy of each of its lines.
  void AddAll(std::string&& block, std::vector<std::string_view> texts);
  // The same for separate texts.
  void AddAll(const std::vector<std::string>& texts);
  // Adds, as AddAll, a copy of each text that the list holds in no letter case, once. A text equal
  // but for case to an item stays out, so that the games a walk of DeleteCaseRepeats took out do
  // not come back. The views need not outlive the call.
  void AddAllNew(std::vector<std::string_view> texts);
  // The texts that AddAllNew would add, sorted, each once; when the list has room for only some,
  // it adds the first of them.
  std::vector<std::string_view> NewTexts(std::vector<std::string_view> texts) const;

  int Count() const { return static_cast<int>(items_.size()); }
  // True when an item equals the text but for the case of the letters a to z.
  bool HoldsIgnoringCase(std::string_view text) const;
  std::string_view Get(int index) const { return items_[static_cast<size_t>(index)]; }
  // The index of the first item that sorts after `text`, or the count when none does.
  int FirstAfter(std::string_view text) const;

  // Walks the list once, deleting every item identical to the one before it; returns how many
  // items were deleted. Free of cost while the list has been free of such items since the last
  // walk.
  int DeleteExactRepeats();
  // The same for items equal but for the case of the letters a to z: the first item of each
  // run of such items stays. Looks only at the runs that adds have made since the last walk.
  int DeleteCaseRepeats();

 private:
  template <typename Change>
  void Reset(Change change);
  template <typename Call>
  void Tell(Call call);
  // Keeps the block and turns the views into it into views into the kept block.
  void Keep(std::string&& block, std::vector<std::string_view>& texts);
  int DeleteCaseRepeatsOf(std::string_view text);

  // The texts the items are, each a view into a text the list keeps: a block or a single text.
  // A deque keeps its texts in place as it grows; deleted items leave their text behind.
  std::deque<std::string> texts_;
  std::vector<std::string_view> items_;
  bool free_of_exact_repeats_ = true;
  bool free_of_case_repeats_ = true;
  std::vector<std::string> case_repeats_added_;  // texts added beside an item equal but for case
  std::vector<Listener*> listeners_;
};

}  // namespace varnholt

#include "core/longest_line.h"

#include <algorithm>

namespace varnholt {

LongestLine::LongestLine(ArchiveList& lines) : lines_(lines) {
  lines_.AddListener(this);
  Measure();
}

LongestLine::~LongestLine() {
  lines_.RemoveListener(this);
}

void LongestLine::AfterInsert() {
  length_ = std::max(length_, lines_.Get(inserted_).size());
}

// Only the removal of a line of the longest length makes the list be measured again.
void LongestLine::BeforeRemove(int first, int last) {
  for (int i = first; i <= last && !longest_removed_; ++i) {
    longest_removed_ = lines_.Get(i).size() == length_;
  }
}

void LongestLine::AfterRemove() {
  if (longest_removed_) Measure();
  longest_removed_ = false;
}

void LongestLine::Measure() {
  length_ = 0;
  for (int i = 0; i < lines_.Count(); ++i) length_ = std::max(length_, lines_.Get(i).size());
}

}  // namespace varnholt

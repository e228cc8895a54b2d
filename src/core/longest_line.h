// The length of the archive list's longest line, kept up to date through the list's changes:
// a view of the list is as wide as its widest line, in a font of fixed pitch, and scrolls
// sideways to it, without going over every item at each change.
#pragma once

#include <cstddef>

#include "core/score_archive.h"

namespace varnholt {

class LongestLine : private ArchiveList::Listener {
 public:
  explicit LongestLine(ArchiveList& lines);
  ~LongestLine();
  LongestLine(const LongestLine&) = delete;
  LongestLine& operator=(const LongestLine&) = delete;

  // In characters.
  size_t Length() const { return length_; }

 private:
  void BeforeInsert(int index) override { inserted_ = index; }
  void AfterInsert() override;
  void BeforeRemove(int first, int last) override;
  void AfterRemove() override;
  void BeforeReset() override {}
  void AfterReset() override { Measure(); }
  void Measure();

  ArchiveList& lines_;
  size_t length_ = 0;
  int inserted_ = 0;
  bool longest_removed_ = false;
};

}  // namespace varnholt

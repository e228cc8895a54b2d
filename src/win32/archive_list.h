// The archive window's list box: the platform's list control showing the archive list itself,
// in the list's order, with no copy of its items. The control holds only the number of items
// (a no-data list) and draws each item from the archive when it comes into view; every change
// of the archive reaches it through the list's listener.
#pragma once

#include <windows.h>

#include "core/score_archive.h"
#include "win32/controls.h"

namespace varnholt {

class ArchiveListBox : private SortedStringList::Listener {
 public:
  ArchiveListBox(const ControlArgs& args, ArchiveList& archive);
  ArchiveListBox(const ArchiveListBox&) = delete;
  ArchiveListBox& operator=(const ArchiveListBox&) = delete;
  ~ArchiveListBox();

  // Draws an item, on the window's WM_DRAWITEM.
  void Draw(const DRAWITEMSTRUCT& item) const;
  // The item height of the design (15 pixels at 96 dots per inch) at the window's scale.
  void SetItemHeight(int height) const;

  HWND hwnd;

 private:
  void BeforeInsert(int index) override { inserting_ = index; }
  void AfterInsert() override;
  void BeforeRemove(int first, int last) override;
  void AfterRemove() override;
  void BeforeReset() override;
  void AfterReset() override;
  void SetRedraw(bool redraw) const;

  ArchiveList& archive_;
  int inserting_ = 0;
};

}  // namespace varnholt

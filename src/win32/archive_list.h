// The archive window's list: the platform's list view showing the archive list itself, in the
// list's order, with no copy of its items. The control holds only the number of items (a
// virtual list) and asks for each item's text when it draws it or a screen reader reads it;
// every change of the archive reaches it through the list's listener. Screen readers get the
// list by its name and each game in words (list_accessible).
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "core/longest_line.h"
#include "core/score_archive.h"
#include "events/filtered_archive.h"
#include "win32/controls.h"

namespace varnholt {

class ArchiveListView : private SortedStringList::Listener {
 public:
  // Shows the rows of `shown`, the filter's view of `archive`.
  ArchiveListView(const ControlArgs& args, FilteredArchive& shown, ArchiveList& archive);
  ArchiveListView(const ArchiveListView&) = delete;
  ArchiveListView& operator=(const ArchiveListView&) = delete;
  ~ArchiveListView();

  // Gives an item's text, on the window's LVN_GETDISPINFO.
  void GiveText(NMLVDISPINFOW& request) const;
  // The item height of the design (15 pixels at 96 dots per inch) at `dpi`.
  void SetItemHeight(int dpi);
  // Makes the one column as wide as the longest line: the list scrolls sideways where that is
  // wider than the list. For the list's font.
  void FitColumn() const;
  // The selected row, or -1; makes a row selected, focused and in view.
  int SelectedRow() const;
  void SelectRow(int row) const;

  HWND hwnd;

 private:
  void BeforeInsert(int index) override { inserting_ = index; }
  void AfterInsert() override;
  void BeforeRemove(int first, int last) override;
  void AfterRemove() override;
  void BeforeReset() override;
  void AfterReset() override;

  void SetCount() const;
  // Stops the list's drawing until the message being handled ends: the changes of a read, or
  // of a refresh, are drawn once, at the paint after them.
  void HoldDrawing();
  static LRESULT CALLBACK ListProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR id, DWORD_PTR list);
  // The selected and the focused item stay on their games while items come and go before them:
  // the items from `first` on move by `shift`, and a mark on an item from `first` to `last`
  // goes with it.
  void MoveMarks(int first, int last, int shift) const;

  std::string name_;  // what screen readers call the list
  FilteredArchive& shown_;
  LongestLine longest_line_;  // of the whole archive, for the column's width
  int inserting_ = 0;
  bool drawing_held_ = false;
  // The longest line's length the column was fitted to; none at first.
  mutable size_t fitted_length_ = static_cast<size_t>(-1);
};

}  // namespace varnholt

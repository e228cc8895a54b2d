// The archive list as the archive window's list shows it: a view over the one list, no copy.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QMenu>
#include <QStyledItemDelegate>

#include "core/longest_line.h"
#include "core/score_archive.h"
#include "events/archive_window.h"

namespace varnholt {

class ArchiveListModel : public QAbstractListModel, private SortedStringList::Listener {
 public:
  // The rows the filter shows of the archive.
  explicit ArchiveListModel(FilteredArchive& archive, QObject* parent);
  ~ArchiveListModel() override;

  int rowCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  void BeforeInsert(int index) override;
  void AfterInsert() override;
  void BeforeRemove(int first, int last) override;
  void AfterRemove() override;
  void BeforeReset() override;
  void AfterReset() override;

  FilteredArchive& archive_;
};

// Items as wide as the longest line in the list's font of fixed pitch, so that the list scrolls
// sideways to a long line rather than cut it.
class ArchiveItemDelegate : public QStyledItemDelegate {
 public:
  ArchiveItemDelegate(const LongestLine& longest_line, QObject* parent)
      : QStyledItemDelegate(parent), longest_line_(longest_line) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const LongestLine& longest_line_;
};

// A sorted list box showing the archive list, or the games the filter matches. Its items are all
// of one size, so that it lays out in constant time whatever the archive's size; hidden, it lays
// out nothing. Ctrl+C copies the current game, its menu (right click, Shift+F10) every game shown.
class ArchiveListBox : public QListView {
 public:
  ArchiveListBox(ArchiveWindow& events, QWidget* parent);

  // Makes the row current and selected, in view.
  void SelectRow(int row);

  QMenu* const Menu;
  QAction* const CopyShown;

 protected:
  // Coming in without a current game, the list gets none, as the platform's list control: the
  // first arrow key then selects the first game, not the second.
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  ArchiveWindow& events_;
  LongestLine longest_line_;  // told of changes before the model
  ArchiveListModel model_;
  ArchiveItemDelegate delegate_;
};

}  // namespace varnholt

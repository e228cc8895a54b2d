/*
 * Shows the filtered archive as a list without copying it. The model reads a row from the archive
 * when the view asks for it, and turns the archive's notices of changes into the calls Qt expects
 * around them. The delegate widens items to the longest line, and the list box adds copying, the
 * menu and its own handling of focus. Lines are held in Windows-1252 and converted on their way to
 * the screen or clipboard.
 */
#include "qt/archive_view.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>

#include "events/spoken_game.h"
#include "qt/windows1252.h"

namespace varnholt {
namespace {

void ToClipboard(const std::string& text) {
  // With nothing to copy, the clipboard keeps what it had.
  if (!text.empty()) QGuiApplication::clipboard()->setText(FromWindows1252(text));
}

}  // namespace

ArchiveListModel::ArchiveListModel(FilteredArchive& archive, QObject* parent)
    : QAbstractListModel(parent), archive_(archive) {
  archive_.AddListener(this);
}

ArchiveListModel::~ArchiveListModel() {
  archive_.RemoveListener(this);
}

int ArchiveListModel::rowCount(const QModelIndex& parent) const {
  // Only the root, an invalid index, has rows: the items of a flat list have no children.
  return parent.isValid() ? 0 : archive_.Count();
}

QVariant ArchiveListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= archive_.Count()) return {};
  if (role == Qt::DisplayRole) return FromWindows1252(archive_.Get(index.row()));
  if (role == Qt::AccessibleTextRole) {
    return QString::fromStdString(SpokenArchiveLine(archive_.Get(index.row())));
  }
  return {};
}

// Qt needs the begin call before the rows change and the end call after, so each Before notice
// must be followed by its After.
void ArchiveListModel::BeforeInsert(int index) {
  beginInsertRows({}, index, index);
}
void ArchiveListModel::AfterInsert() {
  endInsertRows();
}
void ArchiveListModel::BeforeRemove(int first, int last) {
  beginRemoveRows({}, first, last);
}
void ArchiveListModel::AfterRemove() {
  endRemoveRows();
}
void ArchiveListModel::BeforeReset() {
  beginResetModel();
}
void ArchiveListModel::AfterReset() {
  endResetModel();
}

// The size of an item of the text shown, widened by the characters the longest line has more.
QSize ArchiveItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // Both lengths are cast to int so that the difference can be negative. With a longest line of 60
  // characters and an item of 52, the item gets 8 more widths of "0".
  const int more =
      static_cast<int>(longest_line_.Length()) - static_cast<int>(index.data().toString().size());
  size.rwidth() += std::max(0, more) * option.fontMetrics.horizontalAdvance(QLatin1Char('0'));
  return size;
}

ArchiveListBox::ArchiveListBox(ArchiveWindow& events, QWidget* parent)
    : QListView(parent),
      Menu(new QMenu(this)),
      CopyShown(Menu->addAction(FromWindows1252(kCopyShownItem))),
      events_(events),
      longest_line_(events.Archive().lines),
      model_(events.Shown(), this),
      delegate_(longest_line_, this) {
  connect(CopyShown, &QAction::triggered, [this] { ToClipboard(events_.CopyShown("\n")); });
  setModel(&model_);
  setItemDelegate(&delegate_);
  // The view measures one item and takes its size for the rest, which relies on sizeHint bringing
  // lines of different lengths to one width.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ArchiveListBox::focusInEvent(QFocusEvent* event) {
  const bool had_current = currentIndex().isValid();
  QListView::focusInEvent(event);
  // The base class makes a first item current when there was none, so the state is read before its
  // call and that choice is undone after it.
  if (!had_current) selectionModel()->clearCurrentIndex();
}

void ArchiveListBox::SelectRow(int row) {
  const QModelIndex index = model_.index(row, 0);
  setCurrentIndex(index);
  scrollTo(index);
}

void ArchiveListBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    ToClipboard(events_.CopyRow(currentIndex().isValid() ? currentIndex().row() : -1, "\n"));
  } else if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    // The menu's key on keyboards without the menu key, as on Windows: at the current game.
    const QRect item = visualRect(currentIndex());
    // Without a current item in the layout the rectangle is invalid, and the menu opens at the
    // viewport's top left corner.
    Menu->popup(viewport()->mapToGlobal(item.isValid() ? item.bottomLeft() : QPoint()));
  } else {
    QListView::keyPressEvent(event);
  }
}

void ArchiveListBox::contextMenuEvent(QContextMenuEvent* event) {
  Menu->popup(event->globalPos());
}

}  // namespace varnholt

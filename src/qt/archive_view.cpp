#include "qt/archive_view.h"

#include "events/spoken_game.h"
#include "qt/windows1252.h"

namespace varnholt {

ArchiveListModel::ArchiveListModel(ArchiveList& archive, QObject* parent)
    : QAbstractListModel(parent), archive_(archive) {
  archive_.AddListener(this);
}

ArchiveListModel::~ArchiveListModel() {
  archive_.RemoveListener(this);
}

int ArchiveListModel::rowCount(const QModelIndex& parent) const {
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
  const int more =
      static_cast<int>(longest_line_.Length()) - static_cast<int>(index.data().toString().size());
  size.rwidth() += std::max(0, more) * option.fontMetrics.horizontalAdvance(QLatin1Char('0'));
  return size;
}

ArchiveListBox::ArchiveListBox(ArchiveList& archive, QWidget* parent)
    : QListView(parent),
      longest_line_(archive),
      model_(archive, this),
      delegate_(longest_line_, this) {
  setModel(&model_);
  setItemDelegate(&delegate_);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ArchiveListBox::focusInEvent(QFocusEvent* event) {
  const bool had_current = currentIndex().isValid();
  QListView::focusInEvent(event);
  if (!had_current) selectionModel()->clearCurrentIndex();
}

}  // namespace varnholt

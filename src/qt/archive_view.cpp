#include "qt/archive_view.h"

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
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= archive_.Count()) return {};
  return FromWindows1252(archive_.Get(index.row()));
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

ArchiveListBox::ArchiveListBox(ArchiveList& archive, QWidget* parent)
    : QListView(parent), model_(archive, this) {
  setModel(&model_);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

}  // namespace varnholt

/*
 * Lets the player pick the game folder from a list or add one through a file dialog. A path enters
 * the list through AddFolder, which stores its raw bytes in the item and selects it, and leaves
 * through Chosen, which reads the selected item. OK and activating an item both end in accept,
 * where a folder without the high-score file needs a Yes before the dialog closes. The chooser
 * runs the dialog modally and turns a cancel into no value.
 */
#include "qt/game_folder_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QVBoxLayout>

#include "core/virtual_store.h"
#include "qt/no_dialog_history.h"
#include "qt/second_start.h"
#include "qt/shown_path.h"

namespace varnholt {
namespace {

constexpr int kListWidth = 520;

std::filesystem::path PathOf(const QString& chosen) {
  return QFile::encodeName(QDir::fromNativeSeparators(chosen)).toStdString();
}

}  // namespace

GameFolderDialog::GameFolderDialog(const FoundFolders& found, const std::filesystem::path& current,
                                   QWidget* parent)
    : QDialog(parent),
      Sentence(new QLabel(tr("Choose the folder that holds hs.dat, the game's high-score file. "
                             "Varnholt reads it there and keeps its own files beside it."),
                          this)),
      ListLabel(new QLabel(QString::fromUtf8(FoundFoldersHeading(found)), this)),
      Folders(new QListWidget(this)),
      Browse(new QPushButton(tr("&Browse\u2026"), this)),
      Buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
  setWindowTitle(tr(kGameFolderDialogTitle));
  Sentence->setWordWrap(true);
  ListLabel->setWordWrap(true);
  ListLabel->setBuddy(Folders);
  Folders->setAccessibleName(tr("Game folders"));
  Folders->setMinimumWidth(kListWidth);
  for (const auto& folder : found.folders) AddFolder(folder);
  // AddFolder selects what it adds, so adding `current` last leaves it chosen. When `current` is
  // empty the last folder found would stay chosen, and the next line moves the choice to the
  // first.
  if (!current.empty()) AddFolder(current);
  if (current.empty() && Folders->count() > 0) Folders->setCurrentRow(0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Sentence);
  layout->addWidget(ListLabel);
  layout->addWidget(Folders);
  layout->addWidget(Browse, 0, Qt::AlignLeft);
  layout->addWidget(Buttons);
  const auto update_ok = [this] {
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(Folders->currentItem() != nullptr);
  };
  connect(Folders, &QListWidget::currentItemChanged, this, update_ok);
  connect(Folders, &QListWidget::itemActivated, this, &QDialog::accept);
  connect(Browse, &QPushButton::clicked, this, [this] { BrowseClick(); });
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The starting selection was made before the signal was connected, so the OK button's state is
  // set once by hand; an empty list leaves it disabled.
  update_ok();
  Buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  setTabOrder(Folders, Browse);
  setTabOrder(Browse, Buttons);
  Folders->setFocus();
}

// An item keeps its folder's path as the file system spells it, which its text may not.
std::filesystem::path GameFolderDialog::Chosen() const {
  const QListWidgetItem* item = Folders->currentItem();
  if (item == nullptr) return {};
  return item->data(Qt::UserRole).toByteArray().toStdString();
}

void GameFolderDialog::AddFolder(const std::filesystem::path& folder) {
  const QString shown = ShownPath(folder);
  QList<QListWidgetItem*> listed = Folders->findItems(shown, Qt::MatchExactly);
  // A folder already listed is selected again instead of getting a second row, as when `current`
  // is also among the folders found.
  QListWidgetItem* item = listed.isEmpty() ? new QListWidgetItem(shown, Folders) : listed.front();
  item->setData(Qt::UserRole, QByteArray(folder.c_str()));
  Folders->setCurrentItem(item);
}

// Qt's own folder dialog, never the desktop's: that one keeps state of its own in the user's
// files.
void GameFolderDialog::BrowseClick() {
  const std::filesystem::path start = Chosen();
  // Declared before the file dialog and so destroyed after it, which keeps the settings diverted
  // until the dialog is gone.
  const UserSettingsNowhere no_history;
  QFileDialog files(this, tr("Choose the folder that holds hs.dat"),
                    start.empty() ? QDir::homePath() : ShownPath(start));
  files.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  files.setFileMode(QFileDialog::Directory);
  if (files.exec() == QDialog::Accepted && !files.selectedFiles().isEmpty()) {
    AddFolder(PathOf(files.selectedFiles().front()));
  }
}

void GameFolderDialog::accept() {
  const std::filesystem::path folder = Chosen();
  // With nothing chosen the dialog stays open, so an accepted dialog has a folder to give.
  if (folder.empty()) return;
  // The box comes up only when the file is absent. No is the default and closing the box counts as
  // No, so only a Yes goes on.
  if (!HoldsHsFile(folder) &&
      QMessageBox::warning(this, tr(kGameFolderDialogTitle),
                           tr("%1 holds no hs.dat.\n\nVarnholt would keep its files there and "
                              "show no high scores until the game writes hs.dat there. Use this "
                              "folder all the same?")
                               .arg(ShownPath(folder)),
                           QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No) != QMessageBox::Yes) {
    return;
  }
  QDialog::accept();
}

std::optional<std::filesystem::path> DialogGameFolderChooser::Choose(
    const FoundFolders& found, const std::filesystem::path& current) {
  GameFolderDialog dialog(found, current, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

void DialogGameFolderChooser::TellHeld(const RunningCopy& copy) {
  // A running copy that answers comes to the front; otherwise a box shows the text with this
  // ending.
  MeetRunningCopy(copy, kNotSwitchedAfter);
}

}  // namespace varnholt

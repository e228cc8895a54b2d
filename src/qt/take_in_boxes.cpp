/*
 * Asks the user, in modal boxes over the owner window, what to take in and whether to go on, and
 * gives back plain values. Each call blocks until its box closes. A cancelled choice comes back as
 * nullopt.
 */
#include "qt/take_in_boxes.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "qt/no_dialog_history.h"
#include "qt/windows1252.h"

namespace varnholt {
namespace {

QString Text(std::string_view text) {
  return FromWindows1252(text);
}

}  // namespace

// Qt's own dialog, never the desktop's, which keeps state of its own in the user's files.
std::optional<std::filesystem::path> QtTakeInBoxes::ChooseScores() {
  // Declared before the dialog, so it is destroyed after it and covers the dialog's whole life.
  const UserSettingsNowhere no_history;
  QFileDialog files(&owner_,
                    QStringLiteral("Choose the game folder, or its ScoreArc.txt, to take in"),
                    QDir::homePath());
  files.setOptions(QFileDialog::DontUseNativeDialog);
  files.setFileMode(QFileDialog::Directory);
  if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return std::nullopt;
  return QFile::encodeName(QDir::fromNativeSeparators(files.selectedFiles().front())).toStdString();
}

bool QtTakeInBoxes::ConfirmTakeIn(std::string_view text) {
  QMessageBox box(QMessageBox::Question, Text(kTakeInScoresTitle), Text(text), QMessageBox::Cancel,
                  &owner_);
  QPushButton* take_in = box.addButton(Text(kTakeInButton), QMessageBox::AcceptRole);
  box.setDefaultButton(take_in);
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  // Esc or closing the box counts as Cancel, so only a press of this very button gives true.
  return box.clickedButton() == take_in;
}

void QtTakeInBoxes::TellNotTakenIn(std::string_view text) {
  QMessageBox::information(&owner_, Text(kTakeInScoresTitle), Text(text));
}

}  // namespace varnholt

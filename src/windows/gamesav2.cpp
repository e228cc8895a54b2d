/*
 * Loads the score archive into archive_, which ListBox1 shows, and renews the summary in Label1
 * when the window is activated, clicked on its empty area or asked to close.
 */
#include "windows/gamesav2.h"

#include <QCloseEvent>
#include <QMouseEvent>

#include "windows/activation.h"
#include "windows/error_box.h"
#include "windows/fonts.h"
#include "windows/windows1252.h"

namespace varnholt {

TForm2::TForm2(std::filesystem::path folder)
    : folder_(std::move(folder)),
      Label1(new QLabel(QStringLiteral("Label1"), this)),
      ListBox1(new ArchiveListBox(archive_, this)) {
  setWindowTitle(QStringLiteral("score archive"));
  setFont(FormFont());
  Label1->setGeometry(8, 8, 161, 17);
  ListBox1->setGeometry(8, 24, 161, 417);
  ListBox1->setFont(FixedPitchFont());
  move(437, 3);
  resize(177, 451);
  ActivationTracker::Instance().Register(this, [this] { FormActivate(); });
  // An error while loading is shown in the error box, and the window is still made.
  Guarded([this] { FormCreate(); });
}

void TForm2::FormCreate() {
  LoadArchive(folder_, archive_);
}

void TForm2::FormActivate() {
  RefreshSummary();
}

void TForm2::FormClick() {
  RefreshSummary();
}

void TForm2::FormResize() {
  // Leaves 16 pixels across and 10 below: 177 by 451 gives 161 by 417.
  ListBox1->resize(std::max(0, width() - 16), std::max(0, height() - ListBox1->y() - 10));
}

void TForm2::RefreshSummary() {
  Label1->setText(FromWindows1252(RefreshArchive(archive_)));
}

void TForm2::closeEvent(QCloseEvent* event) {
  event->ignore();
  RefreshSummary();
  hide();
}

void TForm2::mouseReleaseEvent(QMouseEvent* event) {
  // A label passes its mouse events on to the window, so clicks on a child are sorted out here.
  if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) {
    FormClick();
  }
}

void TForm2::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

}  // namespace varnholt

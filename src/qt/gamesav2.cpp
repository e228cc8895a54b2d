/*
 * Builds the archive window and hands its events to events_, whose filter decides the list's rows.
 * Text typed in the find box goes through FindChange, which refilters and restores the selection,
 * and FindToList moves the focus on to the list. Closing only hides the window, so its state lasts
 * until the object is destroyed.
 */
#include "qt/gamesav2.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QWindow>
#include <utility>

#include "qt/activation.h"
#include "qt/design.h"
#include "qt/windows1252.h"

namespace varnholt {

TForm2::TForm2(Session& session, ErrorGuard& guard)
    : Label1(new CaptionLabel(kSummaryAtCreation, this)),
      events_(session, *Label1, guard),
      FindLabel(new QLabel(FromWindows1252(kFindLabel), this)),
      Find(new FindBox(
          this, [this](std::string_view text) { FindChange(text); }, [this] { FindToList(); })),
      ListBox1(new ArchiveListBox(events_, this)) {
  // An owned window, yet one that is minimised and maximised as a main window is.
  setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setWindowTitle(FromWindows1252(kArchiveWindowTitle));
  setFont(FormFont());
  SetGeometry(*Label1, kSummaryRect);
  Label1->setAccessibleName(FromWindows1252(kSummaryName));
  SetGeometry(*ListBox1, kListBox1Rect);
  SetGeometry(*FindLabel, kFindLabelRect);
  SetGeometry(*Find, kFindRect);
  FindLabel->setBuddy(Find);
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, [this] {
    Find->setFocus(Qt::ShortcutFocusReason);
    Find->selectAll();
  });
  ListBox1->setFont(FixedPitchFont());
  ListBox1->setAccessibleName(FromWindows1252(kArchiveWindowTitle));
  move(kArchiveWindowRect.left, kArchiveWindowRect.top);
  resize(kArchiveWindowClient.width, kArchiveWindowClient.height);
  // Qt 6.4 gives screen readers no text of a label: the counts are the summary's description.
  Label1->OnTextSet([this] {
    Label1->setAccessibleDescription(Label1->text());
    FitWidth();
  });
  ActivationTracker::Instance().Register(this, [this] { events_.FormActivate(); });
}

void TForm2::SetOwner(QWidget& owner) {
  // windowHandle() is null until a widget has a platform window, and winId() forces one to be
  // made, so both calls must come before the handles are used.
  winId();  // both windows' platform windows made now
  owner.winId();
  windowHandle()->setTransientParent(owner.windowHandle());
}

void TForm2::FitWidth() {
  // A width given since the creation stays, as it would after a fit at the creation.
  if (std::exchange(width_fitted_, true) || width() != kArchiveWindowClient.width) return;
  resize(ArchiveClientWidth(Label1->WidthFor(WidestSummary())), height());
}

void TForm2::FindChange(std::string_view text) {
  const QModelIndex current = ListBox1->currentIndex();
  const int line = current.isValid() ? events_.Shown().LineOf(current.row()) : -1;
  events_.FindChange(text);
  const int row = line >= 0 ? events_.Shown().RowOf(line) : -1;
  if (row >= 0) ListBox1->SelectRow(row);
}

void TForm2::FindToList() {
  ListBox1->setFocus(Qt::TabFocusReason);
  if (!ListBox1->currentIndex().isValid() && events_.Shown().Count() > 0) ListBox1->SelectRow(0);
}

void TForm2::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps Qt from closing the window itself; it is hidden here once the close
  // handler has run.
  event->ignore();
  events_.FormCloseQuery();
  hide();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm2::mouseReleaseEvent(QMouseEvent* event) {
  // Only a click on the bare window counts, not one over a label or the list.
  if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) {
    events_.FormClick();
  }
}

void TForm2::showEvent(QShowEvent* event) {
  FitWidth();
  QWidget::showEvent(event);
}

void TForm2::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const Size list = FillBelow({width(), height()}, kListBox1Rect.top);
  ListBox1->resize(list.width, list.height);
}

}  // namespace varnholt

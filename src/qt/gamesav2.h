// The archive window: the archive list in a sorted list box under a one-line summary.
#pragma once

#include <QWidget>

#include "events/archive_window.h"
#include "qt/archive_view.h"
#include "qt/text_controls.h"

namespace varnholt {

class TForm2 : public QWidget {
 public:
  // Shows the archive of the `session`, which outlives the window.
  TForm2(Session& session, ErrorGuard& guard);
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;

  ArchiveWindow& Events() { return events_; }
  ArchiveList& Archive() { return events_.Archive().lines; }
  // Makes the window belong to `owner`, as a window of the same program: it stays in front of
  // it, has no taskbar entry of its own and is minimised with it where the desktop honours that
  // (on X11 through WM_TRANSIENT_FOR, which Qt sets for a window of the dialog type).
  void SetOwner(QWidget& owner);
  // Makes the window wide enough for the longest summary in the font it got, once: at its first
  // showing, or when its label first gets a text, whichever comes first. A window that stays
  // hidden never measures its font.
  void FitWidth();

  CaptionLabel* const Label1;
  ArchiveListBox* const ListBox1;

 protected:
  void closeEvent(QCloseEvent* event) override;   // the close request only hides the window
  void keyPressEvent(QKeyEvent* event) override;  // Esc is a close request
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;  // before the window is on the screen

 private:
  ArchiveWindow events_;
  bool width_fitted_ = false;
};

}  // namespace varnholt

// The archive window: the archive list in a sorted list box under a one-line summary.
#pragma once

#include <QLabel>
#include <QWidget>

#include "events/archive_window.h"
#include "qt/archive_view.h"
#include "qt/find_box.h"
#include "qt/text_controls.h"

namespace varnholt {

class TForm2 : public QWidget {
 public:
  // Shows the archive of the `session`, which outlives the window.
  TForm2(Session& session, ErrorGuard& guard);
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;
  // The list goes before the events: its model listens to their filter's view.
  ~TForm2() override { delete ListBox1; }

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

 private:
  ArchiveWindow events_;  // made before the list, which shows its filter's rows

 public:
  QLabel* const FindLabel;  // "Find:", whose access key Alt+F reaches the find box
  FindBox* const Find;      // before the list in the tab order; Ctrl+F reaches it too
  ArchiveListBox* const ListBox1;

 protected:
  void closeEvent(QCloseEvent* event) override;   // the close request only hides the window
  void keyPressEvent(QKeyEvent* event) override;  // Esc is a close request
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;  // before the window is on the screen

 private:
  // The filter takes the find box's new text; a selected game that it still shows stays
  // selected and in view.
  void FindChange(std::string_view text);
  // Down or Enter in the find box: the focus goes to the list, on the first game shown unless
  // the selected one is shown.
  void FindToList();

  bool width_fitted_ = false;
};

}  // namespace varnholt

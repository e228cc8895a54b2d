// The archive window: the archive list in a list under a one-line summary. Its close request
// only hides it. What only a shown window needs (the list, the width for the longest summary)
// is made at its first showing: a start that never shows it does not pay for them.
#pragma once

#include <optional>

#include "events/activation.h"
#include "events/archive_window.h"
#include "win32/archive_list.h"
#include "win32/controls.h"
#include "win32/find_box.h"
#include "win32/popup_menu.h"
#include "win32/window.h"

namespace varnholt {

class TForm2 : public Window {
 public:
  // Shows the archive of the `session`, which outlives the window.
  TForm2(Session& session, ErrorGuard& guard, ActivationRule& activation);
  ~TForm2() override;

  ArchiveWindow& Events() { return events_; }
  ArchiveList& Archive() { return events_.Archive().lines; }
  // Shows the window and brings it to the front.
  void Show();
  // The window's own keys, before the dialog manager's: Ctrl+F anywhere puts the focus in the
  // find box, Ctrl+C in the list copies the selected game. True when the message is done with.
  bool TakeKey(const MSG& message) const;

  Label Label1;
  HWND FindLabel;  // "Find:", whose access key Alt+F reaches the find box
  FindBox Find;    // before the list in the tab order
  std::optional<ArchiveListView>
      ListBox1;        // the archive list's view; none before the first showing
  PopupMenu ListMenu;  // the list's right click and Shift+F10

 protected:
  std::optional<LRESULT> Handle(UINT message, WPARAM wparam, LPARAM lparam) override;
  void DpiChanged() override;

 private:
  // Makes the list and gives the window its width, as it is first shown.
  void FirstShowing();
  // The filter takes the find box's new text; a selected game that it still shows stays
  // selected and in view.
  void FindChange(std::string_view text);
  // Down or Enter in the find box: the focus goes to the list, on the first game shown unless
  // the selected one is shown.
  void FindToList();

  ArchiveWindow events_;
  ActivationRule& activation_;
};

}  // namespace varnholt

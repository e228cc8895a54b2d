// The archive window: the archive list in a list under a one-line summary. Its close request
// only hides it. What only a shown window needs (the list, the width for the longest summary)
// is made at its first showing: a start that never shows it does not pay for them.
#pragma once

#include <optional>

#include "events/activation.h"
#include "events/archive_window.h"
#include "win32/archive_list.h"
#include "win32/controls.h"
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

  Label Label1;
  std::optional<ArchiveListView> ListBox1;  // the archive list's view; none before the first showing

 protected:
  std::optional<LRESULT> Handle(UINT message, WPARAM wparam, LPARAM lparam) override;
  void DpiChanged() override;

 private:
  // Makes the list and gives the window its width, as it is first shown.
  void FirstShowing();

  ArchiveWindow events_;
  ActivationRule& activation_;
};

}  // namespace varnholt

// The archive window: the archive list in a list under a one-line summary. Its close request
// only hides it.
#pragma once

#include <filesystem>

#include "events/activation.h"
#include "events/archive_window.h"
#include "win32/archive_list.h"
#include "win32/controls.h"
#include "win32/window.h"

namespace varnholt {

class TForm2 : public Window {
 public:
  TForm2(std::filesystem::path folder, ErrorGuard& guard, ActivationRule& activation);
  ~TForm2() override;

  ArchiveWindow& Events() { return events_; }
  ArchiveList& Archive() { return events_.Archive().lines; }
  // Shows the window and brings it to the front.
  void Show();

  Label Label1;

 private:
  ArchiveWindow events_;  // holds the archive: made before the list that shows it

 public:
  ArchiveListView ListBox1;

 protected:
  std::optional<LRESULT> Handle(UINT message, WPARAM wparam, LPARAM lparam) override;
  void DpiChanged() override;

 private:
  ActivationRule& activation_;
};

}  // namespace varnholt

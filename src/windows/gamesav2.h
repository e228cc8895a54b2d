// The archive window: the archive list in a sorted list box under a one-line summary.
#pragma once

#include <QLabel>
#include <QWidget>
#include <filesystem>

#include "core/score_archive.h"
#include "windows/archive_view.h"

namespace varnholt {

class TForm2 : public QWidget {
  std::filesystem::path folder_;
  ArchiveList archive_;  // the list box's items: made before the list box that shows them

 public:
  explicit TForm2(std::filesystem::path folder);

  ArchiveList& Archive() { return archive_; }

  void FormCreate();
  void FormActivate();
  void FormClick();
  void FormResize();

  QLabel* const Label1;
  ArchiveListBox* const ListBox1;

 protected:
  void closeEvent(QCloseEvent* event) override;  // the close request only hides the window
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void RefreshSummary();
};

}  // namespace varnholt

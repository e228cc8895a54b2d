// What the archive window's events do: it holds the archive, loads it when created, and
// refreshes its summary (removing duplicates but for letter case) when it is activated,
// clicked or asked to close. Its close request only hides it, which the front end does.
#pragma once

#include <filesystem>

#include "core/score_archive.h"
#include "events/controls.h"
#include "events/error_guard.h"

namespace varnholt {

inline constexpr std::string_view kArchiveWindowTitle = "score archive";
inline constexpr std::string_view kSummaryAtCreation = "Label1";

class ArchiveWindow {
 public:
  // `label` is the summary above the list.
  ArchiveWindow(std::filesystem::path folder, Caption& label, ErrorGuard& guard)
      : folder_(std::move(folder)), label_(label), guard_(guard) {}

  void FormCreate();
  void FormActivate() { Refresh(); }
  void FormClick() { Refresh(); }
  void FormCloseQuery() { Refresh(); }

  // The archive list: the items of the window's list box.
  ScoreArchive& Archive() { return archive_; }

 private:
  void Refresh();

  std::filesystem::path folder_;
  Caption& label_;
  ErrorGuard& guard_;
  ScoreArchive archive_;
};

}  // namespace varnholt

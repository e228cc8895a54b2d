// The boxes of "Take in scores...": the shell's folder dialog, a dialog of the preview with its
// "Take in" and "Cancel" buttons, and a message box, each owned by the active window.
#pragma once

#include <windows.h>

#include "events/take_in_scores.h"

namespace varnholt {

class Win32TakeInBoxes : public TakeInBoxes {
 public:
  // The ids of the preview dialog's text.
  static constexpr WORD kPreviewText = 100;

  std::optional<std::filesystem::path> ChooseScores() override;
  // "Take in" is the default button; Esc cancels.
  bool ConfirmTakeIn(std::string_view text) override;
  void TellNotTakenIn(std::string_view text) override;
};

}  // namespace varnholt

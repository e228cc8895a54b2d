// The boxes of "Take in scores...": Qt's own folder dialog, which also shows the files, and
// message boxes over the main window.
#pragma once

#include <QWidget>

#include "events/take_in_scores.h"

namespace varnholt {

class QtTakeInBoxes : public TakeInBoxes {
 public:
  explicit QtTakeInBoxes(QWidget& owner) : owner_(owner) {}

  // A folder, or a file chosen in it ("ScoreArc.txt").
  std::optional<std::filesystem::path> ChooseScores() override;
  // "Take in" is the default button; Esc cancels.
  bool ConfirmTakeIn(std::string_view text) override;
  void TellNotTakenIn(std::string_view text) override;

 private:
  QWidget& owner_;
};

}  // namespace varnholt

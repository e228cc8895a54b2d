// "Take in scores...": another folder's games, an old install's, a copy's, a backup's or a
// friend's, taken into this folder's archive, rank table and journal once the player has seen
// what that would do and agreed. Nothing is written before; the other folder is only read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/scores_take_in.h"
#include "core/text_box.h"
#include "events/session.h"

namespace varnholt {

inline constexpr std::string_view kTakeInScoresCaption = "Take in scores\x85";  // after Statistics
inline constexpr std::string_view kTakeInScoresTitle = "Take in scores";
inline constexpr std::string_view kTakeInButton = "Take in";

// The boxes of a take-in, the front end's own.
class TakeInBoxes {
 public:
  // Asks for a game folder, a copy of one or a backup, or for its "ScoreArc.txt". Nothing when
  // the player cancels.
  virtual std::optional<std::filesystem::path> ChooseScores() = 0;
  // Shows `text`, what a take-in would do, with "Take in" and "Cancel": true for "Take in".
  virtual bool ConfirmTakeIn(std::string_view text) = 0;
  // Shows `text`, why nothing is taken in, with an OK button.
  virtual void TellNotTakenIn(std::string_view text) = 0;

 protected:
  ~TakeInBoxes() = default;
};

// The folder whose scores a choice stands for: the folder, or the one of the "ScoreArc.txt"
// chosen.
std::filesystem::path FolderOfScores(const std::filesystem::path& chosen);

// The box's text of what a take-in from `folder` would do: "From FOLDER: N games new to this
// archive, K already in it", then the lines that are not games and the new games' dates where
// there are any.
std::string TakeInPreviewText(const std::filesystem::path& folder, const ScoresTakeIn& take_in);

// What "Take in scores..." does in the game folder of `session`, writing its line to `memo`:
// asks for the folder, refuses this folder itself and a take-in beyond the archive's room, and,
// once the player agrees to the preview, adds the new games to the archive and saves it, then
// the rank table as if each game had been read, then the journal's rows with the other
// journal's dates. A failure after a file was opened raises.
void TakeInScoresClick(Session& session, TextBox& memo, TakeInBoxes& boxes);

}  // namespace varnholt

// The main window's right-click menu, the same in every front end: the six read intervals as
// radio items (marking one clears the marks of the others), a separator, "Auto Erase" as a check
// item, "Statistics", "Take in scores...", "Game folder..." and "Start at log-in" as a check
// item. Each front end
// builds its toolkit's menu from the items, calls the handler of the item chosen and shows the
// marks, asked of each item after every choice and before the menu opens.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "events/error_guard.h"
#include "events/log_in_start.h"
#include "events/main_window.h"
#include "events/take_in_scores.h"

namespace varnholt {

enum class MenuItemKind { kRadio, kSeparator, kCheck, kPlain };

struct MenuItem {
  MenuItemKind kind;
  std::string_view caption = {};  // Windows-1252
  std::function<void()> on_choose = {};
  std::function<bool()> is_marked = {};  // of a radio or check item
};

// The places of the items after the intervals and the separator.
inline constexpr size_t kAutoEraseItem = kIntervalItems.size() + 1;
inline constexpr size_t kStatisticsItem = kAutoEraseItem + 1;
inline constexpr size_t kTakeInScoresItem = kStatisticsItem + 1;
inline constexpr size_t kGameFolderItem = kTakeInScoresItem + 1;
inline constexpr size_t kStartAtLogInItem = kGameFolderItem + 1;
inline constexpr size_t kMainMenuSize = kStartAtLogInItem + 1;

// The items of the main window whose events are `form1`: "Take in scores..." asks in the front
// end's `take_in_boxes`; "Game folder..." calls `game_folder`,
// the front end's switch of folders; "Start at log-in" turns `log_in` on and off, saying in a
// box of `guard` when it cannot.
std::vector<MenuItem> MainMenu(MainWindow& form1, LogInEntry& log_in, ErrorGuard& guard,
                               TakeInBoxes& take_in_boxes, std::function<void()> game_folder);

}  // namespace varnholt

/*
 * Pairs each caption with closures that act on the window and read its state when asked, so a
 * front end can show and run the menu without knowing what an item does. The closures hold
 * references: the window, log-in entry, guard and boxes must outlive the returned items. The order
 * of the additions must match the kAutoEraseItem to kStartAtLogInItem positions.
 */
#include "events/main_menu.h"

#include <utility>

namespace varnholt {

std::vector<MenuItem> MainMenu(MainWindow& form1, LogInEntry& log_in, ErrorGuard& guard,
                               TakeInBoxes& take_in_boxes, std::function<void()> game_folder) {
  std::vector<MenuItem> items;
  for (size_t i = 0; i < kIntervalItems.size(); ++i) {
    // Captured by value below, since the loop variable is gone by the time a handler runs.
    const int item = static_cast<int>(i);
    items.push_back({MenuItemKind::kRadio, kIntervalItems[i].caption,
                     [&form1, item] { form1.IntervalClick(item); },
                     [&form1, item] { return form1.CheckedInterval() == item; }});
  }
  items.push_back({MenuItemKind::kSeparator});
  items.push_back({MenuItemKind::kCheck, kAutoEraseCaption, [&form1] { form1.AutoErase1Click(); },
                   [&form1] { return form1.AutoErase(); }});
  items.push_back(
      {MenuItemKind::kPlain, kStatisticsCaption, [&form1] { form1.StatisticsClick(); }});
  items.push_back({MenuItemKind::kPlain, kTakeInScoresCaption,
                   [&form1, &take_in_boxes] { form1.TakeInScoresClick(take_in_boxes); }});
  items.push_back({MenuItemKind::kPlain, kGameFolderCaption, std::move(game_folder)});
  items.push_back({MenuItemKind::kCheck, kStartAtLogInCaption,
                   [&log_in, &guard] { guard.Run([&log_in] { ToggleLogInEntry(log_in); }); },
                   [&log_in] { return log_in.Exists(); }});
  return items;
}

}  // namespace varnholt

// The file dialogs of the program keep no history.
#pragma once

#include <QString>

namespace varnholt {

// While it lives, the user's settings of the system's format go nowhere. Every file dialog saves
// its history into the user's QtProject.conf when it closes, which the program is not to leave
// behind: its own settings are the only file it keeps outside the game folder. Their folder is
// then /dev/null, where no file can ever be made (not even by root); the program's own settings,
// opened at its start, keep theirs.
class UserSettingsNowhere {
 public:
  UserSettingsNowhere();
  ~UserSettingsNowhere();
  UserSettingsNowhere(const UserSettingsNowhere&) = delete;
  UserSettingsNowhere& operator=(const UserSettingsNowhere&) = delete;

 private:
  QString before_;
};

}  // namespace varnholt

// The game folder used last, in the user's settings: Varnholt/Varnholt.conf in the XDG config
// folder (~/.config unless XDG_CONFIG_HOME says otherwise).
#pragma once

#include <QSettings>
#include <QString>

#include "events/game_folder.h"

namespace varnholt {

class SettingsMemory : public GameFolderMemory {
 public:
  SettingsMemory();
  // The settings in a file of their own.
  explicit SettingsMemory(const QString& file);

  std::optional<std::filesystem::path> Recall() const override;
  // Written to the disk at once; nothing is written before anything is remembered.
  void Remember(const std::filesystem::path& folder) override;

 private:
  QSettings settings_;
};

}  // namespace varnholt

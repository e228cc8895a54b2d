#include "qt/settings_memory.h"

#include <QFile>

namespace varnholt {
namespace {

constexpr char kGameFolderKey[] = "GameFolder";

}  // namespace

SettingsMemory::SettingsMemory() : settings_("Varnholt", "Varnholt") {}

SettingsMemory::SettingsMemory(const QString& file) : settings_(file, QSettings::IniFormat) {}

std::optional<std::filesystem::path> SettingsMemory::Recall() const {
  const QString folder = settings_.value(kGameFolderKey).toString();
  if (folder.isEmpty()) return std::nullopt;
  return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

void SettingsMemory::Remember(const std::filesystem::path& folder) {
  settings_.setValue(kGameFolderKey, QFile::decodeName(folder.c_str()));
  settings_.sync();
}

}  // namespace varnholt

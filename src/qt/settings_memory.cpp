#include "qt/settings_memory.h"

#include <QByteArray>
#include <QFile>
#include <QVariant>

namespace varnholt {
namespace {

constexpr char kGameFolderKey[] = "GameFolder";

}  // namespace

SettingsMemory::SettingsMemory() : settings_("Varnholt", "Varnholt") {}

SettingsMemory::SettingsMemory(const QString& file) : settings_(file, QSettings::IniFormat) {}

// A folder is kept as text when its name is, as its bytes otherwise (as @ByteArray(...) in
// the file): a name that is not valid in the system's encoding comes back as it was.
std::optional<std::filesystem::path> SettingsMemory::Recall() const {
  const QVariant value = settings_.value(kGameFolderKey);
  const QByteArray folder = value.typeId() == QMetaType::QByteArray
                                ? value.toByteArray()
                                : QFile::encodeName(value.toString());
  if (folder.isEmpty()) return std::nullopt;
  return std::filesystem::path(folder.toStdString());
}

void SettingsMemory::Remember(const std::filesystem::path& folder) {
  const QByteArray bytes(folder.c_str());
  const QString text = QFile::decodeName(bytes);
  settings_.setValue(kGameFolderKey,
                     QFile::encodeName(text) == bytes ? QVariant(text) : QVariant(bytes));
  settings_.sync();
}

}  // namespace varnholt

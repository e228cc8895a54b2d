// A path as the Qt windows show it.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <filesystem>

namespace varnholt {

// The path with the platform's separators, decoded as the system decodes file names: a name
// that is not valid in the system's encoding is shown as well as it can be, never refused.
inline QString ShownPath(const std::filesystem::path& path) {
  return QDir::toNativeSeparators(QFile::decodeName(path.c_str()));
}

}  // namespace varnholt

#include "qt/no_dialog_history.h"

#include <QFileInfo>
#include <QSettings>

namespace varnholt {
namespace {

// The folder of the user's settings, as set now: that of an organization's file.
QString UserSettingsFolder() {
  return QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, "Varnholt").fileName())
      .path();
}

}  // namespace

UserSettingsNowhere::UserSettingsNowhere() : before_(UserSettingsFolder()) {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, "/dev/null");
}

UserSettingsNowhere::~UserSettingsNowhere() {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, before_);
}

}  // namespace varnholt

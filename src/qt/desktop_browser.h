// The desktop's default web browser, through the desktop services of the toolkit.
#pragma once

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "events/controls.h"

namespace varnholt {

class DesktopBrowser : public Browser {
 public:
  void Open(const std::filesystem::path& file) override {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdU16String(file.u16string())));
  }
};

}  // namespace varnholt

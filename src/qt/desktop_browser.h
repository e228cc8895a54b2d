// The desktop's default web browser, through the desktop services of the toolkit.
#pragma once

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "events/controls.h"

namespace varnholt {

// The URL of a file by the bytes of its path, which need not be valid in any encoding: a folder
// named in another code page is still opened.
inline QUrl FileUrl(const std::filesystem::path& file) {
  return QUrl::fromEncoded("file://" +
                           QByteArray::fromStdString(file.native()).toPercentEncoding("/"));
}

class DesktopBrowser : public Browser {
 public:
  void Open(const std::filesystem::path& file) override {
    QDesktopServices::openUrl(FileUrl(file));
  }
};

}  // namespace varnholt

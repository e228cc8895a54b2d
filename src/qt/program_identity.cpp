#include "qt/program_identity.h"

#include <QApplication>
#include <QFile>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <xcb/xcb.h>

#include "qt/ico_images.h"

namespace varnholt {

// The application's display name stays unset: Qt would add it to every window title that does
// not end in it, "score archive" among them. Unset, it is the program's name.
void NameTheProgram() {
  QApplication::setApplicationName(QString::fromLatin1(kProgramName));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
  QFile ico(QStringLiteral(":/varnholt.ico"));
  if (ico.open(QIODevice::ReadOnly)) QApplication::setWindowIcon(IconOfIcoBitmaps(ico.readAll()));
}

namespace {

// The atom of a name, or none when the server does not answer.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(
          connection,
          xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr),
      &std::free);
  return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

void MarkDesktopEntry(const QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;  // not on X11
  const xcb_atom_t property = Atom(connection, "_KDE_NET_WM_DESKTOP_FILE");
  const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
  if (property == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) return;
  const std::string_view name = kDesktopFileName;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      property, utf8, 8, static_cast<uint32_t>(name.size()), name.data());
  xcb_flush(connection);
}

}  // namespace varnholt

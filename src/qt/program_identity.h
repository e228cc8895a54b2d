// The program as the desktop knows it: its name, its desktop entry and its icon.
#pragma once

#include <QWidget>

namespace varnholt {

// The window class (WM_CLASS) and the accessibility layer's application name.
inline constexpr char kProgramName[] = "Varnholt";
// The desktop entry's name without ".desktop", which desktops match the windows to.
inline constexpr char kDesktopFileName[] = "io.github.varnholt.Varnholt";

// Names the program and gives every window its icon, so that the dock, Alt+Tab and the menu's
// entry show the same name and icon. Runs once the application object exists, before any
// window is made.
void NameTheProgram();

// Names the desktop entry on a window, for docks that match windows to entries by it
// (_KDE_NET_WM_DESKTOP_FILE on X11, where Qt sets no such property itself); nothing elsewhere.
void MarkDesktopEntry(const QWidget& window);

}  // namespace varnholt

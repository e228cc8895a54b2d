// The program's windows and menu items as screen readers know them: each window a frame, and the
// menu's radio and check items checkable, which Qt 6.4's bridge to AT-SPI does not say.
#pragma once

namespace varnholt {

// Makes the accessibility layer describe the program's windows and checkable menu items so;
// installs once however often it is called.
void InstallAccessibleRoles();

}  // namespace varnholt

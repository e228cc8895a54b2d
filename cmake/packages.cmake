# The packages: on Windows a zip of varnholt.exe and an installer, on Linux a .deb of the Qt
# program (cpack in the build folder).
set(CPACK_PACKAGE_NAME varnholt)
set(CPACK_PACKAGE_VENDOR Varnholt)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keeps every game of Dune 2000's high-score table")
set(CPACK_PACKAGE_CONTACT "Varnholt developers <varnholt@users.noreply.github.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR "ZIP;NSIS")
  set(CPACK_PACKAGE_FILE_NAME varnholt-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # The installer offers the game's usual folder: the program belongs beside hs.dat.
  set(CPACK_NSIS_INSTALL_ROOT "C:\\\\Westwood")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Dune2000)
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")  # the 64-bit Unicode installer
  set(CPACK_NSIS_PACKAGE_NAME Varnholt)
  set(CPACK_NSIS_DISPLAY_NAME Varnholt)
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/src/win32/varnholt.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/src/win32/varnholt.ico)
  set(CPACK_NSIS_INSTALLED_ICON_NAME varnholt.exe)
  set(CPACK_PACKAGE_EXECUTABLES varnholt Varnholt)  # a shortcut in the Start menu
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)

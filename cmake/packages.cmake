# The packages: on Windows a zip of varnholt.exe and an installer, on Linux a .deb of the Qt
# program (cpack in the build folder).
set(CPACK_PACKAGE_NAME varnholt)
set(CPACK_PACKAGE_VENDOR "The Varnholt developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keeps every game of Dune 2000's high-score table")
set(CPACK_PACKAGE_CONTACT "Varnholt developers <varnholt@users.noreply.github.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR "ZIP;NSIS")
  set(CPACK_PACKAGE_FILE_NAME varnholt-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # The installer's script is the project's own (packaging/windows/NSIS.template.in).
  set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/src/win32/varnholt.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/src/win32/varnholt.ico)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/packaging/licence-page.txt)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The package's long description: lines as Debian shows them, paragraphs apart.
  string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
         "Dune 2000 keeps only five high scores. Varnholt runs beside the game (which"
         "runs under Wine), reads the game's high-score file as soon as the game writes"
         "it, and keeps every game it ever sees: an archive of every game, the best and"
         "worst score of each rank, a journal of every game with the date it was first"
         "seen, and a statistics page that draws the scores."
         ""
         "When it closes it writes a report with the best, worst and average score of"
         "every mission level. It can also clear the game's fifth slot once that game"
         "is safely archived, so that the game always has room for the next score.")
  set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
include(CPack)

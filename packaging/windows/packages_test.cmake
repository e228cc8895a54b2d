# The Windows packages: the zip holds varnholt.exe and how to use it; the installer runs
# silently under Wine, installs both into the folder it is given, and the installed program
# runs.
include(${CMAKE_CURRENT_LIST_DIR}/../package_test_steps.cmake)

set(folder ${BUILD}/package-test/windows)
make_packages(${folder})
set(name varnholt-${VERSION}-win64)
expect_files(${folder} ${name}.zip ${name}.exe)

file(ARCHIVE_EXTRACT INPUT ${folder}/${name}.zip DESTINATION ${folder}/zip)
file(GLOB zipped RELATIVE ${folder}/zip ${folder}/zip/*)
if(NOT zipped STREQUAL "Varnholt.txt;varnholt.exe")
  message(FATAL_ERROR "the zip holds: ${zipped}")
endif()

# NSIS takes the folder as the last argument, unquoted, as a Windows path.
set(target ${folder}/installed)
string(REPLACE "/" "\\" windows_target "Z:${target}")
run(log ${WINE} ${folder}/${name}.exe /S "/D=${windows_target}")
expect_files(${target} varnholt.exe Varnholt.txt Uninstall.exe)
run(version ${WINE} ${target}/varnholt.exe --version)
expect_match("${version}" "varnholt ${VERSION}")

# The .deb of the Qt program: what it holds and depends on, and that the program it installs
# runs. It is unpacked into a folder; installing it into the machine is left to the user.
include(${CMAKE_CURRENT_LIST_DIR}/package_test_steps.cmake)

set(folder ${BUILD}/package-test/deb)
make_packages(${folder})
file(GLOB deb ${folder}/varnholt_${VERSION}_*.deb)
if(NOT deb)
  message(FATAL_ERROR "no varnholt_${VERSION}_*.deb in ${folder}")
endif()

run(info dpkg-deb --info ${deb})
expect_match("${info}" "Package: varnholt")
expect_match("${info}" "Depends: [^\n]*libqt6widgets6")
expect_match("${info}" "Section: games")

run(unpacked dpkg-deb -x ${deb} ${folder}/root)
expect_files(${folder}/root usr/bin/varnholt
             usr/share/applications/io.github.varnholt.Varnholt.desktop
             usr/share/metainfo/io.github.varnholt.Varnholt.metainfo.xml
             usr/share/icons/hicolor/scalable/apps/io.github.varnholt.Varnholt.svg)
run(version ${folder}/root/usr/bin/varnholt --version)
expect_match("${version}" "^varnholt ${VERSION}\n$")

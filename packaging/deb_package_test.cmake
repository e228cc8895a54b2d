# The .deb of the Qt program: what it holds and depends on, that lintian finds no fault in it,
# and that the program it installs runs. It is unpacked into a folder; installing it into the
# machine is left to the user.
include(${CMAKE_CURRENT_LIST_DIR}/package_test_steps.cmake)

set(folder ${BUILD}/package-test/deb)
make_packages(${folder})
file(GLOB deb ${folder}/varnholt_${VERSION}-*_*.deb)
if(NOT deb)
  message(FATAL_ERROR "no varnholt_${VERSION}-*_*.deb in ${folder}")
endif()

run(info dpkg-deb --info ${deb})
expect_match("${info}" "Package: varnholt")
expect_match("${info}" "Depends: [^\n]*libqt6widgets6")
expect_match("${info}" "Section: games")
run(lintian ${LINTIAN} --fail-on error,warning ${deb})

run(unpacked dpkg-deb -x ${deb} ${folder}/root)
set(doc ${folder}/root/usr/share/doc/varnholt)
expect_files(${folder}/root usr/games/varnholt usr/share/man/man6/varnholt.6.gz
             usr/share/applications/io.github.varnholt.Varnholt.desktop
             usr/share/metainfo/io.github.varnholt.Varnholt.metainfo.xml
             usr/share/icons/hicolor/scalable/apps/io.github.varnholt.Varnholt.svg)
run(version ${folder}/root/usr/games/varnholt --version)
expect_match("${version}" "^varnholt ${VERSION}\n$")

# A menu starts programs in the home folder: the entry has the program find the game.
file(READ ${folder}/root/usr/share/applications/io.github.varnholt.Varnholt.desktop entry)
expect_match("${entry}" "\nExec=varnholt --find-game\n")

# The changelog's latest entry is this version; the copyright file carries the licence.
run(changelog gzip -dc ${doc}/changelog.Debian.gz)
expect_match("${changelog}" "^varnholt \\(${VERSION}-[0-9]+\\) ")
file(READ ${doc}/copyright copyright)
expect_match("${copyright}" "\nLicense: MIT\n Permission is hereby granted")

# The manual page tells of every option and of the five files the program keeps.
run(manual gzip -dc ${folder}/root/usr/share/man/man6/varnholt.6.gz)
foreach(word IN ITEMS GAME_FOLDER find\\\\-game help version Scores.txt ScoreArc.txt
                      ScoreRanks.txt ScoreJournal.csv ScoreStats.html)
  expect_match("${manual}" "${word}")
endforeach()

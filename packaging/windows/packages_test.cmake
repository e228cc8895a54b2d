# The Windows packages. The zip holds varnholt.exe, how to use it and the licence. The installer
# runs silently under Wine, into a game folder that holds files of others already (the game's,
# the scores, an Uninstall.exe, an uninstall entry): for this user, and for all users as the
# installer restarted as administrator does. Its Start-menu shortcut starts the installed
# program, its uninstall entry tells Windows what it shows, and its uninstaller, started as
# Windows starts it, leaves every file and entry of others as it was and nothing of the program.
include(${CMAKE_CURRENT_LIST_DIR}/../package_test_steps.cmake)

set(folder ${BUILD}/package-test/windows)
make_packages(${folder})
set(name varnholt-${VERSION}-win64)
expect_files(${folder} ${name}.zip ${name}.exe)

# The installer asks for no administrator rights to start, draws sharp on screens of any DPI and
# tells its version.
file(STRINGS ${folder}/${name}.exe manifest REGEX "<assembly")
expect_match("${manifest}" "<requestedExecutionLevel level=\"asInvoker\"")
expect_match("${manifest}" "<dpiAware[^>]*>true</dpiAware>")
file(STRINGS ${folder}/${name}.exe version ENCODING UTF-16LE
     REGEX "^(ProductVersion|FileDescription|Varnholt installer|${VERSION})$")
expect_match("${version}" "FileDescription;Varnholt installer;${VERSION};ProductVersion;${VERSION}")

file(ARCHIVE_EXTRACT INPUT ${folder}/${name}.zip DESTINATION ${folder}/zip)
file(GLOB zipped RELATIVE ${folder}/zip ${folder}/zip/*)
if(NOT zipped STREQUAL "Varnholt licence.txt;Varnholt.txt;varnholt.exe")
  message(FATAL_ERROR "the zip holds: ${zipped}")
endif()
# Every line of the guide ends in CR LF: no CR or LF byte stands alone.
file(READ ${folder}/zip/Varnholt.txt bytes HEX)
string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
string(REPLACE "0d 0a " "" bytes "${bytes}")
if(bytes MATCHES "(^| )0[ad] ")
  message(FATAL_ERROR "Varnholt.txt has line ends other than CR LF")
endif()
file(READ ${folder}/zip/Varnholt.txt guide)
foreach(file IN ITEMS Scores.txt ScoreArc.txt ScoreRanks.txt ScoreJournal.csv ScoreStats.html)
  expect_match("${guide}" "${file}")
endforeach()
file(READ "${folder}/zip/Varnholt licence.txt" licence)
expect_match("${licence}" "^MIT License\n")
# The licence page's text has no line end inside a paragraph: the page wraps it.
file(READ ${BUILD}/packaging/licence-page.txt page)
string(FIND "${page}" "\n\nPermission is hereby granted, free of charge, to any person \
obtaining a copy of this software and associated documentation files (the \"Software\"), to deal \
in the Software without restriction," at)
if(at EQUAL -1)
  message(FATAL_ERROR "the licence page breaks its paragraphs:\n${page}")
endif()

set(installed varnholt.exe Varnholt.txt "Varnholt licence.txt" "Uninstall Varnholt.exe")
set(others Uninstall.exe hs.dat Scores.txt ScoreArc.txt ScoreRanks.txt ScoreJournal.csv
           ScoreStats.html)
set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall")

# Runs a Windows command line as it is, as the shell passes it: NSIS takes the folder after /D=
# and _?= unquoted, up to the line's end, spaces and all.
function(run_command_line line)
  run(log ${WINE} cmd /c "${line}")
endfunction()

function(windows_path variable path)
  string(REPLACE "/" "\\" path "Z:${path}")
  set(${variable} "${path}" PARENT_SCOPE)
endfunction()

function(expect_text text part)
  string(FIND "${text}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected ${part} in:\n${text}")
  endif()
endfunction()

function(expect_no_text text part)
  string(FIND "${text}" "${part}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "expected no ${part} in:\n${text}")
  endif()
endfunction()

# Each file of others holds a text of its own name.
function(expect_files_of_others game)
  foreach(file IN LISTS others)
    file(READ ${game}/${file} content HEX)
    string(HEX "${file} of the player\r\n" expected)
    if(NOT content STREQUAL expected)
      message(FATAL_ERROR "${file} was changed")
    endif()
  endforeach()
endfunction()

# Prints what the given registry keys hold, their values and the names of their subkeys.
function(query_registry variable)
  list(TRANSFORM ARGN PREPEND "reg query ")
  list(JOIN ARGN " & " commands)
  execute_process(COMMAND ${WINE} cmd /c "${commands}" OUTPUT_VARIABLE out ERROR_QUIET)
  string(REPLACE "\r" "" out "${out}")
  set(${variable} "${out}" PARENT_SCOPE)
endfunction()

# The Start-menu shortcut of `users` (user or all): its target, arguments and working folder,
# or nothing when there is none.
function(read_shortcut variable users)
  execute_process(COMMAND ${WINE} ${SHORTCUT_TARGET} ${users} Varnholt.lnk
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(code EQUAL 3)
    set(out "")
  elseif(NOT code EQUAL 0)
    message(FATAL_ERROR "shortcut_target: exit ${code}\n${out}")
  endif()
  string(REPLACE "\r" "" out "${out}")
  string(REGEX REPLACE "\n$" "" out "${out}")
  string(REPLACE "\n" ";" out "${out}")
  set(${variable} "${out}" PARENT_SCOPE)
endfunction()

function(expect_installed game hive users)
  windows_path(windows_game ${game})
  expect_files(${game} ${installed})
  query_registry(entry "${hive}\\${uninstall_key}\\Varnholt")
  expect_match("${entry}" "DisplayName +REG_SZ +Varnholt\n")
  expect_match("${entry}" "DisplayVersion +REG_SZ +${VERSION}\n")
  expect_match("${entry}" "Publisher +REG_SZ +The Varnholt developers\n")
  expect_match("${entry}" "EstimatedSize +REG_DWORD +0x[1-9a-f]")
  expect_text("${entry}" "InstallLocation    REG_SZ    ${windows_game}\n")
  expect_text("${entry}" "DisplayIcon    REG_SZ    ${windows_game}\\varnholt.exe,0\n")
  expect_text("${entry}"
              "UninstallString    REG_SZ    \"${windows_game}\\Uninstall Varnholt.exe\"")

  # The shortcut has the installed program find the game, and that program starts.
  read_shortcut(shortcut ${users})
  list(GET shortcut 0 target)
  list(GET shortcut 1 arguments)
  list(GET shortcut 2 working_folder)
  string(TOLOWER "${target} in ${working_folder}" started)
  string(TOLOWER "${windows_game}\\varnholt.exe in ${windows_game}" expected)
  if(NOT started STREQUAL expected OR NOT arguments STREQUAL "--find-game")
    message(FATAL_ERROR "the shortcut starts ${shortcut}")
  endif()
  run(version ${WINE} ${target} --version)
  expect_match("${version}" "^varnholt ${VERSION}\n")
  set(entry "${entry}" PARENT_SCOPE)
endfunction()

# Uninstalls as Windows does, with the entry's quiet uninstall string. The uninstaller copies
# itself elsewhere and runs the copy on the folder (_?=) without waiting for it; this test runs
# such a copy itself, so as to await it.
function(uninstall game entry)
  windows_path(windows_game ${game})
  if(NOT entry MATCHES "QuietUninstallString +REG_SZ +\"([^\"]+)\"([^\r\n]*)")
    message(FATAL_ERROR "no quiet uninstall string in:\n${entry}")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL "${windows_game}\\Uninstall Varnholt.exe")
    message(FATAL_ERROR "the uninstall string names ${CMAKE_MATCH_1}")
  endif()
  file(COPY_FILE "${game}/Uninstall Varnholt.exe" ${folder}/uninstall.exe)
  windows_path(copy ${folder}/uninstall.exe)
  run_command_line("${copy}${CMAKE_MATCH_2} _?=${windows_game}")
endfunction()

function(expect_nothing_left game)
  foreach(file IN LISTS installed)
    if(EXISTS "${game}/${file}")
      message(FATAL_ERROR "${file} is left in ${game}")
    endif()
  endforeach()
  foreach(users IN ITEMS user all)
    read_shortcut(shortcut ${users})
    if(shortcut)
      message(FATAL_ERROR "a shortcut is left in the Start menu of ${users}: ${shortcut}")
    endif()
  endforeach()
  query_registry(keys "HKCU\\${uninstall_key}" "HKLM\\${uninstall_key}" HKCU\\Software
                 HKLM\\Software)
  expect_text("${keys}" "HKEY_CURRENT_USER\\${uninstall_key}\\Dune2000\n")
  expect_no_text("${keys}" "\\Varnholt\n")
endfunction()

function(install_silently game options)
  windows_path(installer ${folder}/${name}.exe)
  windows_path(windows_game ${game})
  run_command_line("${installer} /S${options} /D=${windows_game}")
endfunction()

# The prefix is the build's: an earlier run that failed may have left an installation.
set(start_menu "Microsoft\\Windows\\Start Menu\\Programs\\Varnholt.lnk")
execute_process(COMMAND ${WINE} cmd /c del "%APPDATA%\\${start_menu}"
                        "%ProgramData%\\${start_menu}" OUTPUT_QUIET ERROR_QUIET)
run(log ${WINE} cmd /c "reg delete HKCU\\${uninstall_key}\\Varnholt /f & \
reg delete HKLM\\${uninstall_key}\\Varnholt /f & \
reg add HKCU\\${uninstall_key}\\Dune2000 /v DisplayName /d Dune2000 /f")

# For this user, into the game's folder, which stays with the files of others.
set(game ${folder}/game)
foreach(file IN LISTS others)
  file(WRITE ${game}/${file} "${file} of the player\r\n")
endforeach()
install_silently(${game} "")
expect_files_of_others(${game})
expect_installed(${game} HKCU user)
# The player turned "Start at log-in" on: the uninstaller takes that value away too.
set(run_key "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run")
run(log ${WINE} cmd /c "reg add ${run_key} /v Varnholt /d varnholt.exe /f")
uninstall(${game} "${entry}")
expect_nothing_left(${game})
expect_files_of_others(${game})
query_registry(run_values ${run_key})
expect_no_text("${run_values}" "Varnholt")

# For all users, into a new folder, which goes with the program.
set(game "${folder}/new folder")
install_silently(${game} " /ALLUSERS")
expect_installed(${game} HKLM all)
expect_text("${entry}" "Uninstall Varnholt.exe\" /ALLUSERS\n")
uninstall(${game} "${entry}")
expect_nothing_left(${game})
if(EXISTS ${game})
  message(FATAL_ERROR "the uninstaller left ${game}")
endif()

# Beside varnholt.exe, in the zip and the installer: how to use it and the licence, both with
# Windows's line ends; and the test of both packages.
configure_file(windows/Varnholt.txt Varnholt.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE "Varnholt licence.txt" @ONLY NEWLINE_STYLE CRLF)
# The installer's licence page wraps the text to its own width: there each paragraph is one line.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REPLACE "\n\n" "\r" licence "${licence}")
string(REPLACE "\n" " " licence "${licence}")
string(REPLACE "\r" "\n\n" licence "${licence}")
string(STRIP "${licence}" licence)
file(CONFIGURE OUTPUT licence-page.txt CONTENT "${licence}" NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Varnholt.txt
              "${CMAKE_CURRENT_BINARY_DIR}/Varnholt licence.txt" DESTINATION .)

# Tells where a shortcut points, as the shell reads it.
add_executable(shortcut_target windows/shortcut_target.cpp)
target_link_libraries(shortcut_target PRIVATE ole32 shell32 uuid)
target_link_options(shortcut_target PRIVATE -municode)

add_test(NAME windows_packages
         COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DCPACK=${CMAKE_CPACK_COMMAND}
                 -DVERSION=${PROJECT_VERSION} "-DWINE=${CMAKE_CROSSCOMPILING_EMULATOR}"
                 -DSHORTCUT_TARGET=$<TARGET_FILE:shortcut_target>
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/packages_test.cmake)
set_tests_properties(windows_packages PROPERTIES FIXTURES_REQUIRED wine)

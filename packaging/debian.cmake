# What Debian asks of a package beside the program: the manual page, the copyright file in the
# machine-readable format, and the changelog, the latter two in /usr/share/doc/varnholt.
configure_file(varnholt.6.in varnholt.6 @ONLY)

# The licence's permission notice, as the copyright file's format has it: each line indented by
# one blank, an empty line written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*Copyright[^\n]*\n\n" "" licence_text "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REGEX REPLACE "([^\n]+)" " \\1" licence_text "${licence_text}")
string(REGEX REPLACE "\n+$" "" licence_text "${licence_text}")
configure_file(debian/copyright.in copyright @ONLY)

# Compressed as Debian has them: the most, without a name or a time in the header.
function(gzip_file input name)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${output} COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${input} ${output}
                     DEPENDS ${input} VERBATIM)
endfunction()
gzip_file(${CMAKE_CURRENT_BINARY_DIR}/varnholt.6 varnholt.6)
gzip_file(${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog changelog.Debian)
add_custom_target(debian_documents ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/varnholt.6.gz
                                               ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/varnholt.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME varnholt)

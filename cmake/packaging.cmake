# Installation, the manual page check and the Debian package.

include(GNUInstallDirs)
install(TARGETS talquiro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES doc/talquiro.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(BUILD_TESTING)
  find_program(TALQUIRO_GROFF groff REQUIRED)
  add_test(NAME ManualPageRendersWithoutWarnings
           COMMAND ${CMAKE_COMMAND} -DGROFF=${TALQUIRO_GROFF}
                   -DPAGE=${CMAKE_CURRENT_SOURCE_DIR}/doc/talquiro.1
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/render_manual_page.cmake)
endif()

# The architecture is the Debian name of the processor the build is for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talquiro)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes a money amount in Spanish words, in cheque form")
set(CPACK_PACKAGE_DESCRIPTION
    "talquiro reads an amount from the file MONTO.TXT in the current directory and\nwrites it in Spanish words, as on a cheque, as one line to the file TEXTO.")
set(CPACK_PACKAGE_CONTACT "talquiro maintainers <maintainers@users.noreply.c-seed-34cd895d.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)

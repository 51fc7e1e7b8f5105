# Installation, the manual page check and the Debian package.

if(WIN32)
  include(cmake/packaging_windows.cmake)
  return()
endif()

include(GNUInstallDirs)
install(TARGETS talquiro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page and the changelog are installed compressed, without the
# time of the compression, so that every build gives the same bytes.
find_program(TALQUIRO_GZIP gzip REQUIRED)
set(talquiro_compressed)
foreach(source IN ITEMS doc/talquiro.1 packaging/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
                     COMMAND ${TALQUIRO_GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/${source} > ${name}.gz
                     DEPENDS ${source}
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  list(APPEND talquiro_compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(talquiro_compressed_documents ALL DEPENDS ${talquiro_compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/talquiro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/talquiro)
configure_file(packaging/lintian-overrides.in lintian-overrides @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME talquiro)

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
# A static program needs nothing; a dynamic one what dpkg-shlibdeps finds.
if(NOT talquiro_static)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
include(CPack)

# Installation, the checks of the manual page and of the version, and the
# packages: the Debian binary package and the source package with CPack.

# The manual page names the project's version (cmake/manual_page.cmake); the
# changelog's top entry must be that version's.
include(cmake/manual_page.cmake)
file(STRINGS debian/changelog talquiro_changelog_top LIMIT_COUNT 1)
if(NOT talquiro_changelog_top MATCHES "^talquiro \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog begins with [${talquiro_changelog_top}], "
                      "not with an entry for talquiro ${PROJECT_VERSION}")
endif()

if(BUILD_TESTING)
  find_program(TALQUIRO_GROFF groff REQUIRED)
  add_test(NAME ManualPageRendersWithoutWarnings
           COMMAND ${CMAKE_COMMAND} -DGROFF=${TALQUIRO_GROFF} -DPAGE=${talquiro_manual_page}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/render_manual_page.cmake)
  find_program(TALQUIRO_MANDOC mandoc)
  if(TALQUIRO_MANDOC)
    add_test(NAME ManualPagePassesMandocLint COMMAND ${TALQUIRO_MANDOC} -Tlint -W style ${talquiro_manual_page})
  endif()
  if(NOT WIN32 AND NOT talquiro_static AND NOT talquiro_sanitized)
    add_test(NAME TakesNoRuntimeLibrary
             COMMAND ${CMAKE_COMMAND} -DMAP=$<TARGET_FILE:talquiro>.map
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/takes_no_runtime_library.cmake)
  endif()
  add_test(NAME VersionIsInTheExecutable
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:talquiro> -DVERSION=${PROJECT_VERSION}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/find_version.cmake)
endif()

include(cmake/source_date.cmake)

# The source package: the tree as it is, without build trees and version
# control.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME talquiro-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build/" "/obj-[^/]*/" "/debian/\\\\.debhelper/"
    "/debian/talquiro/" "/debian/files$" "/debian/[^/]*\\\\.substvars$" "/debian/[^/]*\\\\.log$"
    "/debian/debhelper-build-stamp$" "/__pycache__/" "~$")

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
foreach(source IN ITEMS ${talquiro_manual_page} ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
                     COMMAND ${TALQUIRO_GZIP} -9 -n -c ${source} > ${name}.gz
                     DEPENDS ${source}
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  list(APPEND talquiro_compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(talquiro_compressed_documents ALL DEPENDS ${talquiro_compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/talquiro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The example amount file and the callers, as they are in the tree.
install(FILES examples/MONTO.TXT DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES examples/callers/CHEQUE.BAT examples/callers/cheque_words.c examples/callers/cheque_words.cmd
              examples/callers/cheque_words.cob examples/callers/cheque_words.ps1 examples/callers/cheque_words.py
              examples/callers/cheque_words.sh
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/callers)

# The copyright file says what the executable holds besides the program's
# own code: the one in debian/ is that of the build with the shared C
# library; a wholly static build says what it holds instead, and only it
# carries lintian's overrides for a static executable.
option(TALQUIRO_PACKAGE_DOCUMENTS
       "Install the copyright file and the changelog in share/doc/talquiro (debian/rules leaves them to debhelper)" ON)
set(talquiro_copyright ${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright)
if(talquiro_static)
  file(READ debian/copyright copyright_text)
  file(READ packaging/static-contents.txt static_contents)
  string(STRIP "${static_contents}" static_contents)
  string(REGEX REPLACE "\nComment:[^\n]*(\n [^\n]*)*" "\nComment: ${static_contents}" copyright_text
         "${copyright_text}")
  string(REGEX REPLACE "\n$" "" copyright_text "${copyright_text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/copyright "${copyright_text}")
  set(talquiro_copyright ${CMAKE_CURRENT_BINARY_DIR}/copyright)

  configure_file(packaging/lintian-overrides.in lintian-overrides @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME talquiro)
endif()
if(TALQUIRO_PACKAGE_DOCUMENTS)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${talquiro_copyright}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/talquiro)
endif()

# The Debian package, talquiro_VERSION_ARCHITECTURE.deb, the architecture
# being the Debian name of the processor the build is for.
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
# Compressed as dpkg-deb compresses the package dpkg-buildpackage makes.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The folders cpack makes for the package are rwxr-xr-x whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
# The executable is stripped as debhelper strips it, before the package is
# made (cmake/strip_for_package.cmake).
set(CPACK_TALQUIRO_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/strip_for_package.cmake)
# The tool's package holds the tool alone: the library's files are installed
# as components of their own (cmake/library.cmake).
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_CURRENT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)

# The Windows package: one zip, talquiro-VERSION-win64.zip or -win32.zip,
# holding talquiro.exe and, in plain ASCII with CR LF line ends, a README for
# the caller, the manual page as text (rendered at build time from the same
# source as the installed page), the licence and the notices of the run-time
# code the executable embeds.

find_program(TALQUIRO_GROFF groff REQUIRED)
set(windows_texts ${CMAKE_CURRENT_BINARY_DIR}/windows)

# The zip's manual speaks of its own program: the page's sentence on both
# Windows programs becomes one on this one.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(windows_program "is one 64-bit program that needs no DLL beyond those of the system;\nit uses the x87 unit, as on x86-64 Linux, and writes the same bytes.")
else()
  set(windows_program "is one 32-bit program, which runs on 32-bit and on 64-bit Windows, and\nneeds no DLL beyond those of the system; it uses the x87 unit, as on i386\nLinux, and writes the same bytes.")
endif()
set(both_programs "is a 64-bit program in talquiro-VERSION-win64.zip and a 32-bit one in\ntalquiro-VERSION-win32.zip; either needs no DLL beyond those of the system,\nuses the x87 unit, as on x86 Linux, and writes the same bytes.")
file(READ ${talquiro_manual_page} page)
string(FIND "${page}" "${both_programs}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "doc/talquiro.1 no longer says of talquiro.exe: ${both_programs}")
endif()
string(REPLACE "${both_programs}" "${windows_program}" page "${page}")
file(WRITE ${windows_texts}/talquiro.1 "${page}")
set(talquiro_manual_page ${windows_texts}/talquiro.1)
configure_file(packaging/windows/README.TXT ${windows_texts}/README.lf @ONLY)
add_custom_command(OUTPUT ${windows_texts}/MANUAL.TXT ${windows_texts}/README.TXT
                          ${windows_texts}/LICENSE.TXT ${windows_texts}/NOTICES.TXT
                   COMMAND ${CMAKE_COMMAND} -DGROFF=${TALQUIRO_GROFF} -DPAGE=${talquiro_manual_page}
                           -DTEXT=${windows_texts}/MANUAL.TXT
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/render_manual_page.cmake
                   COMMAND ${CMAKE_COMMAND} -DINPUT=${windows_texts}/README.lf -DOUTPUT=${windows_texts}/README.TXT
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows_text.cmake
                   COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/LICENSE
                           -DOUTPUT=${windows_texts}/LICENSE.TXT
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows_text.cmake
                   COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/NOTICES.TXT
                           -DOUTPUT=${windows_texts}/NOTICES.TXT
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows_text.cmake
                   DEPENDS ${talquiro_manual_page} ${windows_texts}/README.lf LICENSE packaging/windows/NOTICES.TXT
                           cmake/render_manual_page.cmake cmake/windows_text.cmake
                   COMMENT "Writing the texts of the zip")
add_custom_target(talquiro_windows_texts ALL DEPENDS ${windows_texts}/MANUAL.TXT)

install(TARGETS talquiro RUNTIME DESTINATION .)
# The library for the programs that call it: the DLL, its import library
# and the header.
install(TARGETS talquiro_library RUNTIME DESTINATION . ARCHIVE DESTINATION .)
install(FILES library/talquiro.h DESTINATION .)
install(FILES ${windows_texts}/README.TXT ${windows_texts}/MANUAL.TXT ${windows_texts}/LICENSE.TXT
              ${windows_texts}/NOTICES.TXT DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME talquiro)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_SYSTEM_NAME win32)
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes a money amount in Spanish words, in cheque form")
set(CPACK_STRIP_FILES ON)
# The same bytes from every builder (cmake/reproducible_zip.cmake).
find_program(TALQUIRO_PYTHON python3 REQUIRED)
set(CPACK_TALQUIRO_PYTHON ${TALQUIRO_PYTHON})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/reproducible_zip.cmake)
include(CPack)

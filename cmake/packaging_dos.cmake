# The DOS package: one zip, talquiro-VERSION-dos.zip, holding TALQUIRO.COM
# and, in plain ASCII with CR LF line ends and DOS's 8.3 names, a README for
# the caller, the manual page as text, the caller example CHEQUE.BAT and the
# licence; no folder inside, so that it unpacks where a DOS user stands.

include(cmake/source_date.cmake)
find_program(TALQUIRO_GROFF groff REQUIRED)
include(cmake/manual_page.cmake)
set(dos_texts ${CMAKE_CURRENT_BINARY_DIR}/dos)
configure_file(packaging/dos/README.TXT ${dos_texts}/README.lf @ONLY)
add_custom_command(OUTPUT ${dos_texts}/MANUAL.TXT ${dos_texts}/README.TXT ${dos_texts}/LICENSE.TXT
                   COMMAND ${CMAKE_COMMAND} -DGROFF=${TALQUIRO_GROFF} -DPAGE=${talquiro_manual_page}
                           -DTEXT=${dos_texts}/MANUAL.TXT
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/render_manual_page.cmake
                   COMMAND ${CMAKE_COMMAND} -DINPUT=${dos_texts}/README.lf -DOUTPUT=${dos_texts}/README.TXT
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows_text.cmake
                   COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/LICENSE
                           -DOUTPUT=${dos_texts}/LICENSE.TXT
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows_text.cmake
                   DEPENDS ${talquiro_manual_page} ${dos_texts}/README.lf LICENSE
                           cmake/render_manual_page.cmake cmake/windows_text.cmake
                   COMMENT "Writing the texts of the DOS zip")
add_custom_target(talquiro_dos_texts ALL DEPENDS ${dos_texts}/MANUAL.TXT)

install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/TALQUIRO.COM DESTINATION .)
install(FILES ${dos_texts}/README.TXT ${dos_texts}/MANUAL.TXT ${dos_texts}/LICENSE.TXT
              ${CMAKE_CURRENT_SOURCE_DIR}/examples/callers/CHEQUE.BAT DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME talquiro)
set(CPACK_SYSTEM_NAME dos)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes a money amount in Spanish words, in cheque form")
# The same bytes from every builder (cmake/reproducible_zip.cmake).
find_program(TALQUIRO_PYTHON python3 REQUIRED)
set(CPACK_TALQUIRO_PYTHON ${TALQUIRO_PYTHON})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/reproducible_zip.cmake)
include(CPack)

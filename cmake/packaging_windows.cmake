# The Windows package: one zip, talquiro-VERSION-win64.zip, holding
# talquiro.exe, the README, the licence and the manual page as plain text,
# rendered at build time from the same source as the installed page.

find_program(TALQUIRO_GROFF groff REQUIRED)
set(manual_text ${CMAKE_CURRENT_BINARY_DIR}/talquiro.txt)
add_custom_command(OUTPUT ${manual_text}
                   COMMAND ${CMAKE_COMMAND} -DGROFF=${TALQUIRO_GROFF}
                           -DPAGE=${CMAKE_CURRENT_SOURCE_DIR}/doc/talquiro.1 -DTEXT=${manual_text}
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/render_manual_page.cmake
                   DEPENDS doc/talquiro.1 cmake/render_manual_page.cmake
                   COMMENT "Rendering the manual page as text")
add_custom_target(talquiro_manual_text ALL DEPENDS ${manual_text})

install(TARGETS talquiro RUNTIME DESTINATION .)
install(FILES README.md LICENSE ${manual_text} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME talquiro)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes a money amount in Spanish words, in cheque form")
set(CPACK_STRIP_FILES ON)
include(CPack)

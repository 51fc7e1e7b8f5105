# Renders the manual page PAGE with GROFF and fails on any warning: groff
# reports warnings on standard error but still ends with status 0.

execute_process(COMMAND ${GROFF} -ww -man -Tutf8 ${PAGE}
                RESULT_VARIABLE status
                OUTPUT_QUIET
                ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff ended with status ${status}:\n${warnings}")
endif()

# Renders the manual page PAGE with GROFF and fails on any warning: groff
# reports warnings on standard error but still ends with status 0. With TEXT
# set, the page goes there as plain text, without the terminal's emphasis.

if(DEFINED TEXT)
  set(options -P-cbou)
  set(output OUTPUT_FILE ${TEXT})
else()
  set(options)
  set(output OUTPUT_QUIET)
endif()
execute_process(COMMAND ${GROFF} -ww -man -Tutf8 ${options} ${PAGE}
                RESULT_VARIABLE status
                ${output}
                ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  if(DEFINED TEXT)
    file(REMOVE ${TEXT})
  endif()
  message(FATAL_ERROR "groff ended with status ${status}:\n${warnings}")
endif()

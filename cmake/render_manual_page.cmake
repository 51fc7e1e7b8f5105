# Renders the manual page PAGE with GROFF and fails on any warning: groff
# reports warnings on standard error but still ends with status 0. With TEXT
# set, the page goes there as plain ASCII text with CR LF line ends, without
# the terminal's emphasis, for Windows.

if(DEFINED TEXT)
  set(device -Tascii -P-cbou)
  set(output OUTPUT_VARIABLE text)
else()
  set(device -Tutf8)
  set(output OUTPUT_QUIET)
endif()
execute_process(COMMAND ${GROFF} -ww -man ${device} ${PAGE}
                RESULT_VARIABLE status
                ${output}
                ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff ended with status ${status}:\n${warnings}")
endif()
if(DEFINED TEXT)
  file(WRITE ${TEXT}.lf "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DINPUT=${TEXT}.lf -DOUTPUT=${TEXT} -P ${CMAKE_CURRENT_LIST_DIR}/windows_text.cmake
                  RESULT_VARIABLE status)
  file(REMOVE ${TEXT}.lf)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the manual page is not plain ASCII text")
  endif()
endif()

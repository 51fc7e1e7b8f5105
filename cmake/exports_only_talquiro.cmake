# Usage: cmake -DNM=nm -DLIBRARY=file -P exports_only_talquiro.cmake
# Fails when the dynamic symbols that the shared LIBRARY defines are not
# exactly the three functions of talquiro.h: nothing of the core, and no
# symbol of the compiler's run time, is seen by the programs that load it.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} gave no dynamic symbols of ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exported)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* " "" name "${line}")
  list(APPEND exported ${name})
endforeach()
list(SORT exported)
if(NOT exported STREQUAL "talquiro_message;talquiro_version;talquiro_words")
  message(FATAL_ERROR "${LIBRARY} exports [${exported}], not talquiro_message, talquiro_version and talquiro_words")
endif()

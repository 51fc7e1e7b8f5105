# Usage: cmake -DNM=nm -DLIBRARY=file [-DARCHIVE=file] -P exports_only_talquiro.cmake
# Fails when the dynamic symbols that the shared LIBRARY defines, or the
# global symbols that the static ARCHIVE defines, are not exactly the three
# functions of talquiro.h: nothing of the core, and no symbol of the
# compiler's run time, is seen by the programs that link it.
function(check_defined file)
  execute_process(COMMAND ${NM} ${ARGN} ${file} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} gave no symbols of ${file}")
  endif()
  # Lines of an address, a type and a name; an archive's also name its members.
  string(REGEX MATCHALL "[0-9a-fA-F]+ [A-Za-z] [^\n]+" lines "${symbols}")
  set(defined)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND defined ${name})
  endforeach()
  list(SORT defined)
  if(NOT defined STREQUAL "talquiro_message;talquiro_version;talquiro_words")
    message(FATAL_ERROR "${file} exports [${defined}], not talquiro_message, talquiro_version and talquiro_words")
  endif()
endfunction()
check_defined(${LIBRARY} -D --defined-only)
if(ARCHIVE)
  check_defined(${ARCHIVE} --defined-only --extern-only)
endif()

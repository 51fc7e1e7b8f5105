# Usage: cmake -DNM=nm -DPROGRAM=file -P holds_no_mpfr.cmake
# Fails when the symbols of PROGRAM name MPFR or GNU MP, or when it has no
# symbols to look at.
execute_process(COMMAND ${NM} ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT symbols MATCHES " main\n")
  message(FATAL_ERROR "${NM} gave no symbols of ${PROGRAM}")
endif()
string(REGEX MATCHALL "[^\n]* (mpfr_|__gmp|__mpfr)[^\n]*" found "${symbols}")
if(found)
  list(LENGTH found count)
  list(GET found 0 first)
  message(FATAL_ERROR "${PROGRAM} holds ${count} symbols of MPFR or GNU MP, such as:${first}")
endif()

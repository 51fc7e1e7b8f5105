# Fails when the link map MAP shows that the link took a member of the GNU
# C++ library or of libgcc's libraries (libstdc++, libsupc++, libgcc,
# libgcc_eh): the copyright file says the executable holds none, only the
# start files that every program of the system is linked with.
file(READ ${MAP} map)
string(FIND "${map}" "Archive member included to satisfy reference by file (symbol)" start)
if(start EQUAL -1)
  return()  # no archive member at all
endif()
string(SUBSTRING "${map}" ${start} -1 members)
# The section ends where the next heading begins, after a blank line.
string(REGEX REPLACE "^[^\n]*\n\n" "" members "${members}")
string(REGEX REPLACE "\n\n[A-Z].*$" "" members "${members}")
string(REGEX MATCHALL "[^\n]*lib(stdc\\+\\+|supc\\+\\+|gcc|gcc_eh)\\.a\\([^\n]*" taken "${members}")
if(taken)
  list(JOIN taken "\n" taken)
  message(FATAL_ERROR "the executable holds parts of the C++ run time or of libgcc, "
                      "which the copyright file does not name:\n${taken}")
endif()

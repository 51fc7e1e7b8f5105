# Run by CPack before it makes the Debian package: strips the executable in
# the staging tree of its symbols, of the compilers' names (.comment) and of
# the notes that are not loaded (.note, the probes of .note.stapsdt). The
# notes inside the loaded image stay, as debhelper leaves them: the build-id,
# by which debuggers and crash reports find the build's debugging symbols;
# the processor features the kernel and the loader read (.note.gnu.property);
# and the system the program asks for (.note.ABI-tag).
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/talquiro")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_TALQUIRO_OBJCOPY} --strip-all --remove-section=.comment
                          --remove-section=.note --remove-section=.note.stapsdt ${program}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CPACK_TALQUIRO_OBJCOPY} could not strip ${program}")
  endif()
endforeach()

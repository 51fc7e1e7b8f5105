# The manual page of the build, talquiro.1 in the build tree: the page of
# the tree as it is, which names the tool's version itself so that it reads
# right where it stands; every version it names must be the project's.
file(STRINGS doc/talquiro.1 versioned_lines REGEX "talquiro [0-9]+\\.[0-9]+")
foreach(line IN LISTS versioned_lines)
  string(REGEX MATCHALL "talquiro [0-9]+(\\.[0-9]+)+" versions "${line}")
  foreach(version IN LISTS versions)
    if(NOT version STREQUAL "talquiro ${PROJECT_VERSION}")
      message(FATAL_ERROR "doc/talquiro.1 names ${version}, not talquiro ${PROJECT_VERSION}: [${line}]")
    endif()
  endforeach()
endforeach()
configure_file(doc/talquiro.1 talquiro.1 COPYONLY)
set(talquiro_manual_page ${CMAKE_CURRENT_BINARY_DIR}/talquiro.1)

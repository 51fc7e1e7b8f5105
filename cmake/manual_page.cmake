# The manual pages of the build, talquiro.1 (the tool) and talquiro.3 (the
# library) in the build tree: the pages of the tree as they are, which name
# the version themselves so that they read right where they stand; every
# version they name must be the project's: "talquiro 0.3.0", and the
# library's bare "0.3.0" after an opening quote, \(dq.
foreach(page IN ITEMS talquiro.1 talquiro.3)
  set(versioned "talquiro [0-9]+(\\.[0-9]+)+|\\\\\\(dq ?[0-9]+(\\.[0-9]+)+")
  file(STRINGS doc/${page} versioned_lines REGEX "${versioned}")
  foreach(line IN LISTS versioned_lines)
    string(REGEX MATCHALL "${versioned}" versions "${line}")
    foreach(version IN LISTS versions)
      string(REGEX REPLACE "^(talquiro |\\\\\\(dq ?)" "" number "${version}")
      if(NOT number STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "doc/${page} names ${version}, not ${PROJECT_VERSION}: [${line}]")
      endif()
    endforeach()
  endforeach()
  configure_file(doc/${page} ${page} COPYONLY)
endforeach()
set(talquiro_manual_page ${CMAKE_CURRENT_BINARY_DIR}/talquiro.1)
set(talquiro_library_manual_page ${CMAKE_CURRENT_BINARY_DIR}/talquiro.3)

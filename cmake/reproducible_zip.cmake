# Run by CPack after it made a zip: writes each zip anew, so that two
# builders, whatever their user, time zone and umask, get the same bytes
# (cmake/reproducible_zip.py). The date is SOURCE_DATE_EPOCH as cpack runs,
# or else as the build was configured: that of the last commit or the
# changelog's top entry (cmake/source_date.cmake).
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  set(epoch ${CPACK_TALQUIRO_SOURCE_DATE_EPOCH})
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.zip$")
    continue()
  endif()
  execute_process(COMMAND ${CPACK_TALQUIRO_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/reproducible_zip.py ${package} ${epoch}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${package} could not be written anew")
  endif()
endforeach()

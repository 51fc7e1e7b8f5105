# Read by cpack before it makes a package: a run without SOURCE_DATE_EPOCH of
# its own dates the package's files as the build was configured
# (cmake/source_date.cmake).
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_TALQUIRO_SOURCE_DATE_EPOCH})
endif()

# The date written into the packages (their files' times): SOURCE_DATE_EPOCH
# when the build is configured with one, and otherwise the date of the
# changelog's top entry, so that every build of a release gives the same
# bytes; cpack takes a SOURCE_DATE_EPOCH of its own run before either.
# Sets talquiro_source_date_epoch and the CPack settings that carry it.

set(talquiro_source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(talquiro_source_date_epoch STREQUAL "")
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog trailers REGEX "^ -- ")
  list(GET trailers 0 trailer)
  string(REGEX REPLACE "^ -- .*>  " "" changelog_date "${trailer}")
  execute_process(COMMAND date -u -d "${changelog_date}" +%s
                  OUTPUT_VARIABLE talquiro_source_date_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT talquiro_source_date_epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "the date of the changelog's top entry, [${changelog_date}], is not one date(1) reads")
  endif()
endif()
set(CPACK_TALQUIRO_SOURCE_DATE_EPOCH ${talquiro_source_date_epoch})
# The Debian package's times are SOURCE_DATE_EPOCH's as cpack runs.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_date.cmake)

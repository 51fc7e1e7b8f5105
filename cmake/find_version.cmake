# Fails unless the executable PROGRAM holds the text "talquiro VERSION", as
# strings(1) shows it.
file(STRINGS ${PROGRAM} found REGEX "^talquiro ${VERSION}$")
if(NOT found)
  message(FATAL_ERROR "${PROGRAM} holds no text \"talquiro ${VERSION}\"")
endif()

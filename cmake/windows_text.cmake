# Writes the text file INPUT to OUTPUT with CR LF line ends, as Windows
# programs such as Notepad and type show them; fails unless it is plain
# ASCII, which every code page of a Windows console shows alike.
file(READ ${INPUT} text HEX)
string(REGEX REPLACE "(..)" " \\1" text "${text}")
if(text MATCHES " [89a-f]")
  message(FATAL_ERROR "${INPUT} holds a byte that is not ASCII")
endif()
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")

# Renders a manual page as plain text with Windows line ends, for systems without man.
# Run as cmake -DGROFF=... -DIN=page.1 -DOUT=page.txt -P text_manual.cmake.
# As UTF-8: in ASCII, groff drops the letters of the examples' other languages, as the n of
# "ma\(~nana".
execute_process(COMMAND ${GROFF} -man -Tutf8 -P-cbou ${IN}
                OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
# A warning is a character or a request that the text lost.
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff could not render ${IN} whole:\n${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")

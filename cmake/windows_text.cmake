# A text for the Windows zip: UTF-8 with a byte-order mark and CR LF line
# ends, so that Notepad shows it right on every Windows version.
#   cmake -DIN=template -DVERSION=x.y.z -DOUT=file -P windows_text.cmake
#   cmake -DMAN=page.1 -DOUT=file -P windows_text.cmake  (the page as man shows it)
cmake_minimum_required(VERSION 3.25)
if(DEFINED MAN)
  execute_process(
    COMMAND env -i PATH=/usr/bin:/bin LANG=C.UTF-8 MANWIDTH=78 man -l ${MAN}
    OUTPUT_VARIABLE text
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "man -l ${MAN} failed (${status}): ${errors}")
  endif()
else()
  file(READ ${IN} text)
  string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE ${OUT} "${bom}${text}")

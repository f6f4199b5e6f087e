# Turns a text file into a C++ header holding it as one string, so that the
# companion page carries its script without reading a file at run time.
#
#   cmake -DIN=page_script.js -DOUT=page_script.h -DNAME=kPageScript -P cmake/embed_text.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${IN}" text)
string(FIND "${text}" ")embedded\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the raw string's delimiter")
endif()
file(WRITE "${OUT}.tmp"
     "// Generated from ${IN} at build time; edit that file instead.\n"
     "#pragma once\n#include <string_view>\n"
     "inline constexpr std::string_view ${NAME} = R\"embedded(${text})embedded\";\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")

# Turns a gettext catalog into the C++ table the program looks its messages
# up in, so that every build, Windows' included, carries the same texts
# without a gettext library or a generated locale on the machine.
#
#   cmake -DPO=po/ru.po -DOUT=ru_catalog.cc -P cmake/po_table.cmake
#
# The catalog's strings are C string literals already, so they are copied
# as they stand. Fuzzy and untranslated entries are left out, as msgfmt
# leaves them out; the catalog's test then names them.
cmake_minimum_required(VERSION 3.25)

file(READ "${PO}" text)
# A CMake list splits at ";" and keeps "[...]" together: those characters
# travel as control characters until the table is written.
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)
string(REPLACE ";" "${semicolon}" text "${text}")
string(REPLACE "[" "${open_bracket}" text "${text}")
string(REPLACE "]" "${close_bracket}" text "${text}")
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
list(APPEND lines "")

function(decode out value)
  string(REPLACE "${semicolon}" ";" value "${value}")
  string(REPLACE "${open_bracket}" "[" value "${value}")
  string(REPLACE "${close_bracket}" "]" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(entries "")
set(entry_count 0)
set(plural_rule "")
set(plural_count 0)
set(field "")
set(fuzzy OFF)
set(id "")
set(plural_id "")
set(form_index 0)

# Adds the entry read so far to the table, when it is complete.
macro(flush)
  if(NOT id STREQUAL "")
    set(complete ON)
    if(form_index EQUAL 0 OR (NOT plural_id STREQUAL "" AND NOT form_index EQUAL plural_count))
      set(complete OFF)
    endif()
    foreach(i RANGE ${form_index})
      if(i LESS form_index AND form_${i} STREQUAL "\"\"")
        set(complete OFF)
      endif()
    endforeach()
    if(id STREQUAL "\"\"")
      decode(header "${form_0}")
      if(header MATCHES "Plural-Forms: *nplurals=([0-9]+); *plural=([^;]+);")
        set(plural_count "${CMAKE_MATCH_1}")
        set(plural_rule "${CMAKE_MATCH_2}")
      endif()
    elseif(NOT fuzzy AND complete)
      set(literals "")
      foreach(i RANGE ${form_index})
        if(i LESS form_index)
          string(APPEND literals "${form_${i}}, ")
        endif()
      endforeach()
      if(plural_id STREQUAL "")
        set(plural_literal "nullptr")
      else()
        set(plural_literal "${plural_id}")
      endif()
      string(APPEND entries "    {${id}, ${plural_literal}, {${literals}}},\n")
      math(EXPR entry_count "${entry_count} + 1")
    endif()
  endif()
  foreach(i RANGE 8)
    unset(form_${i})
  endforeach()
  set(id "")
  set(plural_id "")
  set(form_index 0)
  set(fuzzy OFF)
  set(field "")
endmacro()

foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    flush()
  elseif(line MATCHES "^#,.*fuzzy")
    set(fuzzy ON)
  elseif(line MATCHES "^#")
    # Comments, references and obsolete entries.
  elseif(line MATCHES "^msgid_plural (\".*\")$")
    set(field plural_id)
    set(plural_id "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^msgid (\".*\")$")
    if(NOT id STREQUAL "")
      flush()
    endif()
    set(field id)
    set(id "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^msgstr(${open_bracket}([0-9])${close_bracket})? (\".*\")$")
    set(field form_${form_index})
    set(form_${form_index} "${CMAKE_MATCH_3}")
    math(EXPR form_index "${form_index} + 1")
  elseif(line MATCHES "^\".*\"$" AND NOT field STREQUAL "")
    # A continuation: adjacent literals join in C++ as in the catalog.
    if(NOT line STREQUAL "\"\"")
      if(${field} STREQUAL "\"\"")
        set(${field} "${line}")
      else()
        set(${field} "${${field}} ${line}")
      endif()
    endif()
  else()
    message(FATAL_ERROR "${PO}: a line the table cannot read: ${line}")
  endif()
endforeach()

if(plural_rule STREQUAL "" OR plural_count GREATER 4)
  message(FATAL_ERROR "${PO}: the header needs Plural-Forms with at most 4 forms")
endif()
decode(entries "${entries}")
decode(plural_rule "${plural_rule}")

file(CONFIGURE OUTPUT "${OUT}.new" @ONLY CONTENT [=[// Made by cmake/po_table.cmake from the catalog; change the catalog, not this.
#include "platform/translation.h"

namespace {

const CatalogEntry kEntries[] = {
@entries@};

}  // namespace

int RussianPluralForm(uint64_t n) {
  const auto form = static_cast<int>(@plural_rule@);
  return form >= 0 && form < @plural_count@ ? form : 0;
}

std::span<const CatalogEntry> RussianCatalog() {
  return kEntries;
}
]=])
# Only a changed table makes the program rebuild.
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")

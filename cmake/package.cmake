# What is installed beside the program, and the packages made from it
# (make package): a Debian package on Linux, a zip for Windows. Both take
# the version from project() and their files from the install rules here.

set(STAFFPLAN_MAINTAINER "staffplan developers <staffplan@example.org>"
  CACHE STRING "The Maintainer of the Debian package")
# The guide goes to doc/ beside the README, as in the sources, so that the
# README's links to it hold where both are installed.
set(STAFFPLAN_DOC_FILES README.md)
set(STAFFPLAN_GUIDE doc/guide.md)
set(STAFFPLAN_EXAMPLES examples/scenario.ini examples/scenario-utf8.ini examples/history.csv)
set(STAFFPLAN_PACKAGE_TEXTS ${PROJECT_BINARY_DIR}/package)

if(NOT WIN32)
  # Manual pages and the changelog go in compressed, as Debian's tools
  # expect; man reads them either way. -n keeps the bytes the same from one
  # build to the next.
  set(STAFFPLAN_GZIPPED)
  configure_file(packaging/changelog.in ${STAFFPLAN_PACKAGE_TEXTS}/changelog @ONLY)
  foreach(pair "${PROJECT_SOURCE_DIR}/doc/staffplan.1:man/staffplan.1.gz"
               "${PROJECT_SOURCE_DIR}/doc/ru/staffplan.1:man/ru/staffplan.1.gz"
               "${STAFFPLAN_PACKAGE_TEXTS}/changelog:changelog.gz")
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 source)
    list(GET pair 1 target)
    set(target ${STAFFPLAN_PACKAGE_TEXTS}/${target})
    add_custom_command(
      OUTPUT ${target}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${STAFFPLAN_PACKAGE_TEXTS}/man/ru
      COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${target}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND STAFFPLAN_GZIPPED ${target})
  endforeach()
  add_custom_target(staffplan_package_texts ALL DEPENDS ${STAFFPLAN_GZIPPED})

  install(TARGETS staffplan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${STAFFPLAN_PACKAGE_TEXTS}/man/staffplan.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${STAFFPLAN_PACKAGE_TEXTS}/man/ru/staffplan.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
  # Where bash-completion looks for a command's completion when it is first
  # needed.
  install(FILES completion/staffplan.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME staffplan)
  install(FILES ${STAFFPLAN_DOC_FILES} packaging/copyright
    ${STAFFPLAN_PACKAGE_TEXTS}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${STAFFPLAN_GUIDE} DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc)
  install(FILES ${STAFFPLAN_EXAMPLES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME staffplan)
  set(CPACK_PACKAGE_CONTACT ${STAFFPLAN_MAINTAINER})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # bash-completion is only a help for typing.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
  file(READ packaging/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
  string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
  set(CPACK_STRIP_FILES ON)
  # The package's folders belong to root and are 0755, as Debian's own.
  set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
else()
  # The Windows zip: the program, the examples, a README.txt to start from
  # and the manual as text, each text in UTF-8 with CR LF, as Notepad shows
  # it.
  set(STAFFPLAN_WINDOWS_TEXTS
    ${STAFFPLAN_PACKAGE_TEXTS}/README.txt
    ${STAFFPLAN_PACKAGE_TEXTS}/manual-en.txt
    ${STAFFPLAN_PACKAGE_TEXTS}/manual-ru.txt)
  set(windows_text ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION})
  set(script -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake)
  add_custom_command(
    OUTPUT ${STAFFPLAN_WINDOWS_TEXTS}
    COMMAND ${windows_text} -DIN=${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
      -DOUT=${STAFFPLAN_PACKAGE_TEXTS}/README.txt ${script}
    COMMAND ${windows_text} -DMAN=${PROJECT_SOURCE_DIR}/doc/staffplan.1
      -DOUT=${STAFFPLAN_PACKAGE_TEXTS}/manual-en.txt ${script}
    COMMAND ${windows_text} -DMAN=${PROJECT_SOURCE_DIR}/doc/ru/staffplan.1
      -DOUT=${STAFFPLAN_PACKAGE_TEXTS}/manual-ru.txt ${script}
    DEPENDS packaging/windows/README.txt doc/staffplan.1 doc/ru/staffplan.1
      cmake/windows_text.cmake
    VERBATIM)
  add_custom_target(staffplan_package_texts ALL DEPENDS ${STAFFPLAN_WINDOWS_TEXTS})

  install(TARGETS staffplan RUNTIME DESTINATION .)
  install(FILES ${STAFFPLAN_WINDOWS_TEXTS} ${STAFFPLAN_DOC_FILES} DESTINATION .)
  install(FILES ${STAFFPLAN_GUIDE} DESTINATION doc)
  install(FILES ${STAFFPLAN_EXAMPLES} DESTINATION examples)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME staffplan-${PROJECT_VERSION}-windows-x64)
  set(CPACK_STRIP_FILES ON)
endif()

set(CPACK_PACKAGE_VENDOR "staffplan")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "how many permanent drivers give the least total cost")
include(CPack)

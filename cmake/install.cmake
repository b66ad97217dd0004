# What an install puts where. The manual pages in doc/ are the pages
# themselves, so that `man -l doc/enroll.1` reads as the installed one; the
# title line of each must name the project's version and date, and
# configuring stops when it does not. On Windows the two programs, LICENSE and
# README go side by side at the top, as a zip is unpacked; elsewhere the
# programs go in bin, the manual pages (compressed when gzip is there, as
# Debian wants it) in the man folder, and the licence (as Debian's copyright
# file), the changelog and README in the package's doc folder.

foreach(page IN ITEMS enroll enroll-csv)
  string(TOUPPER ${page} ENROLL_PAGE_NAME)
  file(STRINGS doc/${page}.1 ENROLL_MAN_TITLE LIMIT_COUNT 1)
  set(ENROLL_MAN_TITLE_WANTED
      ".TH ${ENROLL_PAGE_NAME} 1 \"${ENROLL_RELEASE_DATE}\" \"enroll ${PROJECT_VERSION}\" \"User Commands\"")
  if(NOT ENROLL_MAN_TITLE STREQUAL ENROLL_MAN_TITLE_WANTED)
    message(FATAL_ERROR "doc/${page}.1 begins with\n  ${ENROLL_MAN_TITLE}\nbut this version needs\n  ${ENROLL_MAN_TITLE_WANTED}")
  endif()
  configure_file(doc/${page}.1 ${CMAKE_CURRENT_BINARY_DIR}/${page}.1 COPYONLY)
endforeach()

if(WIN32)
  install(TARGETS enroll enroll-csv RUNTIME DESTINATION .)
  install(FILES LICENSE README.md DESTINATION .)
  # The example files and sheets the Quick start runs on, as examples\.
  install(DIRECTORY examples/ DESTINATION examples FILES_MATCHING PATTERN "*.csv" PATTERN "*.txt")
  return()
endif()

install(TARGETS enroll enroll-csv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(ENROLL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/enroll)
find_program(ENROLL_GZIP gzip)
if(ENROLL_GZIP)
  # -n leaves the name and time out of the archive, so that it is the same
  # on every build.
  add_custom_command(
    OUTPUT enroll.1.gz enroll-csv.1.gz changelog.gz
    COMMAND ${ENROLL_GZIP} -9n -c ${CMAKE_CURRENT_BINARY_DIR}/enroll.1 > enroll.1.gz
    COMMAND ${ENROLL_GZIP} -9n -c ${CMAKE_CURRENT_BINARY_DIR}/enroll-csv.1 > enroll-csv.1.gz
    COMMAND ${ENROLL_GZIP} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/doc/changelog > changelog.gz
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/enroll.1 ${CMAKE_CURRENT_BINARY_DIR}/enroll-csv.1
            ${CMAKE_CURRENT_SOURCE_DIR}/doc/changelog
    VERBATIM)
  add_custom_target(enroll_docs ALL DEPENDS enroll.1.gz enroll-csv.1.gz changelog.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/enroll.1.gz ${CMAKE_CURRENT_BINARY_DIR}/enroll-csv.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${ENROLL_DOC_DIR})
else()
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/enroll.1 ${CMAKE_CURRENT_BINARY_DIR}/enroll-csv.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES doc/changelog DESTINATION ${ENROLL_DOC_DIR})
endif()
install(FILES LICENSE DESTINATION ${ENROLL_DOC_DIR} RENAME copyright)
install(FILES README.md DESTINATION ${ENROLL_DOC_DIR})
# The example files and sheets the Quick start runs on.
install(DIRECTORY examples/ DESTINATION ${ENROLL_DOC_DIR}/examples FILES_MATCHING PATTERN "*.csv" PATTERN "*.txt")

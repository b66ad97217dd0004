# What an install puts where. The manual page in doc/ is the page itself, so
# that `man -l doc/enroll.1` reads as the installed one; its title line must
# name the project's version and date, and configuring stops when it does not.
# On Windows the programs, LICENSE and README go side by side at the top, as a
# zip is unpacked, and the example sheets and files in examples; elsewhere the
# programs go in bin, the manual pages (compressed when gzip is there, as
# Debian wants them) in the man folder, and the licence (as Debian's copyright
# file), the changelog, README and the examples in the package's doc folder.
# The converter, enroll-csv, is made in csv/, which is read before this file;
# a build without it installs enroll alone.

file(STRINGS doc/enroll.1 ENROLL_MAN_TITLE LIMIT_COUNT 1)
set(ENROLL_MAN_TITLE_WANTED ".TH ENROLL 1 \"${ENROLL_RELEASE_DATE}\" \"enroll ${PROJECT_VERSION}\" \"User Commands\"")
if(NOT ENROLL_MAN_TITLE STREQUAL ENROLL_MAN_TITLE_WANTED)
  message(FATAL_ERROR "doc/enroll.1 begins with\n  ${ENROLL_MAN_TITLE}\nbut this version needs\n  ${ENROLL_MAN_TITLE_WANTED}")
endif()
configure_file(doc/enroll.1 ${CMAKE_CURRENT_BINARY_DIR}/enroll.1 COPYONLY)

file(GLOB ENROLL_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/examples/*.csv
                                           ${CMAKE_CURRENT_SOURCE_DIR}/examples/*.txt)
find_program(ENROLL_GZIP gzip)

set(ENROLL_PROGRAMS enroll)
if(TARGET enroll-csv)
  list(APPEND ENROLL_PROGRAMS enroll-csv)
endif()

if(WIN32)
  install(TARGETS ${ENROLL_PROGRAMS} RUNTIME DESTINATION .)
  install(FILES LICENSE README.md DESTINATION .)
  install(FILES ${ENROLL_EXAMPLES} DESTINATION examples)
  return()
endif()

install(TARGETS ${ENROLL_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(ENROLL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/enroll)
if(ENROLL_GZIP)
  # -n leaves the name and time out of the archive, so that it is the same
  # on every build.
  add_custom_command(
    OUTPUT enroll.1.gz changelog.gz
    COMMAND ${ENROLL_GZIP} -9n -c ${CMAKE_CURRENT_BINARY_DIR}/enroll.1 > enroll.1.gz
    COMMAND ${ENROLL_GZIP} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/doc/changelog > changelog.gz
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/enroll.1 ${CMAKE_CURRENT_SOURCE_DIR}/doc/changelog
    VERBATIM)
  add_custom_target(enroll_docs ALL DEPENDS enroll.1.gz changelog.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/enroll.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${ENROLL_DOC_DIR})
  if(TARGET enroll-csv)
    add_custom_command(
      OUTPUT enroll-csv.1.gz
      COMMAND ${ENROLL_GZIP} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/doc/enroll-csv.1 > enroll-csv.1.gz
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/doc/enroll-csv.1
      VERBATIM)
    add_custom_target(enroll_csv_docs ALL DEPENDS enroll-csv.1.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/enroll-csv.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
else()
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/enroll.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES doc/changelog DESTINATION ${ENROLL_DOC_DIR})
  if(TARGET enroll-csv)
    install(FILES doc/enroll-csv.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()
install(FILES LICENSE DESTINATION ${ENROLL_DOC_DIR} RENAME copyright)
install(FILES README.md DESTINATION ${ENROLL_DOC_DIR})
install(FILES ${ENROLL_EXAMPLES} DESTINATION ${ENROLL_DOC_DIR}/examples)

# Release packages, made by CPack from the install tree: on Linux a Debian
# package and a .tar.gz, on Windows a zip. The source tarball is the tracked
# files of the checkout (git archive), made by the target source_tarball.

set(CPACK_PACKAGE_NAME enroll)
set(CPACK_PACKAGE_VENDOR "the enroll authors")
set(CPACK_PACKAGE_CONTACT "The enroll authors <enroll@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "place students into courses of limited size")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME enroll-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR "DEB;TGZ")
  string(TOLOWER ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR} ENROLL_PACKAGE_PLATFORM)
  set(CPACK_PACKAGE_FILE_NAME enroll-${PROJECT_VERSION}-${ENROLL_PACKAGE_PLATFORM})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the rest.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "enroll reads a catalogue of courses, decides every enrollment request\n"
      "first come, first served, prints one decision line per request and\n"
      "writes a report of how many students each course took. enroll-csv\n"
      "converts the catalogue and the requests from sheets saved as CSV.")
  string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
  # Every file of the package gets the commit's time when SOURCE_DATE_EPOCH
  # is set, so that two builds of one commit give the same bytes.
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_times.cmake)
endif()
include(CPack)

find_package(Git QUIET)
if(Git_FOUND AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/.git)
  add_custom_target(source_tarball
    COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_CURRENT_SOURCE_DIR} archive --format=tar.gz
            --prefix=enroll-${PROJECT_VERSION}/ -o ${CMAKE_CURRENT_BINARY_DIR}/enroll-${PROJECT_VERSION}.tar.gz HEAD
    COMMENT "Packing the tracked files of HEAD into enroll-${PROJECT_VERSION}.tar.gz"
    VERBATIM)
else()
  # An unpacked source tarball has no history to pack; the other packages
  # are still built from it.
  add_custom_target(source_tarball
    COMMAND ${CMAKE_COMMAND} -E echo "Skipped the source tarball: ${CMAKE_CURRENT_SOURCE_DIR} is not a git checkout"
    VERBATIM)
endif()

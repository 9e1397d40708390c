# Read by cpack before it packs.

# The files carry the release time, unless SOURCE_DATE_EPOCH is given.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_TROTTAWAY_RELEASE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TROTTAWAY_RELEASE_EPOCH}")
endif()

# The game package's dependencies, found by dpkg-shlibdeps when the program was linked (shlibdeps.cmake).
# CPack's own pass would run `file` on every file of the package first, which takes seconds.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT EXISTS "${CPACK_TROTTAWAY_DEPENDS_FILE}")
    message(FATAL_ERROR "${CPACK_TROTTAWAY_DEPENDS_FILE} is missing: build the program (with dpkg-dev installed) first")
  endif()
  file(READ "${CPACK_TROTTAWAY_DEPENDS_FILE}" CPACK_DEBIAN_GAME_PACKAGE_DEPENDS)
endif()

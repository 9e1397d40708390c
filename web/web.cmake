# The browser build (preset web): the game as trottaway.js, .wasm and .data in build/web/site beside the page,
# loader, manifest, service worker, icons and the title pictures; the browser tests run through CTest.
# Its own targets over the shared libraries: the game's scenes alone (no tools) and the browser platform.
set_target_properties(tw_platform_headless tw_tools_road tw_tools_link PROPERTIES EXCLUDE_FROM_ALL ON)
tw_library(tw_web_scenes LINKS tw_game tw_menus SOURCES ${TW_GAME_SCENES})
tw_library(tw_platform_web LINKS tw_platform_sdl SOURCES
  src/platform/web/browser_fetch.cpp
  src/platform/web/browser_loop.cpp
  src/platform/web/browser_pictures.cpp
  src/platform/web/browser_storage.cpp)
# The packed resources sit at /resources in the program's file system.
set_source_files_properties(src/platform/resources.cpp PROPERTIES COMPILE_DEFINITIONS
  "TROTTAWAY_SHIPPED_RESOURCES=\"/resources\";TROTTAWAY_INSTALLED_RESOURCES=\"/resources\"")

set(TW_SITE "${CMAKE_BINARY_DIR}/site")
# Packed: only what the game shows and plays. The designers' road and link art and collections stay out, and
# the title pictures (one set per language, half of all the bytes) are served one by one: a player fetches
# only their own language's.
set(TW_PACKED art/ads art/board art/icons art/levels art/ui art/world fonts levels sounds)
file(GLOB TW_TITLES RELATIVE "${CMAKE_SOURCE_DIR}/resources/titles" CONFIGURE_DEPENDS
     "${CMAKE_SOURCE_DIR}/resources/titles/*.png")
list(JOIN TW_TITLES "\n" TW_TITLE_LINES)
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/titles.txt" CONTENT "${TW_TITLE_LINES}\n" @ONLY)

# SVG pictures declared at least this many pixels large (the backgrounds, title logo and panel) are drawn by the
# browser, many times faster than SDL_image in wasm. The page fetches and decodes them while the program is still
# arriving, so they are staged beside it too (pictures/, a few kilobytes each) and listed for the loader.
set(TW_LARGE_PICTURE_AREA 500000)
set(TW_LARGE_PICTURES "")
foreach(dir ${TW_PACKED})
  file(GLOB_RECURSE svgs RELATIVE "${CMAKE_SOURCE_DIR}/resources" CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/${dir}/*.svg")
  foreach(svg ${svgs})
    file(READ "${CMAKE_SOURCE_DIR}/resources/${svg}" head LIMIT 400)
    if(head MATCHES "<svg[^>]* width=\"([0-9]+)[^>]* height=\"([0-9]+)")
      math(EXPR area "${CMAKE_MATCH_1} * ${CMAKE_MATCH_2}")
      if(area GREATER_EQUAL TW_LARGE_PICTURE_AREA)
        list(APPEND TW_LARGE_PICTURES "${svg}")
      endif()
    endif()
  endforeach()
endforeach()
# Those of the first screen (the start screen's backgrounds and title logo): the first frame waits for these
# alone, and the page loads the others after it. One left off this list still shows, drawn by SDL_image.
set(TW_FIRST_PICTURES art/ui/MenuBackground.svg art/ui/MenuBackgroundWide.svg art/ui/TitleLogo.svg)
list(JOIN TW_FIRST_PICTURES "," TW_FIRST_PICTURE_ARG)
list(JOIN TW_LARGE_PICTURES "\n" TW_PICTURE_LINES)
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/pictures.txt" CONTENT "${TW_PICTURE_LINES}\n" @ONLY)

add_executable(trottaway_web src/app/web_main.cpp)
target_link_libraries(trottaway_web PRIVATE tw_web_scenes tw_platform_web tw_warnings)
set_target_properties(trottaway_web PROPERTIES OUTPUT_NAME trottaway SUFFIX .js RUNTIME_OUTPUT_DIRECTORY "${TW_SITE}")
set(TW_PACKED_FILES "")
foreach(dir ${TW_PACKED})
  target_link_options(trottaway_web PRIVATE "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources/${dir}@/resources/${dir}")
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/${dir}/*")
  list(APPEND TW_PACKED_FILES ${files})
endforeach()
target_link_options(trottaway_web PRIVATE
  -O2
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/titles.txt@/web/titles.txt"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/storage.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/sound.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/pictures.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/page_events.js"
  -lidbfs.js
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  # SDL's renderer draws with WebGL 1 alone: enabling every extension the browser offers, as emscripten does by
  # default, is a long call at start for nothing.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_tw_web_dump,_tw_web_save_not_kept,_tw_web_merge_stored,_tw_web_wake,_tw_web_back,_tw_web_progress_not_kept,_tw_web_daily_levels
  -sEXPORTED_RUNTIME_METHODS=ccall
  # SDL's audio resumes the page's audio context on the first touch, click or key through these.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json")
set_property(TARGET trottaway_web APPEND PROPERTY LINK_DEPENDS
  ${TW_PACKED_FILES} "${CMAKE_BINARY_DIR}/titles.txt" "${CMAKE_SOURCE_DIR}/src/platform/web/storage.js"
  "${CMAKE_SOURCE_DIR}/src/platform/web/sound.js" "${CMAKE_SOURCE_DIR}/src/platform/web/pictures.js"
  "${CMAKE_SOURCE_DIR}/src/platform/web/page_events.js")
# emcc's JavaScript passes need acorn from Debian's node modules when node itself is not Debian's; wasm-opt
# takes every core unless told otherwise.
set_property(TARGET trottaway_web PROPERTY CXX_LINKER_LAUNCHER
  "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs BINARYEN_CORES=4)

# The page, its loader and service worker with this build's sizes and id, the manifest, icons and titles:
# staged on every build, after the program is linked.
add_custom_target(web_site ALL
  COMMAND "${CMAKE_COMMAND}" -DSOURCE=${CMAKE_SOURCE_DIR} -DSITE=${TW_SITE} -DPICTURES=${CMAKE_BINARY_DIR}/pictures.txt
          -DFIRST_PICTURES=${TW_FIRST_PICTURE_ARG}
          -P "${CMAKE_SOURCE_DIR}/web/stage_site.cmake"
  DEPENDS trottaway_web
  COMMENT "Staging the web site in ${TW_SITE}")

# Browser tests: Debian's chromium driven by puppeteer-core (web/node_modules, from scripts/setup-web.sh); the
# phone's flow also in firefox-esr (puppeteer-core) and WebKitGTK's MiniBrowser (WebKitWebDriver), under Xvfb.
if(BUILD_TESTING)
  find_program(TW_NODE node NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  foreach(suite phone progress page desktop offline storage language size daily pictures)
    add_test(NAME browser_${suite} COMMAND "${TW_NODE}" "${CMAKE_SOURCE_DIR}/web/tests/${suite}.test.mjs" "${TW_SITE}")
    set_tests_properties(browser_${suite} PROPERTIES TIMEOUT 180)
  endforeach()
  foreach(engine firefox webkit)
    add_test(NAME browser_phone_${engine}
             COMMAND "${TW_NODE}" "${CMAKE_SOURCE_DIR}/web/tests/phone.test.mjs" "${TW_SITE}" ${engine})
    set_tests_properties(browser_phone_${engine} PROPERTIES TIMEOUT 180)
  endforeach()
endif()

# The bare SDL2 page that bench/web_first_frame.sh measures the game against, linked with the same libraries.
enable_language(C)
add_executable(minimal_web bench/minimal_web.c)
target_link_libraries(minimal_web PRIVATE PkgConfig::SDL)
set_target_properties(minimal_web PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
target_link_options(minimal_web PRIVATE -O2 -sENVIRONMENT=web
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json")
set_property(TARGET minimal_web PROPERTY C_LINKER_LAUNCHER
  "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs BINARYEN_CORES=4)
add_custom_command(TARGET minimal_web POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/bench/minimal_web.html" "${CMAKE_BINARY_DIR}/bench/index.html")

# The browser build's libraries: SDL2, SDL2_image, SDL2_ttf, freetype and SDL2_mixer as static wasm archives
# from scripts/setup-web.sh, linked by path (emcc would turn -lSDL2_mixer into a download of its own port);
# the JSON headers from the system copied beside the build, since /usr/include cannot go on a wasm include
# path; no threads, so the page needs no cross-origin isolation.
set(TW_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The SDL libraries built for the browser")
if(NOT EXISTS "${TW_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No SDL libraries for the browser in ${TW_WEB_DEPS}: run scripts/setup-web.sh first")
endif()

add_library(PkgConfig::SDL INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL SYSTEM INTERFACE "${TW_WEB_DEPS}/include/SDL2")
foreach(lib SDL2_ttf SDL2_image SDL2_mixer freetype SDL2)
  target_link_libraries(PkgConfig::SDL INTERFACE "${TW_WEB_DEPS}/lib/lib${lib}.a")
endforeach()

find_path(TW_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY "${TW_JSON_INCLUDE}/nlohmann" DESTINATION "${CMAKE_BINARY_DIR}/json-include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/json-include")

add_library(Threads::Threads INTERFACE IMPORTED)

# The site names no folder of the machine that built it.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")

# emscripten 3.1.6's libc++ has only <experimental/coroutine>; this folder supplies <coroutine> from it.
add_compile_options("SHELL:-isystem ${CMAKE_SOURCE_DIR}/src/platform/web/compat")

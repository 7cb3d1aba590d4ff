# The browser build: the same engine and game compiled by emscripten, against the libraries that
# scripts/web-libs built from Debian's sources into a prefix of their own (passed as
# CMAKE_FIND_ROOT_PATH), with the assets packed into one data file beside the program. The art
# and sounds the generators draw come from a desktop build's generated-assets folder
# (BV_WEB_GENERATED_ASSETS), since the generators run on the build machine. scripts/web
# configures and builds this.
set(BV_WEB_GENERATED_ASSETS "" CACHE PATH "generated-assets folder of a desktop build")
set(BV_WEB_FONT "" CACHE FILEPATH "the font subset the bundle draws its texts with")
if(NOT IS_DIRECTORY "${BV_WEB_GENERATED_ASSETS}/Resources")
  message(FATAL_ERROR "BV_WEB_GENERATED_ASSETS must name a desktop build's generated-assets folder (scripts/web does)")
endif()

add_compile_options(-fexceptions)
# <coroutine> for a library that has it only under std::experimental (cmake/web-include).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(PNG REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# The libraries are static here; the engine names them as the desktop's shared ones.
foreach(pair SDL2::SDL2=SDL2::SDL2-static SDL2_ttf::SDL2_ttf=SDL2_ttf::SDL2_ttf-static
             SDL2_mixer::SDL2_mixer=SDL2_mixer::SDL2_mixer-static)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 want)
  list(GET pair 1 have)
  if(NOT TARGET ${want} AND TARGET ${have})
    add_library(${want} ALIAS ${have})
  endif()
endforeach()

# Inside the browser's file system the assets sit at fixed places (packed there below).
set(BV_ASSET_DIR "/assets")
set(BV_GENERATED_ASSET_DIR "/generated")

add_subdirectory(engine)
add_subdirectory(src)
add_subdirectory(content)
add_subdirectory(game)

add_executable(brickvolley game/main.cpp)
target_link_libraries(brickvolley PRIVATE bv_app SDL2_mixer::SDL2_mixer)
set_target_properties(brickvolley PROPERTIES SUFFIX ".js" LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
# "SHELL:" keeps each option with its value (CMake folds repeated options otherwise).
set(_pack
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/StreamingAssets@/assets/StreamingAssets"
    "SHELL:--preload-file ${BV_WEB_GENERATED_ASSETS}/Resources@/generated/Resources")
if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/assets/Resources")
  list(APPEND _pack "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/Resources@/assets/Resources")
endif()
if(BV_WEB_FONT)
  list(APPEND _pack "SHELL:--preload-file ${BV_WEB_FONT}@/fonts/game.ttf")
endif()
target_link_options(brickvolley PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  -sMIN_WEBGL_VERSION=1
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
  -lidbfs.js
  # What SDL's browser code calls in the page (the emscripten port of SDL adds the same).
  # (a file: the names begin with "$", which the build tools would read as their own)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-page-functions.json"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  ${_pack})

# The browser build (emcmake, the "web" preset): the libraries come from
# tools/web/build-deps.sh, built from Debian's sources into SANTA_WEB_DEPS, and
# the header-only ones from the machine's packages (linked one folder each
# into its include folder). They stand in under the desktop's target names, so
# the layers below are the same for both builds.
set(SANTA_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Folder of the browser build's libraries")
set(WEB_PREFIX ${SANTA_WEB_DEPS}/prefix)
foreach(stamp sdl2 bullet sqlite)
  if(NOT EXISTS ${WEB_PREFIX}/${stamp}.stamp)
    message(FATAL_ERROR "${WEB_PREFIX} lacks ${stamp}: run `make web` (tools/web/build-deps.sh) first")
  endif()
endforeach()

# Every registered component is linked in (the whole archive), as with the desktop's linker.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Stand-ins for what the browser's C++ library and GL lack under the usual names (coroutine, epoxy/gl.h).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/engine/web/include)

# C++ exceptions are caught in the game (bad scene files, a failed store); emscripten leaves them out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 INTERFACE ${WEB_PREFIX}/include/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE ${WEB_PREFIX}/lib/libSDL2.a)
# SDL's sound driver calls these page functions (the sound starts at the first touch or key).
# (In a file of options: their '$' would not pass the build tool's quoting.)
file(WRITE ${CMAKE_BINARY_DIR}/sdl-link.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
target_link_options(SDL2::SDL2 INTERFACE @${CMAKE_BINARY_DIR}/sdl-link.rsp)

# WebGL 2 through the system's GLES 3 headers (engine/web/include/epoxy/gl.h).
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${WEB_PREFIX}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${WEB_PREFIX}/lib/libBulletDynamics.a
  ${WEB_PREFIX}/lib/libBulletCollision.a ${WEB_PREFIX}/lib/libLinearMath.a)

# SQLite from its one-file source: no threads in a tab, no extensions to load.
enable_language(C)
add_library(santa_sqlite STATIC ${WEB_PREFIX}/src/sqlite3.c)
target_include_directories(santa_sqlite PUBLIC ${WEB_PREFIX}/include)
target_compile_definitions(santa_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_LOCKING_MODE=1 SQLITE_DQS=0)
target_compile_options(santa_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS santa_sqlite)

foreach(lib glm nlohmann_json fmt CLI11)
  add_library(${lib}_headers INTERFACE)
  target_include_directories(${lib}_headers SYSTEM INTERFACE ${WEB_PREFIX}/include)
endforeach()
target_compile_definitions(fmt_headers INTERFACE FMT_HEADER_ONLY)
add_library(glm::glm ALIAS glm_headers)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_headers)
add_library(fmt::fmt ALIAS fmt_headers)
add_library(CLI11::CLI11 ALIAS CLI11_headers)
set(STB_INCLUDE_DIR ${WEB_PREFIX}/include/stb)
add_library(Threads::Threads INTERFACE IMPORTED)

# The served folder, build/web/site: the game as index.js with index.wasm and the packed files
# (index.data) beside it, then (tools/web/make-page.mjs) the page index.html, the offline
# worker sw.js and the app's manifest, each naming the build's files with their sizes and
# SHA-256, and the icons drawn by the build (as the desktop's are).
set(SANTA_WEB_SITE ${CMAKE_BINARY_DIR}/site)
find_program(SANTA_NODE node REQUIRED)
function(santa_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/src/engine/web)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${SANTA_WEB_SITE})
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sEXPORTED_RUNTIME_METHODS=[FS,ENV]
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:--pre-js ${web}/page.js"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/scenes@/game/scenes"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/game/data"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/web@/game/tests/web"
    "SHELL:--preload-file ${SANTA_FONT_FILE_DIR}/DejaVuSans.ttf@/game/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${SANTA_FONT_FILE_DIR}/DejaVuSans-Bold.ttf@/game/fonts/DejaVuSans-Bold.ttf")
  # The packed files are part of the link: a changed scene, data file or script packs again.
  file(GLOB packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenes/*.json ${CMAKE_SOURCE_DIR}/data/*
    ${CMAKE_SOURCE_DIR}/tests/web/*.txt)
  set(generated)
  foreach(scene_name IN LISTS SANTA_GENERATED_SCENE_NAMES)
    list(APPEND generated ${CMAKE_BINARY_DIR}/scenes/${scene_name})
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/page.js ${packed} ${generated})

  # The icons: the desktop's drawing, made by the same small program run under node.
  add_executable(santa-cart-icon ${CMAKE_SOURCE_DIR}/cmake/MakeIcon.cpp)
  target_link_libraries(santa-cart-icon PRIVATE santa_engine)
  target_link_options(santa-cart-icon PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
    -sWASM_ASYNC_COMPILATION=0)
  set(icons ${SANTA_WEB_SITE}/santa-cart-192.png ${SANTA_WEB_SITE}/santa-cart-512.png ${SANTA_WEB_SITE}/favicon.ico)
  add_custom_command(OUTPUT ${icons}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SANTA_WEB_SITE}
    COMMAND santa-cart-icon ${SANTA_WEB_SITE} 192 512 --ico 16 32 48
    DEPENDS santa-cart-icon
    COMMENT "Drawing the app icons for the page")

  set(made ${SANTA_WEB_SITE}/index.html ${SANTA_WEB_SITE}/sw.js ${SANTA_WEB_SITE}/manifest.webmanifest)
  add_custom_command(OUTPUT ${made}
    COMMAND ${SANTA_NODE} ${CMAKE_SOURCE_DIR}/tools/web/make-page.mjs ${SANTA_WEB_SITE} ${web}
    DEPENDS ${target} ${icons} ${CMAKE_SOURCE_DIR}/tools/web/make-page.mjs ${web}/page.html ${web}/loader.js
      ${web}/sw.js ${web}/manifest.webmanifest
    COMMENT "Writing the page, its offline worker and manifest for this build")
  add_custom_target(santa_web_site ALL DEPENDS ${made})
endfunction()
set(SANTA_FONT_FILE_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder holding DejaVuSans.ttf for the page")

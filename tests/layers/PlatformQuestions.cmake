# Fails naming every source outside the platform back ends and src/app that asks
# which platform it is built for (the back ends are picked in CMakeLists.txt).
# The window's X11 calls are the one exception left. Run with -DSRC=<src folder>.
file(GLOB_RECURSE sources ${SRC}/*.cpp ${SRC}/*.hpp ${SRC}/*.h)
set(asking)
foreach(source IN LISTS sources)
  file(RELATIVE_PATH rel ${SRC} ${source})
  if(rel MATCHES "^app/|(Desktop|Browser|DesktopApp|BrowserApp)\\.cpp$|^engine/web/|^engine/window/SdlWindow\\.cpp$")
    continue()
  endif()
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif).*(__EMSCRIPTEN__|EMSCRIPTEN|__ANDROID__|_WIN32|__APPLE__|__linux__)")
  if(lines)
    list(APPEND asking "src/${rel}: ${lines}")
  endif()
endforeach()
if(asking)
  list(JOIN asking "\n" text)
  message(FATAL_ERROR "platform conditions outside the back ends:\n${text}")
endif()

#!/bin/sh
# Builds the browser build's libraries from the Debian sources that
# fetch-sources.sh unpacked: SDL2 and Bullet with emcmake into DIR/prefix
# (static), SQLite's single-file source into DIR/prefix/src. A library built
# before is kept (each build leaves a stamp).
set -eu

DIR=${1:-build/web-deps}
JOBS=${JOBS:-4}
DIR=$(cd "$DIR" && pwd)
PREFIX="$DIR/prefix"
mkdir -p "$PREFIX/src" "$PREFIX/include"
src() { echo "$DIR/src/$1.work/$(cat "$DIR/src/$1.dir")"; }

# Builds and installs one CMake project of Debian's sources, once: NAME (its stamp and build
# folder), the source PACKAGE, then its options.
cmake_dep() {
  name=$1 package=$2
  shift 2
  [ -f "$PREFIX/$name.stamp" ] && return 0
  echo "Building $name for the browser"
  emcmake cmake -S "$(src "$package")" -B "$DIR/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@"
  cmake --build "$DIR/build/$name" -j "$JOBS"
  cmake --install "$DIR/build/$name"
  touch "$PREFIX/$name.stamp"
}

# Emscripten's own video, audio, joystick (Gamepad API) and touch drivers; no threads.
cmake_dep sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_ATOMIC=OFF

# Only the physics libraries (single precision, as Debian's desktop build).
cmake_dep bullet bullet -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF

if [ ! -f "$PREFIX/sqlite.stamp" ]; then
  echo "Making SQLite's single-file source"
  # The source package holds the full tree; its own makefile joins it into sqlite3.c (with tclsh).
  rm -rf "$DIR/build/sqlite3"
  mkdir -p "$DIR/build/sqlite3"
  (cd "$DIR/build/sqlite3" && "$(src sqlite3)/configure" --disable-tcl >/dev/null && make -j "$JOBS" sqlite3.c >/dev/null)
  cp "$DIR/build/sqlite3/sqlite3.c" "$DIR/build/sqlite3/sqlite3.h" "$PREFIX/src/"
  cp "$DIR/build/sqlite3/sqlite3.h" "$PREFIX/include/"
  touch "$PREFIX/sqlite.stamp"
fi

# Header-only libraries come from the machine's Debian packages, each folder
# linked alone (the whole /usr/include would mix in the host's C library).
for d in glm nlohmann stb fmt CLI; do
  [ -e "$PREFIX/include/$d" ] || ln -s "/usr/include/$d" "$PREFIX/include/$d"
done
echo "Web libraries ready in $PREFIX"

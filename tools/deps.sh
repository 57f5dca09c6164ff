#!/bin/sh
# Installs the Debian packages the build, the game and the tests need;
# `deps.sh fuzz` also those of the fuzzers (clang and its libFuzzer runtime);
# `deps.sh web` also the browser build's compiler, source fetcher and test browser;
# `deps.sh bench` also what the benchmark scripts time and read with (GNU time, perl).
# As root it installs directly, otherwise through sudo when that works
# without a password prompt; failing both it prints the one line to run.
set -eu

PACKAGES="cmake ninja-build g++ pkg-config make clang-format \
libsdl2-dev libepoxy-dev libglm-dev libbullet-dev libsqlite3-dev \
nlohmann-json3-dev libstb-dev libfmt-dev libcli11-dev \
libgtest-dev libgmock-dev libbenchmark-dev \
fonts-dejavu-core xvfb xauth libgl1-mesa-dri libegl1 libgl1 libx11-dev openbox"
if [ "${1:-}" = fuzz ]; then
  PACKAGES="$PACKAGES clang libclang-rt-dev"
fi
if [ "${1:-}" = bench ]; then
  PACKAGES="$PACKAGES time perl"
fi
if [ "${1:-}" = web ]; then
  PACKAGES="$PACKAGES emscripten nodejs chromium dpkg-dev tcl python3 gzip"
fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

[ -z "$missing" ] && exit 0

line="apt-get install -y --no-install-recommends$missing"
if [ "$(id -u)" = 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO="sudo -n"
else
  echo "Some packages are missing. Run this once, then try again:" >&2
  echo "  sudo apt-get update && sudo $line" >&2
  exit 1
fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO $line

#!/bin/sh
# Fetches and unpacks Debian's source packages of the browser build's
# libraries into DIR/src (default build/web-deps), with an apt setup of its
# own there: the machine's apt lists and settings are not touched.
# A package unpacked before is kept (the fetch runs once).
set -eu

DIR=${1:-build/web-deps}
PACKAGES="libsdl2 bullet sqlite3"
mkdir -p "$DIR"
DIR=$(cd "$DIR" && pwd)
APT="$DIR/apt"
mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial" "$DIR/src"

# The same mirror and suite as the machine's own binary packages.
SUITE=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat > "$APT/sources.list.d/web-src.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $SUITE $SUITE-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $SUITE-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC

apt_private() {
  apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APT/sources.list.d" \
    -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" -o Debug::NoLocking=1 \
    -o APT::Sandbox::User=root "$@"
}

need_update=true
for p in $PACKAGES; do
  if [ ! -f "$DIR/src/$p.dir" ]; then
    if $need_update; then
      apt_private update
      need_update=false
    fi
    echo "Fetching the Debian source package $p"
    rm -rf "$DIR/src/$p.work"
    mkdir -p "$DIR/src/$p.work"
    (cd "$DIR/src/$p.work" && apt_private source "$p")
    # The unpacked folder is the one directory apt-get source made.
    unpacked=$(find "$DIR/src/$p.work" -mindepth 1 -maxdepth 1 -type d | head -1)
    [ -n "$unpacked" ] || { echo "fetch-sources: $p was not unpacked" >&2; exit 1; }
    basename "$unpacked" > "$DIR/src/$p.dir"
    ls "$DIR/src/$p.work"/*.dsc | xargs -n1 basename >> "$DIR/src/$p.versions"
  fi
done
for p in $PACKAGES; do
  echo "$p: $(cat "$DIR/src/$p.dir")"
done

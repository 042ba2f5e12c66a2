#!/usr/bin/env bash
# Builds the Windows version of Velmora with MinGW-w64 and packs it as
# dist/velmora-windows.zip (velmora.exe, its DLLs, Game/ and the licences).
#
# The libraries the game links are built from Debian's source packages at the
# versions pinned below, into a prefix outside the repository, and kept there
# between runs; only a changed pin rebuilds a library.
#
#   scripts/build-windows.sh          build the zip
#   scripts/build-windows.sh --test   build it, then run it under Wine
#
# VELMORA_WIN_CACHE (default ~/.cache/velmora-windows) holds the sources, the
# library prefix and the build logs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

RUN_TESTS=0
for arg in "$@"; do
  case "$arg" in
    --test) RUN_TESTS=1 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "build-windows: unknown option $arg" >&2; exit 2 ;;
  esac
done

# Debian source package, its pinned version (bookworm).
PINS=(
  "zlib=1:1.2.13.dfsg-1"
  "libpng1.6=1.6.39-2+deb12u5"
  "libjpeg-turbo=1:2.1.5-2"
  "libogg=1.3.5-3"
  "libvorbis=1.3.7-1"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libsdl2=2.26.5+dfsg-1"
)

CACHE=${VELMORA_WIN_CACHE:-$HOME/.cache/velmora-windows}
PREFIX=$CACHE/prefix
SRC=$CACHE/src
LOGS=$CACHE/logs
BUILD=$ROOT/build-windows
TOOLCHAIN=$ROOT/cmake/mingw-w64.cmake
JOBS=$(nproc 2>/dev/null || echo 2)
export VELMORA_WIN_PREFIX=$PREFIX
mkdir -p "$PREFIX" "$SRC" "$LOGS"

scripts/install-deps.sh --windows

# ---- Sources ----
# A private source list and package index, so the machine's apt setup is left alone.
APT_DIR=$CACHE/apt
mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
echo "deb-src http://deb.debian.org/debian bookworm main" > "$APT_DIR/sources.list"
APT_OPTS=(-o "Dir::Etc::SourceList=$APT_DIR/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$APT_DIR/lists" -o "Dir::Cache=$APT_DIR/cache"
          -o APT::Sandbox::User="$(id -un)")

# fetch_source NAME VERSION: unpacks the source package (with Debian's patches
# applied) into $SRC/NAME-VERSION once; prints that folder.
index_ready=0
fetch_source() {
  local name=$1 version=$2 dir="$SRC/$1-${2//:/_}"
  if [ ! -f "$dir/.unpacked" ]; then
    if [ $index_ready -eq 0 ]; then
      apt-get "${APT_OPTS[@]}" update -qq >&2
      index_ready=1
    fi
    rm -rf "$dir" "$dir.tmp" && mkdir -p "$dir.tmp"
    if ! (cd "$dir.tmp" && apt-get "${APT_OPTS[@]}" source -qq "$name=$version" >&2); then
      echo "build-windows: Debian no longer offers $name $version; update its pin in $0" >&2
      exit 1
    fi
    local unpacked
    unpacked=$(find "$dir.tmp" -mindepth 1 -maxdepth 1 -type d | head -n1)
    mv "$unpacked" "$dir"
    mkdir -p "$dir/.orig"
    mv "$dir.tmp"/* "$dir/.orig/" 2>/dev/null || true
    rm -rf "$dir.tmp"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# build_cmake NAME VERSION [cmake options...]: configures, builds and installs
# one library into the prefix unless this exact version is already there.
build_cmake() {
  local name=$1 version=$2; shift 2
  local stamp="$PREFIX/.built-$name"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then
    echo "build-windows: $name $version (cached)"
    return
  fi
  echo "build-windows: building $name $version"
  local src
  src=$(fetch_source "$name" "$version")
  # Debian's zlib source leaves out the Windows folder; its build only wants
  # the version resource from it, so a plain one stands in.
  if [ "$name" = zlib ] && [ ! -f "$src/win32/zlib1.rc" ]; then
    mkdir -p "$src/win32"
    printf '1 VERSIONINFO\nFILEVERSION 1,2,13,0\nPRODUCTVERSION 1,2,13,0\nBEGIN\nEND\n' > "$src/win32/zlib1.rc"
  fi
  # The export lists of libogg and libvorbis name their DLLs as the Microsoft
  # build does ("ogg.dll", or a bare "LIBRARY" line MinGW's linker refuses);
  # without that line each DLL keeps the name its build gives it.
  if [ "$name" = libogg ] || [ "$name" = libvorbis ]; then
    sed -i '/^LIBRARY/d' "$src"/win32/*.def
  fi
  local bdir="$CACHE/build/$name"
  rm -rf "$bdir"
  if ! { cmake -S "$src" -B "$bdir" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DBUILD_SHARED_LIBS=ON "$@" &&
         cmake --build "$bdir" -j "$JOBS" && cmake --install "$bdir"; } > "$LOGS/$name.log" 2>&1; then
    tail -n 40 "$LOGS/$name.log" >&2
    echo "build-windows: $name failed; the whole log is $LOGS/$name.log" >&2
    exit 1
  fi
  mkdir -p "$PREFIX/licenses/$name"
  cp "$src/debian/copyright" "$PREFIX/licenses/$name/copyright"
  echo "$version" > "$stamp"
}

version_of() {
  local pin
  for pin in "${PINS[@]}"; do
    [ "${pin%%=*}" = "$1" ] && { echo "${pin#*=}"; return; }
  done
  echo "build-windows: no pin for $1" >&2; exit 1
}

started=$(date +%s)
build_cmake zlib "$(version_of zlib)"
build_cmake libpng1.6 "$(version_of libpng1.6)" -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
build_cmake libjpeg-turbo "$(version_of libjpeg-turbo)" -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DENABLE_STATIC=OFF
build_cmake libogg "$(version_of libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
build_cmake libvorbis "$(version_of libvorbis)" -DBUILD_TESTING=OFF
build_cmake freetype "$(version_of freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_ZLIB=ON
build_cmake libsdl2 "$(version_of libsdl2)" -DSDL_TEST=OFF -DSDL_STATIC=OFF
echo "build-windows: libraries ready in $(( $(date +%s) - started )) s"

# ---- The game ----
started=$(date +%s)
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig PKG_CONFIG_SYSROOT_DIR=
cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_PREFIX_PATH="$PREFIX" -DVELMORA_TESTS=OFF -DVELMORA_TOOLS=OFF > "$LOGS/velmora-configure.log" \
  || { cat "$LOGS/velmora-configure.log" >&2; exit 1; }
cmake --build "$BUILD" -j "$JOBS"
echo "build-windows: game built in $(( $(date +%s) - started )) s"

# ---- The zip ----
STAGE=$ROOT/dist/velmora-windows
rm -rf "$STAGE" "$ROOT/dist/velmora-windows.zip"
mkdir -p "$STAGE/licenses"
cp "$BUILD/velmora.exe" "$STAGE/"
cp "$PREFIX"/bin/*.dll "$STAGE/"
# The compiler's own run-time libraries.
GCC_DIR=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do
  cp "$GCC_DIR/$dll" "$STAGE/"
done
cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$STAGE/"
cp -r Game "$STAGE/Game"
cp -r "$PREFIX/licenses/." "$STAGE/licenses/"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$STAGE/licenses/gcc-runtime-copyright" 2>/dev/null || true
cp /usr/share/doc/mingw-w64-common/copyright "$STAGE/licenses/mingw-w64-copyright" 2>/dev/null || true
(cd "$ROOT/dist" && cmake -E tar cf velmora-windows.zip --format=zip velmora-windows)
echo "build-windows: dist/velmora-windows.zip ($(du -h "$ROOT/dist/velmora-windows.zip" | cut -f1))"

if [ $RUN_TESTS -eq 1 ]; then
  bash tests/e2e/windows/wine.sh "$STAGE"
fi

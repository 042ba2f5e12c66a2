#!/usr/bin/env bash
# Builds the Debian package of Velmora: a Release build in build-deb/ (no tests,
# no tools), packed by CPack (packaging/cpack.cmake) into
# dist/velmora_<version>_<arch>.deb. Prints the package's path on its last line.
# Safe to run again: the build is brought up to date and the package replaced.
# scripts/check-deb.sh installs the package into a clean Debian 12 and plays it.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$ROOT/build-deb
DIST=$ROOT/dist
jobs=$(nproc 2>/dev/null || echo 2)

scripts/install-deps.sh

started=$(date +%s)
# Made afresh by every configure that includes packaging/cpack.cmake, so a
# stale one from an earlier configure never stands in.
rm -f "$BUILD/CPackConfig.cmake"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_TOOLS=OFF > /dev/null
if [ ! -f "$BUILD/CPackConfig.cmake" ]; then
  echo "build-deb: CMakeLists.txt does not include packaging/cpack.cmake, so there is nothing to pack" >&2
  exit 1
fi
cmake --build "$BUILD" -j "$jobs"

# CPack leaves the package in the build folder; only the freshly made one is
# moved, so a package of an older version never stands in for it.
rm -f "$BUILD"/velmora_*.deb
(cd "$BUILD" && cpack -G DEB) > "$BUILD/cpack.log" 2>&1 || {
  cat "$BUILD/cpack.log" >&2
  echo "build-deb: cpack failed" >&2
  exit 1
}
made=("$BUILD"/velmora_*.deb)
if [ ${#made[@]} -ne 1 ] || [ ! -f "${made[0]}" ]; then
  cat "$BUILD/cpack.log" >&2
  echo "build-deb: expected one velmora_*.deb in $BUILD, found: ${made[*]}" >&2
  exit 1
fi

mkdir -p "$DIST"
rm -f "$DIST"/velmora_*.deb
mv "${made[0]}" "$DIST/"
deb="$DIST/$(basename "${made[0]}")"
echo "build-deb: $(du -h "$deb" | cut -f1) package in $(( $(date +%s) - started )) s"
echo "$deb"

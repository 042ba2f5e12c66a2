#!/usr/bin/env bash
# The whole game under AddressSanitizer (with its leak checker) and
# UndefinedBehaviorSanitizer: the program is built in build-asan/ and the
# built-in player plays the campaign from a fresh user folder to the credits
# and back to the main menu. Any sanitizer report, leak or a campaign that
# does not finish fails the step.
set -euo pipefail
cd "$(dirname "$0")/../.."

build="${ASAN_BUILD_DIR:-build-asan}"
jobs=$(nproc 2>/dev/null || echo 2)
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
started=$(date +%s)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1" -DCMAKE_C_FLAGS_RELEASE="-O1 -g1" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DVELMORA_TESTS=OFF -DVELMORA_TOOLS=OFF > /dev/null
cmake --build "$build" --target velmora -j "$jobs" > "$build/build.log" 2>&1 || { tail -30 "$build/build.log"; exit 1; }
echo "50-sanitized-campaign: built in $(( $(date +%s) - started )) s"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
started=$(date +%s)
status=0
"$build/velmora" --headless --autoplay --campaign --seed 1 --user-dir "$work/user" > "$work/log" 2>&1 || status=$?
if grep -nE "ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|UndefinedBehavior)Sanitizer" "$work/log"; then
  grep -A40 -m1 -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/log"
  echo "50-sanitized-campaign: the sanitizers reported the problems above"
  exit 1
fi
if [ "$status" -ne 0 ] || ! grep -q "^campaign: the game is finished" "$work/log"; then
  tail -20 "$work/log"
  echo "50-sanitized-campaign: the campaign ended with status $status before the credits"
  exit 1
fi
grep "^campaign: " "$work/log"
echo "50-sanitized-campaign: the whole game with 0 sanitizer reports and 0 leaks in $(( $(date +%s) - started )) s"

#!/usr/bin/env bash
# One command from a fresh clone to a green test run: installs the packages,
# builds everything, runs every test, checks the content pack, runs the fuzz
# targets briefly and plays the whole game under sanitizers. CI calls exactly this.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"

# The sanitized campaign is mostly one long single-threaded run, as are most
# of the other extra checks, so it goes alongside them; its output follows
# theirs.
alongside=scripts/test.d/50-sanitized-campaign.sh
alongside_log="$(mktemp)"
bash "$alongside" > "$alongside_log" 2>&1 &
alongside_pid=$!
trap 'kill "$alongside_pid" 2> /dev/null || true; rm -f "$alongside_log"' EXIT

for step in scripts/test.d/*.sh; do
  [ -e "$step" ] || continue
  [ "$step" != "$alongside" ] || continue
  echo "== $step"
  bash "$step"
done

echo "== $alongside (alongside the steps above)"
status=0
wait "$alongside_pid" || status=$?
cat "$alongside_log"
exit "$status"

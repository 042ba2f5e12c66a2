#!/usr/bin/env bash
# The Windows build under Wine, without a display: the content check, a
# headless start with a screenshot, and level 1-1 played by the built-in
# player. Player data goes to %APPDATA%\Velmora, and a folder whose name is
# not ASCII works as the user folder (the wide file calls). Last, the
# single-instance guard counts copies through the system's process snapshot.
#   bash tests/e2e/windows/wine.sh dist/velmora-windows
# With SHOTS=DIR set, the screenshot is kept there as wine-frames-120.png.
# scripts/build-windows.sh --test runs it after building the zip.
set -euo pipefail
STAGE="$(realpath "${1:-dist/velmora-windows}")"
[ -f "$STAGE/velmora.exe" ] || { echo "FAIL: no velmora.exe in $STAGE" >&2; exit 1; }
command -v wine > /dev/null || { echo "FAIL: wine is missing (scripts/install-deps.sh --windows)" >&2; exit 1; }
TMP="$(mktemp -d)"
trap 'wineserver -k > /dev/null 2>&1 || true; rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A fresh Wine prefix of our own; no display, no Mono or Gecko prompts.
export WINEPREFIX="$TMP/wine" WINEARCH=win64 WINEDEBUG=-all DISPLAY=
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
started=$(date +%s)
wineboot --init > "$TMP/boot.log" 2>&1 || fail "wineboot failed ($(tail -3 "$TMP/boot.log"))"
wineserver -w
echo "wine: prefix ready in $(( $(date +%s) - started )) s"

run() { # run NAME ARGS...: the game from its own folder, output in $TMP/NAME.log
    local name=$1; shift
    local t=$(date +%s) status=0
    (cd "$STAGE" && wine velmora.exe "$@") > "$TMP/$name.log" 2>&1 || status=$?
    echo "wine: $name exited $status in $(( $(date +%s) - t )) s"
    return $status
}

run check --check-content || fail "--check-content under Wine ($(tail -5 "$TMP/check.log"))"
grep -q "0 errors" "$TMP/check.log" || fail "the content check found errors: $(tail -5 "$TMP/check.log")"

run frames --headless --frames 120 --screenshot 'C:\shot.png' || fail "--headless --frames 120 ($(tail -5 "$TMP/frames.log"))"
shot="$WINEPREFIX/drive_c/shot.png"
[ -f "$shot" ] || fail "no screenshot was written"
[ "$(od -An -tx1 -N8 "$shot" | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the screenshot is not a PNG"
[ -z "${SHOTS:-}" ] || { mkdir -p "$SHOTS" && cp "$shot" "$SHOTS/wine-frames-120.png"; }
appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 4 -type d -path "*/AppData/Roaming/Velmora" | head -n1)
[ -n "$appdata" ] && [ -d "$appdata/Profiles" ] || fail "no player folder under %APPDATA%\\Velmora"

user='C:\Spieler Zoë\Velmora'
run level --headless --level 1-1 --autoplay --exit-on-level-end --seed 1 --user-dir "$user" ||
    fail "level 1-1 under Wine ($(tail -5 "$TMP/level.log"))"
grep -q "level 1-1 won" "$TMP/level.log" || fail "level 1-1 was not won: $(tail -5 "$TMP/level.log")"
[ -d "$WINEPREFIX/drive_c/Spieler Zoë/Velmora/Profiles" ] || fail "the user folder with a non-ASCII name was not made"
grep "level 1-1" "$TMP/level.log"

# "Instances.txt" at 1: with one copy running, a second is refused.
cp -r "$STAGE" "$TMP/guard"
echo 1 > "$TMP/guard/Game/Instances.txt"
(cd "$TMP/guard" && exec wine velmora.exe --headless --frames 100000000 --user-dir 'C:\first') > "$TMP/first.log" 2>&1 &
first=$!
for _ in $(seq 1 300); do
    grep -q "Setting Up" "$TMP/first.log" 2> /dev/null && break
    kill -0 "$first" 2> /dev/null || fail "the first copy ended: $(tail -3 "$TMP/first.log")"
    sleep 0.1
done
grep -q "Setting Up" "$TMP/first.log" || fail "the first copy did not get going"
status=0
(cd "$TMP/guard" && wine velmora.exe --headless --frames 5 --user-dir 'C:\second') > "$TMP/second.log" 2>&1 || status=$?
kill -0 "$first" 2> /dev/null || fail "the first copy was affected"
kill "$first" 2> /dev/null || true
[ "$status" -ne 0 ] && grep -qF "One instance of program is allready running!" "$TMP/second.log" ||
    fail "a second copy was not refused (status $status: $(tail -3 "$TMP/second.log"))"
echo "wine: with Instances.txt at 1 a second copy is refused"
echo "wine: the Windows build passes its runs"

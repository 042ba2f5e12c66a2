#!/usr/bin/env bash
# The single-instance guard: "Instances.txt" in the game folder limits the
# copies running at once. At 1 a second copy shows the message and ends; at 2
# a third is refused; an empty, wordy, zero or negative file sets no limit.
# The copies run from an executable of this test's own name, so other tests
# running the game at the same time do not count.
source "$(dirname "$0")/lib.bash"
GAME="$(dirname "$VELMORA")/../Game"
[ -d "$GAME" ] || GAME="$(pwd)/Game"
GAME="$(realpath "$GAME")"

EXE="$TMP/velmora-guard-$$"
cp "$VELMORA" "$EXE"
cp -rs "$GAME" "$TMP/pack" # the pack's files as links, and room for the limit file
PIDS=()
cleanup() { for p in "${PIDS[@]}"; do kill "$p" 2> /dev/null || true; done; wait 2> /dev/null || true; rm -rf "$TMP"; }
trap cleanup EXIT

# A copy that keeps running until the test ends it; returns once it is past the guard.
start_copy() {
    local name=$1
    "$EXE" --headless --frames 100000000 --game-dir "$TMP/pack" --user-dir "$TMP/$name" > "$TMP/$name.log" 2>&1 &
    PIDS+=($!)
    for _ in $(seq 1 200); do
        grep -q "Setting Up" "$TMP/$name.log" 2> /dev/null && return 0
        kill -0 "${PIDS[-1]}" 2> /dev/null || fail "copy $name ended: $(tail -3 "$TMP/$name.log")"
        sleep 0.05
    done
    fail "copy $name did not get going"
}
# try NAME: a short run; prints its exit status.
try() {
    local status=0
    "$EXE" --headless --frames 5 --game-dir "$TMP/pack" --user-dir "$TMP/$1" > "$TMP/$1.log" 2>&1 || status=$?
    echo "$status"
}
MESSAGE="One instance of program is allready running!"

echo 1 > "$TMP/pack/Instances.txt"
start_copy first
[ "$(try second)" != 0 ] || fail "at 1, a second copy ran to its end"
grep -qF "$MESSAGE" "$TMP/second.log" || fail "at 1, the second copy did not say why: $(tail -3 "$TMP/second.log")"
! grep -q "Setting Up" "$TMP/second.log" || fail "the refused copy went on past the guard"
kill -0 "${PIDS[0]}" || fail "the first copy was affected"

echo 2 > "$TMP/pack/Instances.txt"
start_copy second-of-two
[ "$(try third)" != 0 ] || fail "at 2, a third copy ran"
grep -qF "$MESSAGE" "$TMP/third.log" || fail "at 2, the third copy did not say why"

for damaged in "" "many" "0" "-3"; do
    printf '%s' "$damaged" > "$TMP/pack/Instances.txt"
    [ "$(try damaged)" = 0 ] || fail "a limit file holding '$damaged' kept the game from starting: $(tail -3 "$TMP/damaged.log")"
    grep -q "Instances.txt holds no limit" "$TMP/damaged.log" || fail "a limit file holding '$damaged' was not reported"
done
rm "$TMP/pack/Instances.txt"
[ "$(try free)" = 0 ] || fail "without the limit file a third copy was refused"
echo "instances: at 1 a second copy and at 2 a third were refused; damaged limit files let the game start"

#!/usr/bin/env bash
# The busy board under --bench: a full 9 x 9 board of two-layer coin floors,
# covers, chains, double chains and chests with fifteen power chips (crosses,
# row lightning, bombs) lying on it from the start. The built-in player fires
# them into cascades, so bursts, rings, bomb rays, lightning bolts, chain and
# chest debris, crumbling layers and flying coins are all on screen at once.
# The run must end with the level, print the particle and allocation figures,
# and its particles must peak far above any shipped level's (those stay
# under 900 a frame), or the fixture no longer stresses the effects.
# BUSY_SHOTS=DIR writes pictures of a few busy moments into DIR.
source "$(dirname "$0")/lib.bash"
GAME="$(dirname "$VELMORA")/../Game"
[ -d "$GAME" ] || GAME="$(pwd)/Game"
GAME="$(realpath "$GAME")"
ROOT="$(realpath "$(dirname "$0")/../..")"
fixture="$ROOT/tests/fixtures/levels/busy-board/Level.txt"
[ -f "$fixture" ] || fail "no busy board at $fixture"

# A copy of the game folder whose level 1-1 is the busy board.
mkdir -p "$TMP/game/Data/levels/stage-1"
for e in "$GAME"/*; do [ "$(basename "$e")" = Data ] || ln -s "$e" "$TMP/game/"; done
for e in "$GAME"/Data/*; do [ "$(basename "$e")" = levels ] || ln -s "$e" "$TMP/game/Data/"; done
for e in "$GAME"/Data/levels/*; do [ "$(basename "$e")" = stage-1 ] || ln -s "$e" "$TMP/game/Data/levels/"; done
for e in "$GAME"/Data/levels/stage-1/*; do ln -s "$e" "$TMP/game/Data/levels/stage-1/"; done
rm "$TMP/game/Data/levels/stage-1/Level-1.txt"
cp "$fixture" "$TMP/game/Data/levels/stage-1/Level-1.txt"

# The board is sound by the content check's rules, so that what is measured
# is the game as a designer's level would play it.
"$VELMORA" --check-content --game-dir "$TMP/game/" > "$TMP/check" 2>&1 || true
! grep -F "stage-1/Level-1.txt" "$TMP/check" || fail "the busy board has content problems"

# Frames of the whole run (the splash included) with seed 1: the play starts
# near frame 770, the first power chips go off in 900 .. 1050 and a second
# wave follows in 1100 .. 1200.
shots=(930 960 1000 1130 1160 2050)
mkdir -p "$TMP/work" "$TMP/shots"
: > "$TMP/input.txt"
if [ -n "${BUSY_SHOTS:-}" ]; then
    for f in "${shots[@]}"; do echo "$f screenshot $TMP/shots/busy-$f.png" >> "$TMP/input.txt"; done
fi

status=0
(cd "$TMP/work" && "$VELMORA" --headless --game-dir "$TMP/game/" --level 1-1 --autoplay --exit-on-level-end --bench \
    --seed 1 --input "$TMP/input.txt" --user-dir "$TMP/user") > "$TMP/log" 2>&1 || status=$?
if [ -n "${BUSY_SHOTS:-}" ]; then
    mkdir -p "$BUSY_SHOTS"
    for f in "${shots[@]}"; do
        [ -f "$TMP/shots/busy-$f.png" ] || fail "no picture of frame $f"
        read -r w h <<< "$(png_size "$TMP/shots/busy-$f.png")"
        [ "$w" -gt 0 ] && [ "$h" -gt 0 ] || fail "busy-$f.png is empty"
        cp "$TMP/shots/busy-$f.png" "$BUSY_SHOTS"/
    done
fi

# A benchmark run may end either way, but the status must say how it ended.
if grep -Eq "^level 1-1 won in " "$TMP/log"; then
    [ "$status" -eq 0 ] || fail "won, but exit status $status ($(tail -3 "$TMP/log"))"
elif grep -Eq "^level 1-1 lost in " "$TMP/log"; then
    [ "$status" -eq 3 ] || fail "lost, but exit status $status ($(tail -3 "$TMP/log"))"
else
    fail "the level did not end: exit status $status ($(tail -3 "$TMP/log"))"
fi

frames=$(sed -nE 's/^bench: renderer .*, ([0-9]+) frames of the level screen$/\1/p' "$TMP/log")
[ -n "$frames" ] && [ "$frames" -gt 0 ] || fail "no frames of the level screen measured ($(grep bench: "$TMP/log" | head -3))"
line=$(grep -E "^bench: particles per frame median [0-9]+, max [0-9]+$" "$TMP/log") ||
    fail "no particle figures ($(grep bench: "$TMP/log" | tail -4))"
max=$(sed -E 's/.*, max ([0-9]+)$/\1/' <<< "$line")
[ "$max" -gt 1200 ] || fail "the busy board peaks at $max particles a frame, not above 1200 ($line)"
grep -Eq "^bench: allocations per frame median [0-9]+, p99 [0-9]+, max [0-9]+, steady-play median [0-9]+$" "$TMP/log" ||
    fail "no allocation figures ($(grep bench: "$TMP/log" | tail -4))"
grep -E "^bench: (frame|frames per second|particles|allocations per)" "$TMP/log"
echo "ok"

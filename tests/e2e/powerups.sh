#!/usr/bin/env bash
# Power-ups in the running game: the built-in player charges the hammer with
# collected chips and uses it, takes the shield and the crystal once the
# developer keys have lit them, wins, and the moments of the flights are
# caught on the way. The tool level (its centre coin walled in by holes) is
# won only with the hammer.
source "$(dirname "$0")/lib.bash"
GAME="$(dirname "$VELMORA")/../Game"
[ -d "$GAME" ] || GAME="$(pwd)/Game"
GAME="$(realpath "$GAME")"
ROOT="$(realpath "$(dirname "$0")/../..")"

# A copy of the game folder whose hammer needs six chips, and a working
# folder with the developer keys' marker.
make_game() {
    local dir="$1"
    mkdir -p "$dir/Data"
    for e in "$GAME"/*; do [ "$(basename "$e")" = Data ] || ln -s "$e" "$dir/"; done
    for e in "$GAME"/Data/*; do
        case "$(basename "$e")" in GlobalVars.txt | levels) ;; *) ln -s "$e" "$dir/Data/" ;; esac
    done
    sed 's/^PowerUp1CollectNeed = .*/PowerUp1CollectNeed = 6/' "$GAME/Data/GlobalVars.txt" > "$dir/Data/GlobalVars.txt"
    mkdir -p "$dir/Data/levels"
    for e in "$GAME"/Data/levels/*; do ln -s "$e" "$dir/Data/levels/"; done
}
make_game "$TMP/game"
mkdir -p "$TMP/work" "$TMP/shots"
touch "$TMP/work/Cheats.txt"
printf '1000 key f4\n1400 key f5\n' > "$TMP/keys.txt"

status=0
(cd "$TMP/work" && "$VELMORA" --headless --game-dir "$TMP/game/" --level 1-4 --autoplay --autoplay-shots "$TMP/shots" \
    --input "$TMP/keys.txt" --exit-on-level-end --seed 2 --user-dir "$TMP/user") > "$TMP/log" 2>&1 || status=$?
[ -z "${POWERUP_SHOTS:-}" ] || cp "$TMP"/shots/*.png "$POWERUP_SHOTS"/
[ "$status" -eq 0 ] || fail "level 1-4: exit status $status ($(tail -3 "$TMP/log"))"
grep -Eq "^level 1-4 won in " "$TMP/log" || fail "level 1-4 was not won ($(tail -3 "$TMP/log"))"
for p in "0 for cell" 3 4; do
    grep -q "autoplay takes power-up $p" "$TMP/log" || fail "power-up $p was never used ($(grep takes "$TMP/log" | head -3))"
done
for shot in chips-to-panel coins-to-counter power-up-lit hammer-strike shield-bombs reshuffle-swirl; do
    [ -f "$TMP/shots/$shot.png" ] || fail "no picture of $shot"
    read -r w h <<< "$(png_size "$TMP/shots/$shot.png")"
    [ "$w" -gt 0 ] && [ "$h" -gt 0 ] || fail "$shot.png is empty"
done

# The tool level: the centre coin can only go with a tool.
fixture="$ROOT/tests/fixtures/levels/tool-centre/Level.txt"
[ -f "$fixture" ] || fail "no tool level at $fixture"
rm "$TMP/game/Data/levels/stage-1"
mkdir -p "$TMP/game/Data/levels/stage-1"
for e in "$GAME"/Data/levels/stage-1/*; do ln -s "$e" "$TMP/game/Data/levels/stage-1/"; done
rm "$TMP/game/Data/levels/stage-1/Level-1.txt"
cp "$fixture" "$TMP/game/Data/levels/stage-1/Level-1.txt"
rm -f "$TMP/work/Cheats.txt"
status=0
(cd "$TMP/work" && "$VELMORA" --headless --game-dir "$TMP/game/" --level 1-1 --autoplay --exit-on-level-end --seed 1 \
    --user-dir "$TMP/user2") > "$TMP/log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "tool level: exit status $status ($(tail -3 "$TMP/log"))"
grep -Eq "^level 1-1 won in " "$TMP/log" || fail "tool level was not won ($(tail -3 "$TMP/log"))"
grep -q "autoplay takes power-up 0 for cell (3, 3)" "$TMP/log" ||
    fail "the hammer never went for the walled-in centre ($(grep takes "$TMP/log" | head -3))"
echo "ok"

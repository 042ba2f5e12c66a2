#!/usr/bin/env bash
# The living city as a player sees it. Level 1-1 before each of the ten
# background sets: every set reads without a warning, shows its own place
# (any two sets differ beside the board) and its scenery moves (two moments
# of the same set differ outside the board). Then a player with the whole
# city bought presses Play and the map is caught at two moments: its ships,
# train, smoke and clouds have moved in between.
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/lib.bash"
GAME="$(dirname "$VELMORA")/../Game"
[ -d "$GAME" ] || GAME="$(realpath "$(pwd)/Game")"
GAME="$(realpath "$GAME")"
SHOTS="${SHOTS:-$TMP/shots}"
mkdir -p "$SHOTS" "$TMP/work"
cd "$TMP/work"
touch NoDialogs.txt

for n in 1 2 3 4 5 6 7 8 9 10; do
    for frames in $((SPLASH_FRAMES + 300)) $((SPLASH_FRAMES + 345)); do
        "$VELMORA" --headless --seed 1 --game-dir "$GAME" --user-dir "$TMP/user" --level 1-1 --relaxed \
            --background "$n" --frames "$frames" --screenshot "$SHOTS/background-$n-$frames.png" \
            > "$TMP/log-$n" 2>&1 || fail "set $n: exit status $? ($(tail -3 "$TMP/log-$n"))"
        ! grep -iE "background|not found" "$TMP/log-$n" || fail "set $n: the lines above"
    done
    [ "$(png_size "$SHOTS/background-$n-$((SPLASH_FRAMES + 300)).png")" = "1366 768" ] || fail "set $n: no screenshot"
done

python3 - "$SHOTS" "$HERE" $((SPLASH_FRAMES + 300)) $((SPLASH_FRAMES + 345)) <<'PY' || fail "the sets are not ten different, moving places"
import sys
sys.path.insert(0, sys.argv[2])
from pngpixels import read_png
shots = sys.argv[1]

def corner_mean(rows, bpp, x0, y0, size=96):
    total = [0, 0, 0]
    for y in range(y0, y0 + size):
        for x in range(x0, x0 + size):
            for c in range(3):
                total[c] += rows[y][x * bpp + c]
    return [t / (size * size) for t in total]

def at(rows, bpp, x, y):
    return rows[y][x * bpp:x * bpp + 3]

means = []
for n in range(1, 11):
    w, h, bpp, px = read_png(f"{shots}/background-{n}-{sys.argv[3]}.png")
    # Three patches of the place itself: upper right, lower left, lower right.
    means.append(corner_mean(px, bpp, 1200, 80) + corner_mean(px, bpp, 200, 620) + corner_mean(px, bpp, 1200, 620))
    _, _, _, later = read_png(f"{shots}/background-{n}-{sys.argv[4]}.png")
    # Beside the board, below the top bar, right of the power-up column and
    # above the bottom bar: only the background moves there.
    def beside(x, y):
        return 60 <= y < 725 and x >= 160 and not (455 <= x < 915 and 220 <= y < 600)
    moved = sum(1 for y in range(0, h, 2) for x in range(0, w, 2)
                if beside(x, y) and at(px, bpp, x, y) != at(later, bpp, x, y))
    if moved < 20:
        sys.exit(f"set {n}: nothing moved beside the board ({moved} pixels)")
for a in range(10):
    for b in range(a + 1, 10):
        if max(abs(p - q) for p, q in zip(means[a], means[b])) < 6:
            sys.exit(f"sets {a + 1} and {b + 1} look alike beside the board")
PY

# The whole city, bought: Play leads from the main menu to the map.
mkdir -p "$TMP/city/Profiles"
cat > "$TMP/city/Profiles/Profiles.txt" <<'PROFILES'
CurrProfile = "67-73-84-89"
Profile{
	Name = "CITY"
	Id = "67-73-84-89"
}
PROFILES
cat > "$TMP/city/Profiles/67-73-84-89.txt" <<'PROFILE'
Data{
	Name = "CITY"
	CurrScreen = "MapScreen"
	Level = 20
	Stage = 5
	Money = 0
	Score = 80000
	Mode = 1
	CurrBG = 9
	BoughtUpgrades = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32"
	Tutorial = ""
	Dialogs = ""
}
Map{
	Etap = 4
	Objects = "514 515 1001 1002 1003 1004 1005 1006 1007 1008 1009 1010 1011 1012 1013 1014 1015 1016 1017 1018 1019 1020 1 2 3 5 6 7 8 10 12 13 15 16 17 18 19 20 21 22 23 25 26 27 28 29 30 32 41 42 43 44 45 46 51 52 53 54 55 56 57 58"
}
PROFILE
cat > "$TMP/play.txt" <<SCRIPT
$((SPLASH_FRAMES + 250)) click 1069 700
SCRIPT
for frames in $((SPLASH_FRAMES + 700)) $((SPLASH_FRAMES + 790)); do
    cp -r "$TMP/city" "$TMP/city-$frames"
    "$VELMORA" --headless --seed 1 --game-dir "$GAME" --user-dir "$TMP/city-$frames" --input "$TMP/play.txt" \
        --frames "$frames" --screenshot "$SHOTS/map-$frames.png" > "$TMP/map-$frames" 2>&1 ||
        fail "map: exit status $? ($(tail -3 "$TMP/map-$frames"))"
    ! grep -iE "not found|unknown kind|skipped" "$TMP/map-$frames" || fail "map: the lines above"
done
python3 - "$SHOTS" "$HERE" $((SPLASH_FRAMES + 700)) $((SPLASH_FRAMES + 790)) <<'PY' || fail "the map did not move"
import sys
sys.path.insert(0, sys.argv[2])
from pngpixels import read_png
w, h, bpp, a = read_png(f"{sys.argv[1]}/map-{sys.argv[3]}.png")
_, _, _, b = read_png(f"{sys.argv[1]}/map-{sys.argv[4]}.png")
moved = sum(1 for y in range(0, h, 2) for x in range(0, w, 2)
            if a[y][x * bpp:x * bpp + 3] != b[y][x * bpp:x * bpp + 3])
if moved < 500:
    sys.exit(f"only {moved} sampled pixels changed")
PY
echo "living city: ten sets and the map at two moments"

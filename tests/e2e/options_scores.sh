#!/usr/bin/env bash
# The options and the high-score table as a player meets them in the main
# menu. Options (the menu's own button): one step up of the sound, the tips
# switched off, OK; the settings file in the user folder then holds both and
# nothing else changed. High Scores with three players on the list: their
# scores best first, right-aligned, then the empty entries. Both pop-ups are
# photographed and checked by their pixels; with SHOTS set to a folder the
# pictures are kept there.
source "$(dirname "$0")/lib.bash"

user="$TMP/user"
mkdir -p "$user/Data" "$user/Profiles"
cat > "$user/Data/Settings.txt" <<'SETTINGS'
SoundVolume = 0.699999988
MusicVolume = 0.699999988
FullScreen = 1
MusicOn = 1
SoundOn = 1
TutorialOn = 1
SETTINGS

# Three players, ANN current: BOB 3400, ANN 1200, CY 800.
profile() {
    cat > "$user/Profiles/$2.txt" <<PROFILE
Data{
	Name = "$1"
	Level = 1
	Stage = 1
	Money = 0
	Score = $3
	Mode = 0
	CurrBG = 2
	BoughtUpgrades = ""
	Tutorial = ""
	Dialogs = ""
}
PROFILE
    printf 'Profile{\n\tName = "%s"\n\tId = "%s"\n}\n' "$1" "$2" >> "$user/Profiles/Profiles.txt"
}
echo 'CurrProfile = "65-78-78"' > "$user/Profiles/Profiles.txt"
profile ANN 65-78-78 1200
profile BOB 66-79-66 3400
profile CY 67-89 800

# Design-area places: the menu's welcome panel is at (48, 657); the options
# window at (290, 253) and the table's at (278, 193) once slid in.
cat > "$TMP/script.txt" <<SCRIPT
1000 click $((48 + 130 + 80)) $((657 + 68 + 18))   # Options
1100 click $((290 + 379 + 20)) $((253 + 64 + 16))  # sound +
1110 click $((290 + 210 + 16)) $((253 + 152 + 16)) # the tips' switch, on: off
1120 move 900 120
1140 screenshot $TMP/options.png
1150 click $((290 + 251 + 60)) $((253 + 198 + 23)) # OK
1250 click $((48 + 684 + 80)) $((657 + 68 + 18))   # High Scores
1340 move 900 120
1360 screenshot $TMP/scores.png
1370 click $((278 + 144 + 60)) $((193 + 342 + 23)) # OK
SCRIPT
status=0
"$VELMORA" --headless --user-dir "$user" --frames 1460 --input "$TMP/script.txt" > "$TMP/log" 2>&1 || status=$?
[ -z "${SHOTS:-}" ] || cp "$TMP"/options.png "$TMP"/scores.png "$SHOTS"/ 2> /dev/null || true
[ "$status" -eq 0 ] || fail "exit status $status ($(tail -3 "$TMP/log"))"
! grep -iE "not found.*(options|scores)|no pop-up named" "$TMP/log" || fail "a picture or a pop-up is missing"

expected="SoundVolume = 0.800000012
MusicVolume = 0.699999988
FullScreen = 1
MusicOn = 1
SoundOn = 1
TutorialOn = 0"
[ "$(cat "$user/Data/Settings.txt")" = "$expected" ] ||
    fail "the settings file holds: $(cat "$user/Data/Settings.txt")"

for shot in options scores; do
    [ "$(png_size "$TMP/$shot.png")" = "1366 768" ] || fail "$shot.png is $(png_size "$TMP/$shot.png")"
done
if command -v python3 > /dev/null; then
    python3 - "$TMP" "$(dirname "$0")" <<'PY' || fail "the screenshots do not show the pop-ups as they should be"
import sys
sys.path.insert(0, sys.argv[2])
from pngpixels import design_pixels

problems = []
green = lambda p: p[1] > p[0] + 30 and p[1] > p[2] + 30
orange = lambda p: p[0] > 200 and 150 < p[1] < 220 and p[2] < 140
plum = lambda p: p[2] > p[1] + 20 and p[0] > p[1] and max(p) < 140
white = lambda p: min(p) > 200

def looks(pixel, name, x, y, test, what):
    if not test(pixel(x, y)):
        problems.append(f"{name} at {x},{y} is {pixel(x, y)}, not {what}")

# The options: the window at (290, 253); the sound bar (0.8) reaches past
# three quarters of its 130 units, the music bar (0.7) does not.
o = design_pixels(sys.argv[1] + "/options.png")
wx, wy = 290, 253
looks(o, "the window", wx + 300, wy + 30, plum, "plum")
looks(o, "the sound switch", wx + 40 + 14, wy + 64 + 18, green, "the green tick of on")
looks(o, "the tips' switch", wx + 210 + 14, wy + 152 + 18, lambda p: not green(p), "the empty box of off")
looks(o, "the sound bar at 0.78", wx + 244 + 101, wy + 68 + 11, orange, "filled")
looks(o, "the music bar at 0.78", wx + 244 + 101, wy + 114 + 11, lambda p: not orange(p), "empty")
looks(o, "the music bar at 0.6", wx + 244 + 78, wy + 114 + 11, orange, "filled")

# The table: the window at (278, 193), rows from 128 below its top, 32 apart,
# the scores ending 340 from its left edge.
s = design_pixels(sys.argv[1] + "/scores.png")
wx, wy = 278, 193
looks(s, "the window", wx + 200, wy + 330, plum, "plum")

def white_columns(x0, x1, y):
    return [x for x in range(x0, x1) if any(white(s(x, y + dy)) for dy in range(2, 20))]

starts = []
for r in range(6):
    y = wy + 128 + 32 * r
    rank = white_columns(wx + 55, wx + 75, y)
    score = white_columns(wx + 250, wx + 360, y)
    if not rank:
        problems.append(f"row {r + 1} shows no rank")
    if not score:
        problems.append(f"row {r + 1} shows no score")
        continue
    if not wx + 334 <= max(score) <= wx + 341:
        problems.append(f"row {r + 1}: the score ends at {max(score) - wx}, not at 340")
    starts.append(min(score))
if len(starts) == 6:
    # 3400 and 1200 are as wide, 800 narrower, every empty entry's 0 narrower still.
    widths = [wx + 340 - x for x in starts]
    if not (abs(widths[0] - widths[1]) <= 2 and widths[1] > widths[2] + 4 and widths[2] > widths[3] + 4
            and max(widths[3:]) - min(widths[3:]) <= 2):
        problems.append(f"the scores' widths {widths} are not 3400, 1200, 800, 0, 0, 0")
print("\n".join(problems) or "pixels ok")
sys.exit(1 if problems else 0)
PY
else
    echo "python3 not found: pixel checks skipped"
fi
echo "ok: options saved by OK, the table of three players"

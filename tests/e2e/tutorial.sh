#!/usr/bin/env bash
# The tutorial as a new player meets it: level 1-1 of a new game shows the
# first tip (a picture of it with its arrow), then the second; both leave the
# player's list of tips still to come, so the next start from the same
# profile shows neither again. With the tutorial switched off in the
# settings, a new game shows no tip at all.
source "$(dirname "$0")/lib.bash"
GAME="$(dirname "$VELMORA")/../Game"
[ -d "$GAME" ] || GAME="$(realpath "$(pwd)/Game")"
GAME="$(realpath "$GAME")"
mkdir -p "$TMP/shots" "$TMP/work"
cd "$TMP/work"
# The intro's scenes are not what this is about.
touch Nostory.txt

"$VELMORA" --headless --seed 1 --game-dir "$GAME" --user-dir "$TMP/user" --autoplay --autoplay-levels 1 \
    --autoplay-shots "$TMP/shots" > "$TMP/log1" 2>&1 || fail "exit status $? ($(tail -3 "$TMP/log1"))"
grep -qE "^level 1-1 won in " "$TMP/log1" || fail "level 1-1 was not won ($(tail -3 "$TMP/log1"))"
grep -q "^tutorial tip 1 shown$" "$TMP/log1" || fail "no first tip on level 1-1"
sed -n '/^tutorial tip 1 shown$/,$p' "$TMP/log1" | grep -q "^tutorial tip 2 shown$" || fail "no second tip after the first"
[ "$(png_size "$TMP/shots/tutorial-tip.png")" = "1366 768" ] || fail "no picture of the first tip"
profile="$(grep -l "^	Name = \"PLAYER\"" "$TMP/user/Profiles/"*.txt | grep -v Profiles.txt | head -1)"
[ -n "$profile" ] || fail "no profile saved"
tips="$(sed -n 's/^	Tutorial = "\(.*\)"$/\1/p' "$profile")"
for id in 1 2; do
    [[ " $tips " != *" $id "* ]] || fail "tip $id is still in the player's list: '$tips'"
done
[[ " $tips " == *" 4 "* ]] || fail "the tips still to come are gone from the list: '$tips'"

# The same player again: the first two tips never come back.
"$VELMORA" --headless --seed 2 --game-dir "$GAME" --user-dir "$TMP/user" --autoplay --autoplay-levels 1 \
    > "$TMP/log2" 2>&1 || fail "exit status $? on the second start ($(tail -3 "$TMP/log2"))"
! grep -qE "^tutorial tip (1|2) shown$" "$TMP/log2" || fail "a tip was shown twice to the same player"

# Tips switched off: a new game without any.
mkdir -p "$TMP/off/Data"
printf 'SoundVolume = 0.7\nMusicVolume = 0.7\nFullScreen = 0\nMusicOn = 1\nSoundOn = 1\nTutorialOn = 0\n' \
    > "$TMP/off/Data/Settings.txt"
"$VELMORA" --headless --seed 1 --game-dir "$GAME" --user-dir "$TMP/off" --autoplay --autoplay-levels 1 \
    > "$TMP/log3" 2>&1 || fail "exit status $? with the tutorial off ($(tail -3 "$TMP/log3"))"
grep -qE "^level 1-1 won in " "$TMP/log3" || fail "level 1-1 was not won with the tutorial off"
! grep -q "^tutorial tip" "$TMP/log3" || fail "a tip was shown with the tutorial switched off"
echo "tutorial: two tips on level 1-1, never again for that player, none when switched off"

#!/usr/bin/env bash
# The story's dialog scenes as a player meets them. A copy of the pack
# without the dialog data: the first start writes it from the writers'
# script; the built-in player plays two levels and clicks through every scene
# it meets (the first level's welcome, the first visit to the map after the
# chapter 1 title, the scene after the first purchase), with pictures of a
# scene with both characters and a balloon and of the chapter title.
# Removing the written files writes them again, byte for byte. Starting again
# with the same player, the scenes already seen do not come back. A game
# folder the game cannot write into (a folder stands where the talk text
# would go, which stops root as well as anyone) gets its dialog data in the
# user folder, and the scenes still play.
source "$(dirname "$0")/lib.bash"
GAME="$(dirname "$VELMORA")/../Game"
[ -d "$GAME" ] || GAME="$(pwd)/Game"
mkdir -p "$TMP/game" "$TMP/shots" "$TMP/work"
cp -r "$GAME"/. "$TMP/game/"
rm -f "$TMP/game/Data/Dialogs.Dat" "$TMP/game/Local/English/Txt/Dialogs.txt"
cd "$TMP/work"

run() { "$VELMORA" --headless --seed 1 --game-dir "$1" --user-dir "$2" --autoplay --autoplay-levels "$3" \
            --autoplay-shots "$TMP/shots" > "$4" 2>&1 || fail "exit status $? ($(tail -3 "$4"))"; }

run "$TMP/game" "$TMP/user" 2 "$TMP/log1"
grep -q "^Dialog data written to $TMP/game/Data/Dialogs.Dat" "$TMP/log1" || fail "no dialog data written"
for id in 1 2 3; do
    grep -qE "^> dialog $id: click on" "$TMP/log1" || fail "scene $id was not played ($(grep -E '^> dialog' "$TMP/log1" | head -3))"
done
for shot in dialog-scene chapter-title; do
    [ -f "$TMP/shots/$shot.png" ] || fail "no picture $shot"
    [ "$(png_size "$TMP/shots/$shot.png")" = "1366 768" ] || fail "$shot is $(png_size "$TMP/shots/$shot.png")"
done
grep -qiE "^Dialogs = .*\b1\b" "$TMP/user/Profiles/"*.txt 2>/dev/null ||
    grep -rqi "dialogs" "$TMP/user/Profiles/" || fail "the profile records no scene"

# Written again after removal: the same bytes.
cp "$TMP/game/Data/Dialogs.Dat" "$TMP/data.first"
cp "$TMP/game/Local/English/Txt/Dialogs.txt" "$TMP/talk.first"
rm "$TMP/game/Data/Dialogs.Dat" "$TMP/game/Local/English/Txt/Dialogs.txt"
"$VELMORA" --headless --frames 5 --game-dir "$TMP/game" --user-dir "$TMP/user-b" > "$TMP/log-regen" 2>&1 ||
    fail "exit status $? ($(tail -3 "$TMP/log-regen"))"
cmp -s "$TMP/data.first" "$TMP/game/Data/Dialogs.Dat" || fail "the dialog data differs when written again"
cmp -s "$TMP/talk.first" "$TMP/game/Local/English/Txt/Dialogs.txt" || fail "the talk text differs when written again"

# The same player again: the map's first-visit scene was seen and stays seen.
run "$TMP/game" "$TMP/user" 3 "$TMP/log2"
! grep -qE "^> dialog (1|2): " "$TMP/log2" || fail "a scene already seen played again"

# A game folder that cannot take the files: the user folder holds them.
cp -r "$GAME"/. "$TMP/locked/"
rm -f "$TMP/locked/Data/Dialogs.Dat" "$TMP/locked/Local/English/Txt/Dialogs.txt"
mkdir "$TMP/locked/Local/English/Txt/Dialogs.txt"
run "$TMP/locked" "$TMP/user-c" 1 "$TMP/log3"
grep -q "dialog data written to $TMP/user-c/Dialogs/English/Dialogs.Dat" "$TMP/log3" ||
    fail "the dialog data did not go to the user folder ($(grep -i dialog "$TMP/log3" | head -3))"
[ ! -e "$TMP/locked/Data/Dialogs.Dat" ] || fail "a half pair was left in the game folder"
grep -qE "^> dialog 1: click on" "$TMP/log3" || fail "no scene played with the data in the user folder"
echo "dialogs: written, played, pictured, written again identically, seen once per player, user folder fallback"

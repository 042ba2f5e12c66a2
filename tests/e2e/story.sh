#!/usr/bin/env bash
# The story's slideshows as a player meets them. A new game: the built-in
# player presses Play, picks the mode, watches the intro (a picture of its
# second scene halfway through its pan, with the film look) and plays the
# first level. A player whose last level is won with the whole city bought:
# Play leads to the outro (a picture of its last scene), then to the credits,
# told that the game was finished, and the credits lead back to the main menu.
# Between them, buying the quay's rubble tells the storm's story over the map.
source "$(dirname "$0")/lib.bash"
GAME="$(dirname "$VELMORA")/../Game"
[ -d "$GAME" ] || GAME="$(realpath "$(pwd)/Game")"
GAME="$(realpath "$GAME")"
mkdir -p "$TMP/shots" "$TMP/work"
cd "$TMP/work"

# A new game: the intro, then level 1-1.
"$VELMORA" --headless --seed 1 --game-dir "$GAME" --user-dir "$TMP/user" --autoplay --autoplay-levels 1 \
    --autoplay-shots "$TMP/shots" > "$TMP/log1" 2>&1 || fail "exit status $? ($(tail -3 "$TMP/log1"))"
grep -qE "^level 1-1 won in " "$TMP/log1" || fail "no level after the intro ($(tail -3 "$TMP/log1"))"
[ -f "$TMP/shots/intro-scene.png" ] || fail "no picture of the intro"
[ "$(png_size "$TMP/shots/intro-scene.png")" = "1366 768" ] || fail "intro-scene.png is $(png_size "$TMP/shots/intro-scene.png")"
! grep -qE "scene .* is skipped|no time for the scene|has no picture" "$TMP/log1" || fail "an intro scene was left out"

# A story over the map: a player with the cash for Clear the Rubble buys it;
# the storm's story is told (a picture of it) before the rubble goes.
mkdir -p "$TMP/war/Profiles"
cat > "$TMP/war/Profiles/Profiles.txt" <<'PROFILES'
CurrProfile = "87-65-82"
Profile{
	Name = "WAR"
	Id = "87-65-82"
}
PROFILES
cat > "$TMP/war/Profiles/87-65-82.txt" <<'PROFILE'
Data{
	Name = "WAR"
	CurrScreen = "MapScreen"
	Level = 4
	Stage = 1
	Money = 70
	Score = 900
	Mode = 1
	CurrBG = 0
	BoughtUpgrades = "1 2"
	Tutorial = ""
	Dialogs = ""
}
PROFILE
"$VELMORA" --headless --seed 1 --game-dir "$GAME" --user-dir "$TMP/war" --autoplay --frames 4000 \
    --autoplay-shots "$TMP/shots" > "$TMP/log3" 2>&1 || fail "exit status $? ($(tail -3 "$TMP/log3"))"
grep -q 'bought map object 4 "Clear the Rubble"' "$TMP/log3" || fail "the rubble was not bought ($(tail -3 "$TMP/log3"))"
sed -n '/bought map object 4/,$p' "$TMP/log3" | grep -q "^The story 1 is told over the map$" ||
    fail "no story after the purchase ($(tail -3 "$TMP/log3"))"
sed -n '/The story 1 is told/,$p' "$TMP/log3" | grep -q "^The story 1 is over$" || fail "the story did not end"
[ "$(png_size "$TMP/shots/war-story.png")" = "1366 768" ] || fail "no picture of the story over the map"

# The end of the game: the last level won, every purchase made.
mkdir -p "$TMP/end/Profiles"
cat > "$TMP/end/Profiles/Profiles.txt" <<'PROFILES'
CurrProfile = "69-78-68"
Profile{
	Name = "END"
	Id = "69-78-68"
}
PROFILES
cat > "$TMP/end/Profiles/69-78-68.txt" <<'PROFILE'
Data{
	Name = "END"
	CurrScreen = "MapScreen"
	Level = 23
	Stage = 5
	Money = 0
	Score = 90000
	Mode = 1
	CurrBG = 9
	BoughtUpgrades = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32"
	Tutorial = ""
	Dialogs = ""
}
PROFILE
"$VELMORA" --headless --seed 1 --game-dir "$GAME" --user-dir "$TMP/end" --autoplay --frames 6000 \
    --autoplay-shots "$TMP/shots" > "$TMP/log2" 2>&1 || fail "exit status $? ($(tail -3 "$TMP/log2"))"
[ -f "$TMP/shots/outro-last-scene.png" ] || fail "no picture of the outro's last scene ($(tail -3 "$TMP/log2"))"
grep -qE "^> credits over in player frame [0-9]+, the game finished$" "$TMP/log2" ||
    fail "the outro did not lead to the credits of a finished game ($(tail -3 "$TMP/log2"))"
after="$(sed -n '/^> credits over/,$p' "$TMP/log2" | grep -m1 "^Changing to: " || true)"
[ "$after" = "Changing to: MainMenu" ] || fail "the credits led to '$after', not the main menu"
echo "story: the intro before the first level, a story over the map, the outro into the credits of a finished game"

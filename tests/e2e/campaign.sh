#!/usr/bin/env bash
# The whole game in one go: from a fresh user folder the built-in player
# makes the profile, picks the mode, watches the intro, wins all 95 levels
# through their summaries, buys the whole city, clicks through every dialog
# and story, sees the outro and the credits, and is back at the main menu;
# the run exits 0 with its totals. Started again, a finished game only
# reports. A screen where nothing the player does has an effect for two
# minutes of game time ends the run with status 5, naming the screen.
source "$(dirname "$0")/lib.bash"

started=$(date +%s)
status=0
"$VELMORA" --headless --autoplay --campaign --seed 1 --user-dir "$TMP/user" > "$TMP/log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the campaign ended with status $status ($(tail -3 "$TMP/log"))"
grep "^campaign: " "$TMP/log"
grep -qE "^> credits over in player frame [0-9]+, the game finished$" "$TMP/log" || fail "no credits of a finished game"
grep -q "^campaign: profile PLAYER: 95 of 95 levels won, 32 of 32 objects bought" "$TMP/log" ||
    fail "the profile is not finished: $(grep '^campaign: profile' "$TMP/log")"
# Every coin the levels paid is in the profile once: earned = the coins of
# the levels won, spent = the prices of the purchases, and the rest is left.
run="$(grep '^campaign: this run' "$TMP/log")"
prof="$(grep '^campaign: profile' "$TMP/log")"
coins=$(sed -nE 's/.* ([0-9]+) coins won.*/\1/p' <<< "$run")
paid=$(sed -nE 's/^level [0-9]+-[0-9]+ won in .* coins ([0-9]+)$/\1/p' "$TMP/log" | awk '{s += $1} END {print s + 0}')
earned=$(sed -nE 's/.*cash earned ([0-9]+),.*/\1/p' <<< "$prof")
[ "$coins" = "$paid" ] && [ "$earned" = "$paid" ] || fail "the levels paid $paid coins, the run counted $coins, the profile $earned"
grep -q "^Changing to: Outro$" "$TMP/log" || fail "no outro"
[ "$(grep -c '^level [0-9]*-[0-9]* won' "$TMP/log")" -ge 95 ] || fail "fewer than 95 levels won"
echo "campaign: played to the credits in $(( $(date +%s) - started )) s"

# A finished game: the next campaign reports at the main menu without playing.
status=0
"$VELMORA" --headless --autoplay --campaign --seed 2 --user-dir "$TMP/user" > "$TMP/again" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the finished game's campaign ended with status $status"
! grep -q "^level " "$TMP/again" || fail "a level was played in a finished game"
grep -q "^campaign: profile PLAYER: 95 of 95 levels won" "$TMP/again" || fail "the finished game was not reported"

# A stuck screen: with an input script the built-in player leaves the
# buttons to it, and this one presses nothing.
echo "# nothing" > "$TMP/idle.txt"
status=0
"$VELMORA" --headless --autoplay --campaign --input "$TMP/idle.txt" --frames 20000 --user-dir "$TMP/idle" \
    > "$TMP/stuck" 2>&1 || status=$?
[ "$status" -eq 5 ] || fail "a run that could not go on ended with status $status, not 5 ($(tail -2 "$TMP/stuck"))"
grep -qE "^campaign: stuck on screen MainMenu: .* for 120 s of game time" "$TMP/stuck" ||
    fail "the stuck run did not name the main menu: $(grep '^campaign' "$TMP/stuck")"
echo "campaign: a finished game reports; a stuck main menu ends the run with status 5"

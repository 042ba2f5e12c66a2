#!/usr/bin/env bash
# A kill at any moment loses at most the last step and never pays twice: the
# built-in player plays the game from the main menu and the process kills
# itself with SIGKILL at random frames (in levels, on summaries, on the map
# in the middle of purchases and their fades, while saving; --kill-at-frame).
# After every kill the profile still loads, its progress never goes back, its
# cash is exactly the coins of the levels it has won less the prices of what
# it has bought, every purchase is recorded once, and the map holds each
# bought building and none of the eyesores bought away.
#
#   kill_road.sh VELMORA [KILLS]     (KILLS: default 60; VELMORA_KILLS too)
source "$(dirname "$0")/lib.bash"
KILLS="${2:-${VELMORA_KILLS:-60}}"
USER_DIR="$TMP/user"
source "$(dirname "$0")/roadcheck.bash"

RANDOM=4242
restarts=0
for ((k = 1; k <= KILLS; k++)); do
    # Half of the kills fall anywhere in the next few levels; the other half
    # just after a level ends (its summary, the payment and its save). The
    # moment of that end comes from a dry run of the same player on a copy:
    # the same seed from the same saved state plays the same frames.
    # A third lands just after a level ends (its summary, the payment and its
    # save), a third on the map just after a Buy (the payment, its save and
    # the fades that follow), the rest anywhere in the next few levels. The
    # moments come from a dry run of the same player on a copy: the same
    # seed from the same saved state plays the same frames.
    kill_at=$((1 + RANDOM % 6000))
    if [ $((k % 3)) -ne 1 ]; then
        rm -rf "$TMP/dry"
        [ -d "$USER_DIR" ] && cp -r "$USER_DIR" "$TMP/dry"
        "$VELMORA" --headless --autoplay --autoplay-levels 1 --seed "$k" --user-dir "$TMP/dry" > "$TMP/dry.log" 2>&1 || true
        if [ $((k % 3)) -eq 0 ]; then
            at=$(sed -nE 's/^> buy in player frame ([0-9]+)$/\1/p' "$TMP/dry.log" | head -1)
            [ -n "$at" ] && kill_at=$((at + RANDOM % 700))
        else
            at=$(sed -nE 's/^> level end in player frame ([0-9]+)$/\1/p' "$TMP/dry.log" | head -1)
            [ -n "$at" ] && kill_at=$((at + RANDOM % 150))
        fi
        cat "$TMP/dry.log" >> "$TMP/all.log"
    fi
    ( "$VELMORA" --headless --autoplay --seed "$k" --kill-at-frame "$kill_at" --user-dir "$USER_DIR" \
        > "$TMP/run.log" 2>&1 || : ) 2>/dev/null
    cat "$TMP/run.log" >> "$TMP/all.log"

    status=0
    road_check "$USER_DIR" "$TMP/all.log" "kill $k" || status=$?
    : > "$TMP/all.log"
    if [ "$status" -eq 2 ]; then
        [ "$k" -lt 3 ] && continue
        fail "kill $k: no profile list after $k runs"
    fi
    [ "$ROAD_INDEX" -ge 1 ] || continue # a profile made but no game started yet
    index=$ROAD_INDEX
    # Near the end of the road a fresh player starts, so that later kills
    # still land in levels and summaries.
    if [ "$index" -ge 80 ]; then
        rm -rf "$USER_DIR"
        last_index=1
        restarts=$((restarts + 1))
    fi
done
[ "$last_index" -gt 1 ] || [ "$restarts" -gt 0 ] || fail "no level was won in $KILLS runs"
echo "$KILLS kills ($restarts fresh players): the profile always loaded, never went back, and its cash was what the levels won paid"

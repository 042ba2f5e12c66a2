#!/usr/bin/env bash
# The whole game under kills: the campaign is killed with SIGKILL at random
# moments (in levels, on summaries, on the map, in dialogs and stories,
# while saving) and started again each time with --autoplay --campaign,
# which goes on with the saved game. After every kill the road's books must
# balance (roadcheck.bash); at the end a last run reaches the credits, and
# the profile's totals are those of a run that was never interrupted: every
# level won once and paid once, every purchase made once.
#
#   kill_campaign.sh VELMORA [KILLS]   (KILLS: default 100; VELMORA_CAMPAIGN_KILLS too)
source "$(dirname "$0")/lib.bash"
KILLS="${2:-${VELMORA_CAMPAIGN_KILLS:-100}}"
USER_DIR="$TMP/user"
source "$(dirname "$0")/roadcheck.bash"
started=$(date +%s)

profile_totals() { # the profile's totals line, less the score (which depends on the moves of replayed levels)
    sed -nE 's/^(campaign: profile .*), score [0-9]+$/\1/p' "$1"
}

# The run that is never interrupted.
"$VELMORA" --headless --autoplay --campaign --seed 1 --user-dir "$TMP/reference" > "$TMP/reference.log" 2>&1 ||
    fail "the uninterrupted campaign ended with status $? ($(tail -3 "$TMP/reference.log"))"
reference="$(profile_totals "$TMP/reference.log")"
ref_frames=$(sed -nE 's/^campaign: this run: .* ([0-9]+) frames$/\1/p' "$TMP/reference.log")
[ -n "$reference" ] && [ -n "$ref_frames" ] || fail "the uninterrupted campaign printed no totals"

# The kill moments: uniform up to a reach that spreads the kills over the
# whole game (twice the frames left per kill left), and doubles while the
# road stands still, so that a long level is won in the end.
RANDOM=2121
killed=0
reach_boost=1
stalled=0
for ((k = 1; k <= KILLS; k++)); do
    left_frames=$(( ref_frames * (96 - last_index) / 95 ))
    reach=$(( 2 * left_frames / (KILLS - k + 1) ))
    [ "$reach" -ge 1200 ] || reach=1200
    reach=$(( reach * reach_boost ))
    kill_at=$(( 1 + (RANDOM * 32768 + RANDOM) % reach ))
    # In a subshell, so that the shell's "Killed" notice stays out of the output.
    ( code=0
      "$VELMORA" --headless --autoplay --campaign --seed "$k" --kill-at-frame "$kill_at" --user-dir "$USER_DIR" \
          > "$TMP/run.log" 2>&1 || code=$?
      echo "$code" > "$TMP/status" ) 2> /dev/null
    status=$(cat "$TMP/status")
    case "$status" in
        137) killed=$((killed + 1)) ;;
        0) grep -q "^campaign: the game is finished" "$TMP/run.log" || fail "kill $k: status 0 without the end" ;;
        *) fail "kill $k: the campaign ended with status $status ($(tail -3 "$TMP/run.log"))" ;;
    esac
    before=$last_index
    rc=0
    road_check "$USER_DIR" "$TMP/run.log" "kill $k" || rc=$?
    [ "$rc" -eq 0 ] || [ "$k" -lt 5 ] || fail "kill $k: no profile list after $k runs"
    if [ "$last_index" -gt "$before" ]; then
        reach_boost=1
        stalled=0
    else
        stalled=$((stalled + 1))
        [ $((stalled % 3)) -ne 0 ] || [ "$reach_boost" -ge 32 ] || reach_boost=$((reach_boost * 2))
    fi
    [ "$status" -ne 0 ] || break # finished before its kill came
done

# The last run goes on to the credits, or reports a game already finished.
status=0
"$VELMORA" --headless --autoplay --campaign --seed 9999 --user-dir "$USER_DIR" > "$TMP/last.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the last run ended with status $status ($(tail -3 "$TMP/last.log"))"
road_check "$USER_DIR" "$TMP/last.log" "the last run" || fail "no profile after the last run"
! grep -qiE "damaged|cannot be read|could not be read" "$TMP/last.log" || fail "a saved file did not load: $(grep -iE 'damaged|cannot be read|could not be read' "$TMP/last.log" | head -3)"
totals="$(profile_totals "$TMP/last.log")"
[ "$totals" = "$reference" ] || fail "after the kills: '$totals'; uninterrupted: '$reference'"
echo "$reference"
echo "kill_campaign: $killed kills, then the credits; the totals match the uninterrupted run ($(( $(date +%s) - started )) s)"

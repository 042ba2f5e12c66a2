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

# The kill moments, uniform up to a reach that spreads the kills over the
# whole game: the frames left per kill left, a quarter of that while the
# road runs ahead of the kills, doubled after every third run in which it
# stands still (so that a long level is won in the end). Kills left over
# once the game is finished fall into the start of the finished game.
RANDOM=2121
killed=0
runs=0
reach_boost=1
stalled=0
finished=0
finished_at=0
while [ "$killed" -lt "$KILLS" ]; do
    runs=$((runs + 1))
    [ "$runs" -le $((3 * KILLS + 20)) ] || fail "only $killed kills in $runs runs"
    if [ "$finished" -eq 1 ]; then
        reach=300
    else
        left_frames=$(( ref_frames * (96 - last_index) / 95 ))
        reach=$(( left_frames / (KILLS - killed) ))
        if [ $(( (last_index - 1) * KILLS )) -gt $(( 95 * killed + 5 * KILLS )) ]; then
            reach=$(( reach / 4 ))
        else
            reach=$(( reach * reach_boost ))
        fi
        [ "$reach" -ge 300 ] || reach=300
    fi
    kill_at=$(( 1 + (RANDOM * 32768 + RANDOM) % reach ))
    # In a subshell, so that the shell's "Killed" notice stays out of the output.
    ( code=0
      "$VELMORA" --headless --autoplay --campaign --seed "$runs" --kill-at-frame "$kill_at" --user-dir "$USER_DIR" \
          > "$TMP/run.log" 2>&1 || code=$?
      echo "$code" > "$TMP/status" ) 2> /dev/null
    status=$(cat "$TMP/status")
    case "$status" in
        137) killed=$((killed + 1)) ;;
        0) grep -q "^campaign: the game is finished" "$TMP/run.log" || fail "run $runs: status 0 without the end"
           finished=1 ;;
        *) fail "run $runs: the campaign ended with status $status ($(tail -3 "$TMP/run.log"))" ;;
    esac
    before=$last_index
    rc=0
    road_check "$USER_DIR" "$TMP/run.log" "run $runs" || rc=$?
    [ "$rc" -eq 0 ] || [ "$runs" -lt 5 ] || fail "run $runs: no profile list after $runs runs"
    if [ "$last_index" -gt "$before" ]; then
        reach_boost=1
        stalled=0
    else
        stalled=$((stalled + 1))
        [ $((stalled % 3)) -ne 0 ] || [ "$reach_boost" -ge 64 ] || reach_boost=$((reach_boost * 2))
    fi
    [ "$finished" -eq 1 ] || finished_at=$killed
done

echo "kill_campaign: after $killed kills the road stands at level $last_index of 95 with ${ROAD_BOUGHT:-0} purchases"
# The last run goes on to the credits, or reports a game already finished.
status=0
"$VELMORA" --headless --autoplay --campaign --seed 9999 --user-dir "$USER_DIR" > "$TMP/last.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the last run ended with status $status ($(tail -3 "$TMP/last.log"))"
road_check "$USER_DIR" "$TMP/last.log" "the last run" || fail "no profile after the last run"
! grep -qiE "damaged|cannot be read|could not be read" "$TMP/last.log" || fail "a saved file did not load: $(grep -iE 'damaged|cannot be read|could not be read' "$TMP/last.log" | head -3)"
totals="$(profile_totals "$TMP/last.log")"
[ "$totals" = "$reference" ] || fail "after the kills: '$totals'; uninterrupted: '$reference'"
echo "$reference"
echo "kill_campaign: $killed kills in $runs runs ($finished_at of them before the game was finished), then the credits;" \
    "the totals match the uninterrupted run ($(( $(date +%s) - started )) s)"

#!/usr/bin/env bash
# What a headless run sounds like, read from its --audio-out recording (735
# samples a frame): the go caption's sound begins with the caption; a change
# of music is a cross-fade of 20 frames; a click repeated within 50 ms plays
# once and after 60 ms twice; a busy level stays below full scale.
source "$(dirname "$0")/lib.bash"
GAME="$(realpath "$(dirname "$VELMORA")/../Game" 2>/dev/null || realpath Game)"
WAV="python3 $(dirname "$0")/wavcheck.py"
command -v python3 > /dev/null || { echo "python3 not found: skipped"; exit 0; }

# A copy of the game folder whose sound catalogue is the given text, with
# the test tones in its sfx folder.
make_game() {
    local dir="$1" catalogue="$2"
    mkdir -p "$dir/sfx"
    for e in "$GAME"/*; do [ "$(basename "$e")" = sfx ] || ln -s "$e" "$dir/"; done
    $WAV tone "$dir/sfx/low.wav" 420 3000
    $WAV tone "$dir/sfx/high.wav" 660 3000
    $WAV tone "$dir/sfx/blip.wav" 1200 12 3
    cp "$GAME/sfx/Go.ogg" "$dir/sfx/"
    printf '%s\n' "$catalogue" > "$dir/sfx/Sounds.txt"
}
# One catalogue block: number, file of sfx/, more entries.
entry() {
    local id="$1" file="$2"
    shift 2
    printf 'Sound {\n\tid = %s\n\tUrl = "[BDIR]sfx/%s"\n' "$id" "$file"
    for e in "$@"; do printf '\t%s\n' "$e"; done
    printf '}\n'
}
run() {
    local name="$1"
    shift
    (cd "$TMP/work" && "$VELMORA" --headless --user-dir "$TMP/user-$name" --seed 3 --audio-out "$TMP/$name.wav" "$@") \
        > "$TMP/$name.log" 2>&1 || fail "$name: exit status $? ($(tail -3 "$TMP/$name.log"))"
    [ -s "$TMP/$name.wav" ] || fail "$name: no recording"
}
mkdir -p "$TMP/work"

# ---- The go caption's sound, alone in the catalogue ----
make_game "$TMP/go" "$(entry 20 Go.ogg)"
run go --game-dir "$TMP/go/" --level 1-1 --frames 900
caption="$(sed -n 's/^> Go! caption in place at \([0-9]*\) ms.*/\1/p' "$TMP/go.log" | head -1)"
[ -n "$caption" ] || fail "the go caption never reached its place ($(tail -3 "$TMP/go.log"))"
heard="$($WAV onset "$TMP/go.wav")"
[ "$heard" != none ] || fail "the go sound was never heard"
# Headless frame N runs at 1000 + N x 1000 / 60 ms and its sound is samples
# (N - 1) x 735 onward of the recording.
python3 -c "
import sys
frame = round(($caption - 1000) * 60 / 1000)
heard = $heard + 1
print('caption in frame %d, sound from frame %.2f' % (frame, heard))
sys.exit(0 if abs(heard - frame) <= 1 else 1)" > "$TMP/go.txt" || fail "$(cat "$TMP/go.txt")"

# ---- Level music gives way to the win music over 20 frames ----
make_game "$TMP/music" "$(for id in 301 302 303 304 305; do entry $id low.wav "isMusic = 1" "isLooped = 1"; done
entry 103 high.wav "isMusic = 1" "isLooped = 1")"
run music --game-dir "$TMP/music/" --level 1-1 --autoplay --exit-on-level-end
grep -q "^level 1-1 won" "$TMP/music.log" || fail "level 1-1 was not won ($(tail -3 "$TMP/music.log"))"
fade="$($WAV fade "$TMP/music.wav" 420 660)"
read -r _ start _ old _ rise _ fall <<< "$fade"
python3 -c "import sys; sys.exit(0 if float('$old') > 0.05 else 1)" || fail "no level music before the win ($old)"
[ "$rise" -ge 18 ] && [ "$rise" -le 21 ] || fail "the win music took $rise frames to rise (20 expected)"
[ "$fall" -ge 18 ] && [ "$fall" -le 21 ] || fail "the level music took $fall frames to fall silent (20 expected)"

# ---- Clicks 2 frames (33 ms) apart play once, 4 frames (67 ms) apart twice ----
make_game "$TMP/click" "$(entry 9 blip.wav)"
touch "$TMP/work/Cheats.txt"
cat > "$TMP/clicks.txt" <<SCRIPT
$((SPLASH_FRAMES + 20)) click 100 462
$((SPLASH_FRAMES + 22)) click 100 462
$((SPLASH_FRAMES + 60)) click 100 462
$((SPLASH_FRAMES + 64)) click 100 462
SCRIPT
run click --game-dir "$TMP/click/" --gallery --frames $((SPLASH_FRAMES + 90)) --input "$TMP/clicks.txt"
rm "$TMP/work/Cheats.txt"
[ "$(grep -c "^gallery: clicked OkButton" "$TMP/click.log")" = 4 ] || fail "four clicks expected ($(cat "$TMP/click.log"))"
bursts="$($WAV bursts "$TMP/click.wav")"
[ "$bursts" = 3 ] || fail "$bursts click sounds heard, 3 expected (1 for the close pair, 2 for the far one)"

# ---- A busy level with every sound stays below full scale ----
run busy --game-dir "$GAME/" --level 2-5 --autoplay --exit-on-level-end
peak="$($WAV peak "$TMP/busy.wav")"
python3 -c "import sys; sys.exit(0 if 0.05 < float('$peak') < 0.99 else 1)" ||
    fail "the peak of a busy level is $peak of full scale"
echo "ok: audio (go sound with its caption, 20-frame cross-fade, click interval, peak $peak)"

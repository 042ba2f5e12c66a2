# The road's bookkeeping for the kill tests (sourced, not a test of its own):
# after any run, killed or not, the saved profile must load, its progress
# never goes back, its cash is exactly the coins of the levels it has won
# less the prices of what it has bought, every purchase is recorded once,
# and the map holds each bought building and none of the eyesores bought away.
declare -A COINS # "S-L" -> coins the level pays, from the run logs
last_index=1     # the furthest road level seen so far

# Index of a level on the road: stages of 13, 19, 20, 21 and 22 levels.
road_index() {
    local stage=$1 level=$2 lengths=(13 19 20 21 22) i=0 s
    for ((s = 1; s < stage; s++)); do i=$((i + lengths[s - 1])); done
    echo $((i + level))
}
level_at() { # road index -> "S-L"
    local n=$1 lengths=(13 19 20 21 22) s=1
    while [ "$n" -gt "${lengths[s - 1]}" ]; do n=$((n - lengths[s - 1])); s=$((s + 1)); done
    echo "$s-$n"
}
value() { # block file, key -> the first value
    sed -nE "s/^[[:space:]]*$2 = \"?([^\",]*)\"?.*/\1/p" "$1" | head -1
}
# The catalogue's prices and removals: "id price reversed" per map object.
GAME="$(dirname "$VELMORA")/../Game"
[ -d "$GAME" ] || GAME="$(pwd)/Game"
declare -A PRICE REVERSED
while read -r id price rev; do
    PRICE[$id]=$price
    REVERSED[$id]=$rev
done < <(awk '/^MapObject/ {id = ""; price = 0; rev = 0; depth = 0}
              /\{/ {depth++} /\}/ {depth--; if (depth == 0 && id != "") print id, price, rev}
              depth == 1 && /^[[:space:]]*Id = / {id = $3}
              depth == 1 && /^[[:space:]]*Price = / {price = $3}
              depth == 1 && /^[[:space:]]*IsExistReversed = / {rev = $3}' "$GAME/Data/MapScreen/MapObjects.txt")
[ "${#PRICE[@]}" -gt 30 ] || fail "the map catalogue could not be read"

# road_check USER_DIR LOG LABEL: takes the levels' coins from LOG, then checks
# the current profile of USER_DIR. Returns 2 when no profile list exists yet;
# otherwise sets ROAD_INDEX (0: no game started yet), ROAD_MONEY and
# ROAD_BOUGHT (the number of purchases) and moves last_index on.
road_check() {
    local user=$1 log=$2 label=$3 lv coins id
    while read -r lv coins; do
        [ -z "${COINS[$lv]:-}" ] || [ "${COINS[$lv]}" -eq "$coins" ] \
            || fail "level $lv paid ${COINS[$lv]} coins once and $coins another time"
        COINS[$lv]=$coins
    done < <(sed -nE 's/^level ([0-9]+-[0-9]+) won in .* coins ([0-9]+)$/\1 \2/p' "$log")

    local list="$user/Profiles/Profiles.txt"
    [ -f "$list" ] || return 2
    id=$(value "$list" CurrProfile)
    local prof="$user/Profiles/$id.txt"
    [ -f "$prof" ] || fail "$label: the list names $id but $prof is missing"
    local stage level money
    stage=$(value "$prof" Stage); level=$(value "$prof" Level); money=$(value "$prof" Money)
    [ -n "$stage" ] && [ -n "$level" ] && [ -n "$money" ] || fail "$label: $prof cannot be read: $(cat "$prof")"
    ROAD_INDEX=0
    [ "$stage" -ge 1 ] || return 0 # a profile made but no game started yet
    local index i expected=0 spent=0
    index=$(road_index "$stage" "$level")
    [ "$index" -ge "$last_index" ] || fail "$label: progress went back from road level $last_index to $index"
    last_index=$index
    for ((i = 1; i < index; i++)); do
        lv=$(level_at "$i")
        [ -n "${COINS[$lv]:-}" ] || fail "$label: level $lv counts as won but no run reported winning it"
        expected=$((expected + COINS[$lv]))
    done
    local bought objects
    bought=$(value "$prof" BoughtUpgrades)
    objects=" $(value "$prof" Objects) "
    for id in $bought; do
        [ -n "${PRICE[$id]:-}" ] || fail "$label: bought $id, which is no map object"
        spent=$((spent + PRICE[$id]))
        if [ "${REVERSED[$id]}" = 1 ]; then
            [[ "$objects" != *" $id "* ]] || fail "$label: $id was bought away but is back on the map"
        else
            [[ "$objects" == *" $id "* ]] || fail "$label: $id was bought but is not on the map"
        fi
    done
    [ "$(tr ' ' '\n' <<< "$bought" | sed '/^$/d' | sort | uniq -d)" = "" ] \
        || fail "$label: a purchase was recorded twice: $bought"
    [ "$money" -eq $((expected - spent)) ] \
        || fail "$label: cash $money at $stage-$level, but the levels won paid $expected and purchases cost $spent"
    ROAD_INDEX=$index
    ROAD_MONEY=$money
    ROAD_BOUGHT=$(wc -w <<< "$bought")
}

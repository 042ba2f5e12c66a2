#!/usr/bin/env bash
# Proves the Debian package installs and plays on a clean Debian 12 that has
# nothing but the package's declared dependencies: a minimal bookworm root is
# made with debootstrap, the package is installed into a fresh copy of it with
# apt (which pulls exactly what Depends names from deb.debian.org), and the
# installed game is started there as an ordinary user, without a display.
#
# This is a script of its own, left out of scripts/test.sh (and so of CI),
# because it needs root (debootstrap, chroot, mounts), the network, and
# several minutes; the install layout itself is checked on every test run by
# tests/e2e/install.sh with cmake --install.
#
#   scripts/check-deb.sh [--keep] [PACKAGE.deb]
#
# Without a package it checks the newest dist/velmora_*.deb, and makes one with
# scripts/build-deb.sh when there is none. --keep leaves the run's root in place
# for a look around (its path is printed).
#
# VELMORA_DEB_CACHE (default ~/.cache/velmora-deb) holds bookworm/, the clean
# root made once and copied for every run; apt/, the package index and the
# downloaded packages, kept so a second run does not fetch them again;
# last-run/, the logs and screenshot of the latest run. Deleting it starts over.
set -euo pipefail

# ---- Inside: the mounts, apt and the game ----
# The script runs itself again for these steps, in namespaces of its own when
# the system allows it (see UNSHARE below); the trap takes the mounts down
# in the normal way.
if [ "${VELMORA_DEB_INSIDE:-}" = 1 ]; then
  R=$VELMORA_DEB_ROOTFS
  APT=$VELMORA_DEB_APT
  LOGS=$VELMORA_DEB_LOGS
  PKG=$VELMORA_DEB_PKG # the package's path inside the root
  mounted=()
  # shellcheck disable=SC2317 # run by the trap
  unmount_all() {
    local i
    for (( i=${#mounted[@]}-1; i>=0; i-- )); do
      umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" || true
    done
  }
  trap unmount_all EXIT
  # mount_at ... TARGET: mounts, and remembers TARGET for the trap.
  mount_at() { mount "$@"; mounted+=("${@: -1}"); }
  mount_at -t proc proc "$R/proc"
  mount_at --bind /dev "$R/dev"
  mkdir -p "$APT/archives/partial" "$APT/lists/partial"
  mount_at --bind "$APT/archives" "$R/var/cache/apt/archives"
  mount_at --bind "$APT/lists" "$R/var/lib/apt/lists"

  in_root() { chroot "$R" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
  # As the root's ordinary user (uid 1000), with its home in /tmp and the
  # working folder /tmp/velmora-run, as a player would start it from a shell.
  as_player() {
    chroot "$R" setpriv --reuid=1000 --regid=1000 --clear-groups /usr/bin/env -i PATH=/usr/bin:/bin \
      HOME=/tmp/velmora-home SDL_AUDIODRIVER=dummy /bin/sh -c "cd /tmp/velmora-run && $1"
  }

  failures=0
  pass() { echo "check-deb:   ok    $1"; }
  fail() { echo "check-deb:   FAIL  $1"; failures=$((failures + 1)); }
  clock() { date +%s; }

  t=$(clock)
  packages() { in_root dpkg-query -W -f="\${Package}\n" | sort; }
  before=$(packages)
  if ! { in_root apt-get update && in_root apt-get install -y --no-install-recommends "$PKG"; } > "$LOGS/apt.log" 2>&1; then
    tail -n 25 "$LOGS/apt.log"
    echo "check-deb: apt could not install the package (the whole log is $LOGS/apt.log)"
    echo "apt $(( $(clock) - t ))" >> "$LOGS/times"
    exit 1
  fi
  after=$(packages)
  echo "apt $(( $(clock) - t ))" >> "$LOGS/times"
  added=$(comm -13 <(echo "$before") <(echo "$after") | grep -cvx velmora || true)
  echo "check-deb: apt installed the package and $added packages it depends on"

  t=$(clock)
  status=$(in_root dpkg-query -W -f="\${Status}" velmora 2>/dev/null || true)
  if [ "$status" = "install ok installed" ]; then pass "dpkg has velmora installed"
  else fail "dpkg says velmora is \"$status\""; fi

  missing_libs=$(in_root ldd /usr/bin/velmora 2>&1 | grep "not found" || true)
  if [ -z "$missing_libs" ]; then pass "every library the program links is installed"
  else fail "libraries the package does not depend on: $(echo "$missing_libs" | awk '{print $1}' | tr '\n' ' ')"; fi

  in_root dpkg -L velmora > "$LOGS/files.txt"
  for f in /usr/bin/velmora /usr/share/applications/velmora.desktop \
           /usr/share/metainfo/io.github.velmora.velmora.metainfo.xml \
           /usr/share/icons/hicolor/64x64/apps/velmora.png /usr/share/velmora/Game/Local.txt; do
    if grep -qx "$f" "$LOGS/files.txt"; then pass "dpkg -L lists $f"; else fail "dpkg -L does not list $f"; fi
  done
  icons=$(grep -cE '^/usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/velmora\.png$' "$LOGS/files.txt" || true)
  echo "check-deb:         ($icons icon sizes)"

  # The game, played for 120 frames from a folder of the player's own.
  mkdir -p "$R/tmp/velmora-run" "$R/tmp/velmora-home"
  chown 1000:1000 "$R/tmp/velmora-run" "$R/tmp/velmora-home"
  code=0
  as_player "timeout 300 velmora --headless --frames 120 --screenshot shot.png" > "$LOGS/run.log" 2>&1 || code=$?
  if [ $code -eq 0 ]; then pass "velmora --headless --frames 120 exits 0"
  else fail "velmora --headless --frames 120 exits $code ($(tail -n 3 "$LOGS/run.log" | tr '\n' ' '))"; fi

  folder=$(sed -n 's/.*game folder \(.*\)$/\1/p' "$LOGS/run.log" | head -n 1)
  resolved=""
  [ -z "$folder" ] || resolved=$(in_root realpath -m "$folder")
  if [ "$resolved" = /usr/share/velmora/Game ]; then pass "the game plays the installed pack ($folder)"
  else fail "the game folder is \"${folder:-not named in the output}\", not /usr/share/velmora/Game/"; fi

  # The package has no dialog data (the game makes it from the script), and a
  # player cannot write into /usr: the first start says so and converts the
  # script into the player's own folder. Any other complaint is a fault.
  bad=$(grep -iE "not found|could not be read|cannot" "$LOGS/run.log" |
        grep -vE "Dialogs\.(txt|Dat) \(Permission denied\)$|cannot be written; dialog data written to" || true)
  if [ -z "$bad" ]; then pass "the run reports no missing or unreadable file"
  else fail "the run reports: $(echo "$bad" | head -n 3 | tr '\n' ' ')"; fi
  dialogs=$R/tmp/velmora-home/.local/share/Velmora/Dialogs/English
  if [ -s "$dialogs/Dialogs.Dat" ] && [ -s "$dialogs/Dialogs.txt" ]; then
    pass "the first start made the dialog data in ~/.local/share/Velmora/Dialogs/"
  else
    fail "no dialog data in ~/.local/share/Velmora/Dialogs/English/ after the first start"
  fi

  shot=$R/tmp/velmora-run/shot.png
  if [ -f "$shot" ] && [ "$(od -An -tx1 -N8 "$shot" | tr -d ' \n')" = 89504e470d0a1a0a ]; then
    read -r -a b <<< "$(od -An -tu1 -j16 -N8 "$shot")"
    w=$(( (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3] ))
    h=$(( (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7] ))
    bytes=$(stat -c %s "$shot")
    cp "$shot" "$LOGS/shot.png"
    # A frame of one flat colour packs into a few KB; a drawn screen into hundreds.
    if [ "$w" -gt 0 ] && [ "$h" -gt 0 ] && [ "$bytes" -gt 20000 ]; then
      pass "the screenshot is a ${w}x${h} picture of $((bytes / 1024)) KB ($LOGS/shot.png)"
    else
      fail "the screenshot is ${w}x${h}, $bytes bytes: an empty frame"
    fi
  else
    fail "no PNG screenshot at /tmp/velmora-run/shot.png"
  fi

  stray=$(find "$R/tmp/velmora-run" -mindepth 1 -maxdepth 1 ! -name shot.png -printf '%f ')
  if [ -z "$stray" ]; then pass "the game wrote nothing into the working folder"
  else fail "the game wrote into the working folder: $stray"; fi
  if [ -d "$R/tmp/velmora-home/.local/share/Velmora/Profiles" ]; then pass "the player data is in ~/.local/share/Velmora/"
  else fail "no player data in ~/.local/share/Velmora/"; fi

  code=0
  as_player "velmora --check-content --game-dir /usr/share/velmora/Game/" > "$LOGS/check-content.log" 2>&1 || code=$?
  summary=$(grep -E "^content check" "$LOGS/check-content.log" | tail -n 1)
  if [ $code -eq 0 ] && echo "$summary" | grep -qE ": 0 errors"; then
    pass "velmora --check-content: ${summary#*: }"
  else
    fail "velmora --check-content exits $code: ${summary:-$(tail -n 3 "$LOGS/check-content.log" | tr '\n' ' ')}"
  fi
  echo "play $(( $(clock) - t ))" >> "$LOGS/times"

  [ $failures -eq 0 ]
  exit $?
fi

# ---- Outside: the package, the clean root and the report ----
cd "$(dirname "$0")/.."
ROOT=$PWD
KEEP=0
DEB=""
for arg in "$@"; do
  case "$arg" in
    --keep) KEEP=1 ;;
    -h|--help) sed -n '2,22p' "$0"; exit 0 ;;
    -*) echo "check-deb: unknown option $arg" >&2; exit 2 ;;
    *) DEB=$arg ;;
  esac
done

if [ -z "$DEB" ]; then
  DEB=$(find "$ROOT/dist" -maxdepth 1 -name 'velmora_*.deb' -printf '%T@ %p\n' 2>/dev/null |
        sort -rn | head -n 1 | cut -d' ' -f2- || true)
  if [ -z "$DEB" ]; then
    echo "check-deb: no package in dist/; making one with scripts/build-deb.sh"
    DEB=$(scripts/build-deb.sh | tail -n 1)
  fi
fi
[ -f "$DEB" ] || { echo "check-deb: no package at $DEB" >&2; exit 2; }
DEB=$(realpath "$DEB")
CACHE=${VELMORA_DEB_CACHE:-$HOME/.cache/velmora-deb}

if [ "$(id -u)" -ne 0 ]; then
  echo "check-deb: debootstrap, chroot and mounts need root; asking sudo"
  again=("$DEB")
  [ $KEEP = 0 ] || again=(--keep "$DEB")
  exec sudo VELMORA_DEB_CACHE="$CACHE" "$0" "${again[@]}"
fi

MIRROR=http://deb.debian.org/debian
SECURITY=http://deb.debian.org/debian-security
# Bumped whenever the making of the clean root below changes, so an old one is remade.
RECIPE="velmora-deb-root 2"
BASE=$CACHE/bookworm
LOGS=$CACHE/last-run
mkdir -p "$CACHE/runs" "$CACHE/apt"
# One run at a time: runs share the root, the package cache and the logs.
exec 9> "$CACHE/lock"
if ! flock -n 9; then
  echo "check-deb: another check is running with $CACHE; waiting for it"
  flock 9
fi
rm -rf "$LOGS" && mkdir -p "$LOGS"
STARTED=$(date +%s)
RUN=""
RESULT=FAIL

# mounts_under DIR: the mount points at or below DIR.
mounts_under() {
  awk -v d="$1" '$5 == d || index($5, d "/") == 1 { print $5 }' /proc/self/mountinfo
}
# remove_tree DIR: deletes a root that may still have something mounted in it
# (a run or a debootstrap that was killed): unmounted first, and never deleted
# while a mount is left, as that would delete through it into the host.
remove_tree() {
  local dir=$1 m
  [ -e "$dir" ] || return 0
  for m in $(mounts_under "$dir" | sort -r); do
    umount "$m" 2>/dev/null || umount -l "$m" || true
  done
  if [ -n "$(mounts_under "$dir")" ]; then
    echo "check-deb: $dir still has mounts; left in place" >&2
    return 1
  fi
  rm -rf --one-file-system "$dir"
}

report() {
  local code=$?
  set +e
  if [ -n "$RUN" ]; then
    if [ $KEEP = 1 ]; then
      echo "check-deb: the run's root is kept at $RUN/root"
    else
      local t0
      t0=$(date +%s)
      remove_tree "$RUN"
      echo "clean $(( $(date +%s) - t0 ))" >> "$LOGS/times"
    fi
  fi
  echo "check-deb: ---- times ----"
  [ -f "$LOGS/times" ] && while read -r phase secs; do printf 'check-deb:   %-6s %4s s\n' "$phase" "$secs"; done < "$LOGS/times"
  printf 'check-deb:   %-6s %4s s\n' total $(( $(date +%s) - STARTED ))
  [ $code -eq 0 ] && [ $RESULT = PASS ] || RESULT=FAIL
  echo "check-deb: $RESULT  $(basename "$DEB") on a clean Debian 12 (logs in $LOGS)"
  [ $RESULT = PASS ] || exit 1
}
trap report EXIT

echo "check-deb: $DEB ($(du -h "$DEB" | cut -f1))"
echo "check-deb: Depends: $(dpkg-deb -f "$DEB" Depends)"

# ---- The package as a file ----
t=$(date +%s)
# What it holds, before anything is installed: the game's files under /usr
# and nothing else, the binary stripped.
pkg_failures=0
pkg_fail() { echo "check-deb:   FAIL  $1"; pkg_failures=$((pkg_failures + 1)); }
[ "$(dpkg-deb -f "$DEB" Package)" = velmora ] || pkg_fail "the package is not called velmora"
[ "$(dpkg-deb -f "$DEB" Section)" = games ] || pkg_fail "the package is not in section games"
[ -n "$(dpkg-deb -f "$DEB" Depends)" ] || pkg_fail "the package declares no dependencies"
dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|' > "$LOGS/contents.txt"
strays=$(grep -vE '^/(usr/|usr/bin/|usr/bin/velmora|usr/share/|usr/share/velmora/(Game/.*)?|usr/share/applications/(velmora\.desktop)?|usr/share/metainfo/(io\.github\.velmora\.velmora\.metainfo\.xml)?|usr/share/icons/(hicolor/([0-9]+x[0-9]+/(apps/(velmora\.png)?)?)?)?)$' \
  "$LOGS/contents.txt" || true)
[ -z "$strays" ] || pkg_fail "files the game does not install: $(echo "$strays" | head -n 5 | tr '\n' ' ')"
generated=$(grep -E '/Game/Data/Dialogs\.Dat$|/Game/Local/[^/]+/[Tt]xt/Dialogs\.txt$' "$LOGS/contents.txt" || true)
[ -z "$generated" ] || pkg_fail "the package carries data the game writes on its first start: $(echo "$generated" | tr '\n' ' ')"
if command -v readelf > /dev/null; then
  x=$(mktemp -d)
  dpkg-deb --fsys-tarfile "$DEB" | tar -x -C "$x" ./usr/bin/velmora
  readelf -S "$x/usr/bin/velmora" | grep -qE '\.symtab|\.debug_' && pkg_fail "the program is not stripped"
  rm -rf "$x"
else
  echo "check-deb: readelf is missing (binutils); not checking that the program is stripped"
fi
echo "file $(( $(date +%s) - t ))" >> "$LOGS/times"
[ $pkg_failures -eq 0 ] || exit 1
echo "check-deb:   ok    the package holds the game's files under /usr and nothing else; the program is stripped"

# ---- The clean root, made once ----
ARCH=$(dpkg-deb -f "$DEB" Architecture)
[ "$ARCH" != all ] || ARCH=$(dpkg --print-architecture)
# A private mount and process namespace for the steps that mount and chroot:
# the mounts are never seen outside, and when the script ends, however it
# ends (setpriv passes its death on to unshare, unshare to the namespace),
# the namespace goes with everything still running in it.
UNSHARE=()
for try in "setpriv --pdeathsig KILL unshare --mount --propagation private --pid --fork --kill-child" \
           "unshare --mount --propagation private"; do
  read -r -a cmd <<< "$try"
  if "${cmd[@]}" true 2> /dev/null; then
    UNSHARE=("${cmd[@]}")
    break
  fi
done
t=$(date +%s)
if [ "$(cat "$BASE/.velmora-root" 2>/dev/null)" != "$RECIPE $ARCH" ]; then
  if ! command -v debootstrap > /dev/null; then
    echo "check-deb: installing debootstrap"
    { apt-get install -y -qq debootstrap || { apt-get update -qq && apt-get install -y -qq debootstrap; }; } > /dev/null
  fi
  echo "check-deb: making a minimal bookworm root in $BASE (once; a few minutes)"
  remove_tree "$BASE.new"
  if ! "${UNSHARE[@]}" debootstrap --variant=minbase --arch="$ARCH" bookworm "$BASE.new" "$MIRROR" \
       > "$LOGS/debootstrap.log" 2>&1; then
    tail -n 20 "$LOGS/debootstrap.log"
    echo "check-deb: debootstrap failed (the whole log is $LOGS/debootstrap.log)"
    exit 1
  fi
  # A fresh install's sources (with its updates and security fixes), no
  # services started by package scripts, no disk syncs by dpkg (the root is
  # thrown away after each run), and one ordinary user.
  printf 'deb %s bookworm main\ndeb %s bookworm-updates main\ndeb %s bookworm-security main\n' \
    "$MIRROR" "$MIRROR" "$SECURITY" > "$BASE.new/etc/apt/sources.list"
  printf '#!/bin/sh\nexit 101\n' > "$BASE.new/usr/sbin/policy-rc.d"
  chmod 755 "$BASE.new/usr/sbin/policy-rc.d"
  echo force-unsafe-io > "$BASE.new/etc/dpkg/dpkg.cfg.d/velmora-check"
  chroot "$BASE.new" useradd --uid 1000 --create-home --shell /bin/bash player
  rm -rf "$BASE.new"/var/cache/apt/archives/*.deb "$BASE.new"/var/lib/apt/lists/*_*
  echo "$RECIPE $ARCH" > "$BASE.new/.velmora-root"
  remove_tree "$BASE"
  mv "$BASE.new" "$BASE"
  echo "root $(( $(date +%s) - t ))" >> "$LOGS/times"
else
  echo "check-deb: using the clean root made before in $BASE"
  echo "root 0" >> "$LOGS/times"
fi

# ---- A throwaway copy for this run ----
for old in "$CACHE"/runs/*; do
  [ -e "$old" ] && remove_tree "$old"
done
t=$(date +%s)
RUN=$(mktemp -d "$CACHE/runs/run.XXXXXX")
cp -a "$BASE" "$RUN/root"
cp -L /etc/resolv.conf "$RUN/root/etc/resolv.conf"
cp "$DEB" "$RUN/root/tmp/"
chmod 644 "$RUN/root/tmp/$(basename "$DEB")"
echo "copy $(( $(date +%s) - t ))" >> "$LOGS/times"

VELMORA_DEB_INSIDE=1 VELMORA_DEB_ROOTFS="$RUN/root" VELMORA_DEB_APT="$CACHE/apt" VELMORA_DEB_LOGS="$LOGS" \
  VELMORA_DEB_PKG="/tmp/$(basename "$DEB")" "${UNSHARE[@]}" "$0"
RESULT=PASS

#!/usr/bin/env bash
# The installed game: cmake --install into a fresh prefix, then the program is
# started from another folder without --game-dir and finds its pack under the
# prefix's share/velmora/Game/ and keeps its player data in the XDG data
# folder; the desktop entry, icons and AppStream metadata are where desktops
# look, and the entry and the metadata validate.
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/lib.bash"
BUILD="$(dirname "$VELMORA")"
cmake --install "$BUILD" --prefix "$TMP/prefix" > "$TMP/install.log" 2>&1 ||
    fail "cmake --install failed ($(tail -3 "$TMP/install.log"))"
for f in bin/velmora share/velmora/Game/Local.txt share/applications/velmora.desktop \
    share/metainfo/io.github.velmora.velmora.metainfo.xml; do
    [ -e "$TMP/prefix/$f" ] || fail "$f was not installed"
done
for size in 16 24 32 48 64 128 256; do
    icon="$TMP/prefix/share/icons/hicolor/${size}x${size}/apps/velmora.png"
    [ -e "$icon" ] || fail "the ${size}x${size} icon was not installed"
    [ "$(png_size "$icon")" = "$size $size" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
done
if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net "$TMP/prefix/share/metainfo/io.github.velmora.velmora.metainfo.xml" \
        > "$TMP/appstream.log" 2>&1 || fail "the AppStream metadata does not validate ($(tail -3 "$TMP/appstream.log"))"
fi
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$TMP/prefix/share/applications/velmora.desktop" || fail "the desktop entry does not validate"
else
    echo "install: desktop-file-validate is missing (scripts/install-deps.sh installs it); entry not validated"
fi

mkdir -p "$TMP/elsewhere"
cd "$TMP/elsewhere"
XDG_DATA_HOME="$TMP/xdg" "$TMP/prefix/bin/velmora" --headless --frames 120 --screenshot "$TMP/shot.png" \
    > "$TMP/run.log" 2>&1 || fail "the installed game failed ($(tail -3 "$TMP/run.log"))"
grep -q "game folder $TMP/prefix/bin/../share/velmora/Game/" "$TMP/run.log" ||
    fail "the installed game did not find its pack ($(head -3 "$TMP/run.log"))"
! grep -iE "not found|could not be read" "$TMP/run.log" || fail "the lines above"
[ "$(png_size "$TMP/shot.png")" = "1366 768" ] || fail "no screenshot from the installed game"
[ -d "$TMP/xdg/Velmora/Profiles" ] || fail "the player data is not in \$XDG_DATA_HOME/Velmora/"
[ -z "$(ls -A "$TMP/elsewhere")" ] || fail "the installed game wrote into the working folder: $(ls -A "$TMP/elsewhere")"
echo "install: the installed game runs from another folder"

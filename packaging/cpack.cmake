# The Debian package of the game: `cpack -G DEB` in a build folder makes
# velmora_<version>_<arch>.deb from exactly what `cmake --install` puts (the
# program, its pack, the desktop entry, the icon and the AppStream metadata),
# laid out under /usr. scripts/build-deb.sh makes it from a Release build and
# scripts/check-deb.sh installs it into a clean Debian 12 and plays it.

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "velmora")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Velmora developers")
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@users.noreply.github.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/velmora/velmora")

# The summary becomes the package's one-line description; the paragraphs
# below are the long text package managers show (CPack indents each line and
# marks the blank ones).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cosy match-three puzzle game that rebuilds a seaside town")
set(CPACK_PACKAGE_DESCRIPTION [=[
Velmora was once the pearl of the seaside. Now the tea kiosk is boarded
up, the quay is full of rubble and the lighthouse has gone dark. Swap
pieces on boards of coins, covers and chains, line up three or more, and
every level you win pays out cash to spend on the town.

Between levels the harbour map opens: buy back the kiosk, the market hall,
the lighthouse and the festival, chapter by chapter, and watch the places
behind the boards come back to life. Friends in town tell the story as
you go, tips show the way, and a relaxed pace without a clock is there
for quiet evenings.

Several players on one computer each keep their own progress and high
scores.]=])

# ---- Debian fields ----
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CPACK_PACKAGE_HOMEPAGE_URL}")
# Depends is worked out by dpkg-shlibdeps from the libraries the program
# links (SDL2, libpng, libjpeg, Vorbis, FreeType, zlib and the C++ runtime).
# No font package is needed: the pack carries both of its fonts in
# Game/gfx/, and the fallback font is built into the program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# ---- Contents ----
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
include(CPack)

// The program's heap allocations, counted for the --bench figures.
//
// allocations.cpp replaces every form of the global operator new and delete
// (plain, array, sized, aligned, nothrow): each new adds 1 to a relaxed
// atomic counter and takes its memory from malloc; each delete gives it back
// with free. Only C++ allocations are seen: what C libraries (SDL, the GL
// driver, libpng) take with malloc directly is not counted.
//
// A replacement operator in a static library is linked only when something
// pulls its object file in. AllocationsSoFar lives in the same file, so the
// bench code that calls it (game/autoplay.cpp) brings the replacements into
// velmora and into every test program that links the built-in player; they
// behave as the standard ones do, counter aside. Tested by running:
// tests/e2e/busy_board.sh checks that the bench prints the figures.
#pragma once

#include <cstdint>

namespace game {

// Calls of operator new (every form, every thread) since the program started.
uint64_t AllocationsSoFar();

} // namespace game

// What a finished sound must be before it goes into the pack. The generator
// runs these on every sound it writes and fails when one does not hold, so a
// recipe that clicks, clips, drifts off zero or breaks its loop is caught when
// it is made, not when someone hears it in the game.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace gs {

enum class Kind {
    Effect,  // short, played once, over everything else
    Loop,    // music that repeats without a seam
    Sting,   // a few seconds of music played once
};

// Problems with a finished (normalised) sound, one line each; empty when fine.
// `ceiling` is the highest peak allowed.
std::vector<std::string> CheckSound(const Buffer& b, Kind kind, double ceiling);

// How far the loop's end is from running smoothly into its start: how badly a
// predictor fitted to the last 20 ms misses the first samples, as a multiple
// of how badly it misses around them (well below 1: the join is as smooth as
// the music on either side).
double SeamRatio(const Buffer& b);

}  // namespace gs

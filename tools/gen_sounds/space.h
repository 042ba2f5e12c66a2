// The room the music plays in, and the master's last filters. Every process
// here can treat its input as a loop: then the state it ends in is carried into
// the start (the input is run round until the start sounds as it does after the
// end), so a reverb tail at the loop's end rings on over its beginning and the
// loop still joins without a seam.
#pragma once

#include "synth.h"

namespace gs {

struct Room {
    double size = 0.7;        // 0..1: how long the tail rings (0.7 about 2 s)
    double damp = 0.5;        // 0..1: how quickly the tail loses its highs
    double width = 1.0;       // 0 mono .. 1 full stereo
    double predelayMs = 15;   // gap between the sound and its first reflections
};

// The wet signal of `send` in the room. A loop comes back as long as it went in;
// anything else comes back `tailSeconds` longer, for the tail to die away.
Buffer Reverb(const Buffer& send, const Room& room, bool loop, double tailSeconds = 0);

// A gentle 12 dB per octave highpass at `hz`: takes out DC and rumble nobody
// hears but every speaker has to move for.
void HighPass(Buffer& b, double hz, bool loop);

// A gentle 12 dB per octave lowpass at `hz`: rounds off the very top.
void LowPass(Buffer& b, double hz, bool loop);

// Holds every sample at or below `ceiling` by turning the level down just
// around the peaks that pass it: the gain glides down over the 3 ms before a
// peak and back up over about 80 ms after, so nothing is clipped and nothing
// clicks. Quiet passages are left untouched.
void Limit(Buffer& b, double ceiling, bool loop);

}  // namespace gs

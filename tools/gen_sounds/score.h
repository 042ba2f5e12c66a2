// A score: notes placed on a grid of sixteenths and mixed as they are placed
// into a dry bus and a room (reverb) bus. The grid is whole frames: a
// sixteenth is a fixed number of frames, so a bar, and a loop of whole bars,
// is sample-exact. A looping score wraps anything that starts before its
// beginning or rings past its end round to the other side; rendered, it
// joins end to start without a seam.
//
// A little "feel" keeps the parts from sounding machine-stamped: each note is
// nudged by up to a few milliseconds and its velocity by a few per cent, from
// the score's own seeded noise (the same on every run).
#pragma once

#include <cstdint>

#include "instruments.h"
#include "space.h"
#include "synth.h"

namespace gs {

class Score {
public:
    // `beatsPerBar` quarter notes to the bar (4 or 3). A loop of `bars` bars, or
    // a one-shot when `loop` is false (it may run past `bars`).
    Score(double bpm, int beatsPerBar, int bars, bool loop, std::uint32_t seed);

    int StepsPerBar() const { return beatsPerBar_ * 4; }
    int Bars() const { return bars_; }
    std::size_t StepFrames() const { return stepFrames_; }
    std::size_t LoopFrames() const { return stepFrames_ * static_cast<std::size_t>(StepsPerBar() * bars_); }
    double StepSeconds() const { return double(stepFrames_) / kRate; }

    // Swing: every second sixteenth (unitSteps 1) or eighth (2) comes late by
    // `amount` of its length (0 straight, 1/3 a triplet feel).
    void SetSwing(double amount, int unitSteps);
    // Timing nudges up to `timingMs` either way; velocities vary by `velocity` (0..1).
    void SetFeel(double timingMs, double velocity);

    // A note at `step` sixteenths from the start, held `steps` sixteenths.
    // `send` is how much of it goes to the room (0..1).
    void Play(Instrument ins, double step, double steps, int midi, double velocity, double pan, double send);
    // The same from an already rendered sound (effects-like touches in a sting).
    void PlaySound(const std::vector<float>& mono, double step, double gain, double pan, double send);

    // The mix as a seamless loop of exactly LoopFrames() frames.
    Buffer RenderLoop(const Room& room, double wet);
    // The mix as a one-shot: everything played plus `tailSeconds` for the room.
    Buffer RenderOnce(const Room& room, double wet, double tailSeconds);

private:
    std::size_t StartFrame(double step, bool nudge);
    int beatsPerBar_, bars_;
    bool loop_;
    std::size_t stepFrames_;
    double swing_ = 0;
    int swingUnit_ = 2;
    double timingMs_ = 0, velocityFeel_ = 0;
    Noise feel_;
    Buffer dry_, send_;
};

}  // namespace gs

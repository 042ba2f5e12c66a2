/*
 * Places notes on a sixteenth grid into a dry bus and a room send, then renders them as a seamless
 * loop or as a one-shot with a reverb tail. Every placement goes through StartFrame, which applies
 * swing, a seeded timing nudge, and then wrapping or clamping. Play and StartFrame draw from the
 * same feel_ noise stream, so the order of Play calls decides each note's nudge and velocity.
 */
#include "score.h"

#include <algorithm>
#include <cmath>

namespace gs {

namespace {

// The master's last touch: no rumble below 30 Hz, and the very top rounded off.
void Master(Buffer& b, bool loop) {
    HighPass(b, 30, loop);
    LowPass(b, 11000, loop);
}

}  // namespace

// At 120 bpm a sixteenth is 44100 × 60 / 120 / 4 = 5512.5 frames, rounded to 5513, so every step
// and bar is a whole number of frames.
Score::Score(double bpm, int beatsPerBar, int bars, bool loop, std::uint32_t seed)
    : beatsPerBar_(beatsPerBar), bars_(bars), loop_(loop),
      stepFrames_(static_cast<std::size_t>(std::lround(kRate * 60.0 / bpm / 4))), feel_(seed) {
    // Both buses start one loop long and grow as notes ring past the end.
    dry_.Resize(LoopFrames());
    send_.Resize(LoopFrames());
}

void Score::SetSwing(double amount, int unitSteps) {
    swing_ = amount;
    swingUnit_ = unitSteps;
}

void Score::SetFeel(double timingMs, double velocity) {
    timingMs_ = timingMs;
    velocityFeel_ = velocity;
}

std::size_t Score::StartFrame(double step, bool nudge) {
    // Swing moves the off-beat grid points only: a note between them stays put.
    const double unit = step / swingUnit_;
    // Only grid points where step / swingUnit_ is an odd whole number move: with unit 2 and amount
    // 1/3, step 2 goes to about 2.67, while steps 3 and 4 stay put.
    if (swing_ > 0 && std::fabs(unit - std::round(unit)) < 1e-9 && static_cast<long>(std::lround(unit)) % 2 != 0)
        step += swing_ * swingUnit_;
    double frames = step * double(stepFrames_);
    if (nudge && timingMs_ > 0)
        frames += feel_.Next() * timingMs_ * kRate / 1000;
    const auto loopFrames = static_cast<double>(LoopFrames());
    // In a loop, a start before 0 wraps round, so -100 frames becomes LoopFrames() - 100; a
    // one-shot clamps it to frame 0.
    if (loop_) {
        frames = std::fmod(frames, loopFrames);
        if (frames < 0)
            frames += loopFrames;
    } else if (frames < 0) {
        frames = 0;
    }
    return static_cast<std::size_t>(std::lround(frames));
}

void Score::Play(Instrument ins, double step, double steps, int midi, double velocity, double pan, double send) {
    const std::size_t start = StartFrame(step, true);
    const double v = std::clamp(velocity * (1 + velocityFeel_ * feel_.Next()), 0.05, 1.0);
    Note n;
    n.midi = midi;
    n.seconds = steps * StepSeconds();
    n.velocity = v;
    // The seed comes from the start frame and pitch, so the same note at the same place renders
    // identically; the low bit keeps it non-zero.
    n.seed = static_cast<std::uint32_t>(start * 2654435761u + static_cast<std::uint32_t>(midi)) | 1u;
    std::vector<float> sound = ins(n);
    dry_.AddAt(sound, start, 1.0, pan);
    if (send > 0)
        send_.AddAt(sound, start, send, pan);
}

void Score::PlaySound(const std::vector<float>& mono, double step, double gain, double pan, double send) {
    const std::size_t start = StartFrame(step, false);
    dry_.AddAt(mono, start, gain, pan);
    if (send > 0)
        send_.AddAt(mono, start, gain * send, pan);
}

Buffer Score::RenderLoop(const Room& room, double wet) {
    // Works on copies, so the buses keep their notes and the score can be rendered again.
    Buffer dry = dry_, send = send_;
    dry.FoldLoop(LoopFrames());
    send.FoldLoop(LoopFrames());
    dry.Mix(Reverb(send, room, true), 0, wet);
    Master(dry, true);
    return dry;
}

Buffer Score::RenderOnce(const Room& room, double wet, double tailSeconds) {
    Buffer dry = dry_;
    dry.Mix(Reverb(send_, room, false, tailSeconds), 0, wet);
    Master(dry, false);
    dry.TrimTail(dry.Peak() * 0.003);  // 50 dB down: the room has gone quiet
    dry.FadeEdges(1.0, 150.0);
    return dry;
}

}  // namespace gs

/*
 * Supplies the synthesiser's building blocks: a seeded noise stream, a state-variable filter,
 * band-limited oscillators, and the stereo Buffer that everything is mixed into and measured with.
 * Buffers grow whenever something is added past their end, so callers never have to size them for
 * tails in advance. The loudness measures take a frame's energy as the mean of its left and right
 * squares.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace gs {

// Shifts and xors the 32-bit state, then maps its low 24 bits onto -1..1: 0 gives -1.0 and
// 0xFFFFFF gives just under 1, so 1.0 itself never comes out.
double Noise::Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return (s_ & 0xFFFFFF) / double(0x800000) - 1.0;
}

double Svf::Step(double in, double cutoffHz) {
    if (cutoffHz != lastCutoff_) {
        // 2 sin(x) for x up to pi/6, by its series (exact to 1e-8 there): a
        // sweeping filter asks for a new coefficient every frame.
        lastCutoff_ = cutoffHz;
        // The clamp keeps x between about 0.00071 (10 Hz) and pi/6 (kRate / 6 = 7350 Hz), the
        // range the series is accurate over.
        const double x = kPi * std::clamp(cutoffHz, 10.0, kRate / 6.0) / kRate, x2 = x * x;
        coeff_ = 2.0 * x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72))));
    }
    const double f = coeff_;
    // High, band and low are updated in this order each frame, so band uses this frame's high and
    // low uses this frame's band; reordering them changes the filter.
    double high = in - low_ - band_ / q_;
    band_ += f * high;
    low_ += f * band_;
    switch (mode_) {
    case Mode::Low:
        return low_;
    case Mode::Band:
        return band_;
    case Mode::High:
        return high;
    }
    return low_;
}

namespace {

// Polynomial correction around a saw's jump (the "polyBLEP"): removes most of
// the aliasing a naive saw folds back into the audible range.
double Blep(double p, double dt) {
    // With dt of zero, as Osc's default gives, the saw is left uncorrected.
    if (dt <= 0)
        return 0;
    // Just after the jump the correction runs from -1 at p = 0 to 0 at p = dt; subtracting it
    // lifts the saw's -1 at p = 0 to 0, the middle of the jump.
    if (p < dt) {
        double x = p / dt;
        return x + x - x * x - 1.0;
    }
    // Just before the jump it mirrors that, approaching 1 as p nears 1 and pulling the saw's
    // near-1 value down towards 0.
    if (p > 1.0 - dt) {
        double x = (p - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0;
}

}  // namespace

double Osc(Wave w, double phase, Noise& noise, double dt) {
    // The phase is wrapped into 0..1, so callers may let it grow without bound or go negative.
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine:
        return std::sin(2 * kPi * p);
    case Wave::Triangle:
        // Triangle: -1 at p = 0, 1 at p = 0.5, and back to -1 at p = 1.
        return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Saw:
        return 2 * p - 1 - Blep(p, dt);
    case Wave::Noise:
        return noise.Next();
    }
    return 0;
}

// Equal temperament from A4: midi 81 gives 880 Hz and 57 gives 220 Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// ---- BUFFER ----

Buffer::Buffer(double seconds) { Resize(static_cast<std::size_t>(std::lround(seconds * kRate))); }

void Buffer::Resize(std::size_t frames) {
    left.resize(frames, 0.f);
    right.resize(frames, 0.f);
}

void Buffer::Add(const std::vector<float>& mono, double start, double gain, double pan) {
    // Negative start times are placed at frame 0; 0.5 s becomes frame 22050.
    AddAt(mono, static_cast<std::size_t>(std::lround(std::max(start, 0.0) * kRate)), gain, pan);
}

void Buffer::AddAt(const std::vector<float>& mono, std::size_t s, double gain, double pan) {
    if (s + mono.size() > Frames())
        Resize(s + mono.size());
    // Constant-power pan.
    double a = (std::clamp(pan, -1.0, 1.0) + 1) * kPi / 4;
    // Pan -1 gives angle 0 (all left), 0 gives pi/4 (0.707 of the gain on each side), and 1 gives
    // pi/2 (all right); gl² + gr² stays equal to gain².
    double gl = gain * std::cos(a), gr = gain * std::sin(a);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        left[s + i] += static_cast<float>(mono[i] * gl);
        right[s + i] += static_cast<float>(mono[i] * gr);
    }
}

void Buffer::AddSweep(const std::vector<float>& mono, double start, double gain, double panFrom, double panTo) {
    auto s = static_cast<std::size_t>(std::lround(std::max(start, 0.0) * kRate));
    if (s + mono.size() > Frames())
        Resize(s + mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // Frame i of n gets i/n of the way, so the last frame stops one step short of panTo.
        double pan = panFrom + (panTo - panFrom) * double(i) / double(std::max<std::size_t>(mono.size(), 1));
        double a = (std::clamp(pan, -1.0, 1.0) + 1) * kPi / 4;
        left[s + i] += static_cast<float>(mono[i] * gain * std::cos(a));
        right[s + i] += static_cast<float>(mono[i] * gain * std::sin(a));
    }
}

void Buffer::Mix(const Buffer& other, std::size_t start, double gain) {
    if (start + other.Frames() > Frames())
        Resize(start + other.Frames());
    for (std::size_t i = 0; i < other.Frames(); ++i) {
        left[start + i] += static_cast<float>(other.left[i] * gain);
        right[start + i] += static_cast<float>(other.right[i] * gain);
    }
}

void Buffer::FoldLoop(std::size_t frames) {
    if (frames == 0)
        return;
    // A buffer shorter than the loop is padded with silence up to it.
    if (Frames() < frames)
        Resize(frames);
    // Any frame past `frames` is added at its index modulo `frames`, so a tail longer than the
    // whole loop wraps round more than once.
    for (std::size_t i = frames; i < Frames(); ++i) {
        left[i % frames] += left[i];
        right[i % frames] += right[i];
    }
    left.resize(frames);
    right.resize(frames);
}

void Buffer::TrimTail(double threshold) {
    std::size_t end = Frames();
    // Walks back from the end while both channels are below the threshold; a buffer that is quiet
    // throughout ends up empty.
    while (end > 0 && std::fabs(left[end - 1]) < threshold && std::fabs(right[end - 1]) < threshold)
        --end;
    left.resize(end);
    right.resize(end);
    FadeEdges(0, 5);
}

void Buffer::FadeEdges(double inMs, double outMs) {
    const std::size_t n = Frames();
    // Each fade is capped at the buffer's length; 150 ms is 6615 frames. A zero-length fade skips
    // its loop, so nothing is divided by zero.
    auto fadeIn = std::min<std::size_t>(n, static_cast<std::size_t>(inMs * kRate / 1000));
    auto fadeOut = std::min<std::size_t>(n, static_cast<std::size_t>(outMs * kRate / 1000));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        // The fade-in gain runs from 0 on the first frame up to (fadeIn - 1) / fadeIn.
        auto k = static_cast<float>(double(i) / fadeIn);
        left[i] *= k;
        right[i] *= k;
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        auto k = static_cast<float>(double(i) / fadeOut);  // 0 on the very last frame
        left[n - 1 - i] *= k;
        right[n - 1 - i] *= k;
    }
}

void Buffer::Gain(double g) {
    for (std::size_t i = 0; i < Frames(); ++i) {
        left[i] = static_cast<float>(left[i] * g);
        right[i] = static_cast<float>(right[i] * g);
    }
}

double Buffer::Rms() const {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < Frames(); ++i) {
        const double e = (double(left[i]) * left[i] + double(right[i]) * right[i]) / 2;
        if (e > 1e-8) {  // tails and gaps do not dilute the level
            sum += e;
            ++n;
        }
    }
    // Returns 0 when no frame is audible.
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

double Buffer::LoudestRms(double seconds) const {
    const std::size_t w = std::max<std::size_t>(1, static_cast<std::size_t>(seconds * kRate));
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < Frames(); ++i) {
        sum += (double(left[i]) * left[i] + double(right[i]) * right[i]) / 2;
        // Keeps a running sum over the last w frames: each new frame is added and the one w frames
        // back is removed.
        if (i >= w)
            sum -= (double(left[i - w]) * left[i - w] + double(right[i - w]) * right[i - w]) / 2;
        best = std::max(best, sum);
    }
    // The max with 0 keeps drift in the running sum from going negative. A buffer shorter than the
    // window is averaged over its own length, so 0.1 s of sound measured with a 0.4 s window is
    // not diluted.
    return std::sqrt(std::max(best, 0.0) / double(std::min(w, std::max<std::size_t>(Frames(), 1))));
}

double Buffer::Peak() const {
    double peak = 0;
    for (std::size_t i = 0; i < Frames(); ++i)
        peak = std::max({peak, double(std::fabs(left[i])), double(std::fabs(right[i]))});
    return peak;
}

}  // namespace gs

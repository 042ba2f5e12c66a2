// Effect recipes. Every effect is short, starts at once and is soft: sines,
// triangles, the music's bells and plucks, and noise that is always filtered
// (nothing above about 7 kHz is asked for). Each one has its own pitch, length
// and colour so that two effects playing together can still be told apart.
// Loudness is evened out afterwards by the catalogue writer (main.cpp).
#include "sounds.h"

#include <algorithm>
#include <cmath>

#include "instruments.h"
#include "space.h"

namespace gs {

namespace {

// A tone that starts at once and dies away exponentially (time constant `tau`),
// optionally gliding (exponentially) from `hz` to `glideTo` over `glideTime`.
void Tone(Buffer& b, double start, Wave w, double hz, double glideTo, double glideTime, double tau, double gain,
          double pan, double cutoff = 0) {
    const double len = 6 * tau + 0.01;
    std::vector<float> out(static_cast<std::size_t>(len * kRate));
    Noise unused(1);
    Svf lp(Svf::Mode::Low, 0.7);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double k = glideTo > 0 ? std::min(1.0, t / glideTime) : 0;
        const double f = glideTo > 0 ? hz * std::pow(glideTo / hz, k) : hz;
        double y = Osc(w, phase, unused, f / kRate);
        if (cutoff > 0)
            y = lp.Step(y, cutoff);
        out[i] = static_cast<float>(y * std::min(1.0, t / 0.0015) * std::exp(-t / tau));
        phase += f / kRate;
    }
    b.Add(out, start, gain, pan);
}

// Filtered noise: a rise over `attack`, then a fall to silence at `length`;
// the filter sweeps from `hzFrom` to `hzTo` and the sound from `panFrom` to `panTo`.
void Puff(Buffer& b, double start, double length, Svf::Mode mode, double hzFrom, double hzTo, double q,
          double attack, double gain, double panFrom, double panTo, std::uint32_t seed) {
    std::vector<float> out(static_cast<std::size_t>(length * kRate));
    Noise noise(seed);
    Svf f(mode, q), soften(Svf::Mode::Low, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double hz = hzFrom * std::pow(hzTo / hzFrom, t / length);
        const double env = t < attack ? t / attack : std::pow(1 - (t - attack) / (length - attack), 2);
        out[i] = static_cast<float>(soften.Step(f.Step(noise.Next(), hz), 6500) * env);
    }
    b.AddSweep(out, start, gain, panFrom, panTo);
}

// One note of a music instrument.
void Play(Buffer& b, Instrument ins, double start, int midi, double seconds, double vel, double pan,
          std::uint32_t seed = 1) {
    Note n;
    n.midi = midi;
    n.seconds = seconds;
    n.velocity = vel;
    n.seed = seed;
    b.Add(ins(n), start, 1.0, pan);
}

// A small metal clink: a few inharmonic partials, gone in a tenth of a second.
void Clink(Buffer& b, double start, double hz, double gain, double pan) {
    const double ratios[3] = {1.0, 2.76, 5.4}, levels[3] = {1.0, 0.4, 0.15}, taus[3] = {0.07, 0.035, 0.015};
    for (int k = 0; k < 3; ++k)
        if (hz * ratios[k] < 7000)
            Tone(b, start, Wave::Sine, hz * ratios[k], 0, 0, taus[k], gain * levels[k], pan);
}

// Every effect ends the same way: no DC or rumble, the very top rounded off
// (noise is white up to the last octave, and that octave only hisses), its
// tail cut where it has fallen 44 dB below the peak (nobody hears it under the
// game; many effects overlap, and long tails would pile up), faded out, and no
// step at the start.
Buffer Done(Buffer b) {
    HighPass(b, 25, false);
    LowPass(b, 7500, false);
    LowPass(b, 9000, false);
    b.TrimTail(b.Peak() * 0.006);
    b.FadeEdges(1.5, 25.0);
    return b;
}

}  // namespace

using namespace inst;

// Button click: a soft wooden "tock".
Buffer Click() {
    Buffer b;
    Play(b, Block, 0, 76, 0.03, 0.8, 0);
    Tone(b, 0, Wave::Sine, 660, 0, 0, 0.012, 0.3, 0);
    return Done(b);
}

// Two pieces trading places: a short swish across the board under a rising
// triangle tone.
Buffer Swap() {
    Buffer b;
    Puff(b, 0, 0.18, Svf::Mode::Band, 600, 1800, 1.2, 0.06, 0.9, -0.4, 0.4, 21);
    Tone(b, 0.01, Wave::Triangle, 330, 495, 0.1, 0.05, 0.22, 0, 2500);
    return Done(b);
}

// A match: a quick rising major triad on marimba with a bell above.
Buffer Match() {
    Buffer b;
    const int notes[3] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        Play(b, Marimba, i * 0.045, notes[i], 0.15, 0.7, (i - 1) * 0.25);
        Play(b, Celesta, i * 0.045, notes[i] + 12, 0.1, 0.18, (i - 1) * 0.25);
    }
    return Done(b);
}

// A coin reaching the counter: two bright bell notes a fourth apart.
Buffer Coin() {
    Buffer b;
    Play(b, Celesta, 0, 83, 0.06, 0.55, -0.1);
    Play(b, Celesta, 0.07, 88, 0.2, 0.6, 0.1);
    Play(b, Glock, 0.07, 88, 0.15, 0.2, 0.1);
    return Done(b);
}

// Chain links falling apart: three small metal clinks and a rattle.
Buffer ChainBreak() {
    Buffer b;
    Clink(b, 0.0, 1250, 0.5, -0.3);
    Clink(b, 0.06, 1580, 0.4, 0.3);
    Clink(b, 0.13, 1100, 0.35, 0.0);
    Puff(b, 0.0, 0.12, Svf::Mode::Band, 3200, 2200, 1.5, 0.003, 0.25, 0.2, -0.2, 51);
    return Done(b);
}

// A chest opening: a hollow wooden thunk, then the treasure's glitter rising.
Buffer ChestOpen() {
    Buffer b;
    Tone(b, 0, Wave::Sine, 150, 95, 0.08, 0.07, 0.8, 0);
    Puff(b, 0, 0.08, Svf::Mode::Low, 1500, 400, 0.7, 0.003, 0.35, 0, 0, 52);
    const int notes[4] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        Play(b, Celesta, 0.1 + i * 0.06, notes[i], 0.3, 0.4, -0.3 + 0.2 * i);
    Puff(b, 0.1, 0.4, Svf::Mode::Band, 2500, 5000, 1.0, 0.15, 0.06, 0.3, 0.3, 53);
    return Done(b);
}

// A piece landing: a soft felt thud; variants differ in pitch and grain.
Buffer Land(int variant) {
    Buffer b;
    const double hz = 195 * std::pow(1.17, variant);  // not quite a minor third apart
    Tone(b, 0, Wave::Sine, hz, hz * 0.6, 0.05, 0.035, 0.9, 0);
    Puff(b, 0, 0.03, Svf::Mode::Low, 1100 + 200 * variant, 500, 0.7, 0.002, 0.3, 0, 0, 60 + variant);
    return Done(b);
}

// A piece cleared: a round bubble pop, rising; variants differ in pitch.
Buffer Pop(int variant) {
    Buffer b;
    const double hz = 470 + 80 * variant;
    Tone(b, 0, Wave::Sine, hz, hz * 2.1, 0.035, 0.03, 0.9, 0);
    Puff(b, 0, 0.012, Svf::Mode::Band, 3000, 2000, 1.0, 0.001, 0.12, 0, 0, 70 + variant);
    return Done(b);
}

// A power piece made: a rising five-note bell arpeggio on a swelling whoosh.
Buffer PowerCreated() {
    Buffer b;
    const int notes[5] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
        Play(b, Celesta, i * 0.05, notes[i], 0.25, 0.45, (i - 2) * 0.2);
    Puff(b, 0, 0.35, Svf::Mode::Band, 700, 3500, 1.2, 0.2, 0.35, -0.3, 0.3, 81);
    return Done(b);
}

// A bomb: a deep soft "pomf" — a falling sine under a puff of dark noise.
Buffer Explosion() {
    Buffer b;
    Tone(b, 0, Wave::Sine, 95, 38, 0.3, 0.16, 1.0, 0);
    Puff(b, 0, 0.55, Svf::Mode::Low, 2200, 180, 0.7, 0.008, 0.9, -0.2, 0.1, 91);
    Puff(b, 0.015, 0.45, Svf::Mode::Low, 1600, 150, 0.7, 0.01, 0.7, 0.2, -0.1, 92);
    return Done(b);
}

// Row lightning: a bright zip running across the row, with a flicker.
Buffer Lightning() {
    Buffer b;
    Puff(b, 0, 0.35, Svf::Mode::Band, 4000, 1200, 2.0, 0.01, 0.7, -0.8, 0.8, 93);
    std::vector<float> zip(static_cast<std::size_t>(0.32 * kRate));
    double phase = 0;
    Noise unused(1);
    for (std::size_t i = 0; i < zip.size(); ++i) {
        const double t = double(i) / kRate;
        const double f = 1700 * std::pow(400.0 / 1700.0, t / 0.32);
        const double flicker = 0.75 + 0.25 * std::sin(2 * kPi * 38 * t);
        zip[i] = static_cast<float>(Osc(Wave::Triangle, phase, unused) * flicker * std::min(1.0, t / 0.004) *
                                    std::pow(1 - t / 0.32, 1.5));
        phase += f / kRate;
    }
    b.AddSweep(zip, 0, 0.35, -0.8, 0.8);
    Play(b, Glock, 0.26, 86, 0.1, 0.2, 0.6);
    return Done(b);
}

// Cross blast: two sweeps crossing — one climbing left to right, one
// falling right to left — and a bell where they meet.
Buffer Cross() {
    Buffer b;
    for (int dir = 0; dir < 2; ++dir) {
        std::vector<float> sweep(static_cast<std::size_t>(0.28 * kRate));
        double phase = 0;
        Noise unused(1);
        Svf lp(Svf::Mode::Low, 0.7);
        for (std::size_t i = 0; i < sweep.size(); ++i) {
            const double t = double(i) / kRate, k = t / 0.28;
            const double f = dir ? 1300 * std::pow(320.0 / 1300.0, k) : 320 * std::pow(1300.0 / 320.0, k);
            sweep[i] = static_cast<float>(lp.Step(Osc(Wave::Triangle, phase, unused), 3000) *
                                          std::min(1.0, t / 0.01) * std::pow(1 - k, 1.2));
            phase += f / kRate;
        }
        b.AddSweep(sweep, 0, 0.4, dir ? 0.7 : -0.7, dir ? -0.7 : 0.7);
    }
    Puff(b, 0, 0.3, Svf::Mode::Band, 900, 2400, 1.2, 0.05, 0.3, 0, 0, 111);
    Play(b, Glock, 0.14, 84, 0.2, 0.35, 0);
    return Done(b);
}

// Hammer: a wooden bonk with a short, low metal ring.
Buffer Hammer() {
    Buffer b;
    Tone(b, 0, Wave::Sine, 190, 120, 0.06, 0.06, 0.9, 0);
    Play(b, Marimba, 0, 55, 0.1, 0.6, 0);
    Puff(b, 0, 0.03, Svf::Mode::Low, 2500, 900, 0.7, 0.001, 0.4, 0, 0, 101);
    Clink(b, 0.005, 620, 0.22, 0.15);
    return Done(b);
}

// Magic tools (the book, the crystal's reshuffle): a glissando of glass bells
// over a swelling chord.
Buffer Magic() {
    Buffer b;
    const int notes[8] = {72, 74, 76, 79, 81, 84, 86, 88};  // pentatonic, upwards
    for (int i = 0; i < 8; ++i)
        Play(b, Celesta, i * 0.035, notes[i], 0.2, 0.35, std::sin(i * 0.9) * 0.5);
    for (int m : {60, 64, 67, 71})
        Play(b, GlassPad, 0, m, 0.35, 0.2, 0);
    Puff(b, 0, 0.6, Svf::Mode::Band, 2000, 4500, 1.0, 0.25, 0.15, -0.4, 0.4, 112);
    return Done(b);
}

// A power-up charged full: two quick notes up and a bright chord that rings.
Buffer Charged() {
    Buffer b;
    Play(b, Glock, 0, 79, 0.08, 0.45, -0.2);
    Play(b, Glock, 0.08, 84, 0.3, 0.5, 0.2);
    for (int m : {72, 76, 79, 84})
        Play(b, Kalimba, 0.08, m, 0.4, 0.45, (m - 78) / 12.0);
    Play(b, Shimmer, 0.08, 0, 0.1, 0.12, 0);
    return Done(b);
}

// A spare sparkle: a few high bell glints, quiet and scattered.
Buffer Sparkle() {
    Buffer b;
    Noise r(121);
    const int notes[5] = {91, 96, 93, 98, 95};
    for (int i = 0; i < 5; ++i)
        Play(b, Celesta, i * 0.05 + 0.01 * r.Next(), notes[i], 0.08, 0.3, r.Next() * 0.7);
    return Done(b);
}

// The shield launching its bombs: three quick rising whooshes, left, middle
// and right, off a soft push.
Buffer ShieldLaunch() {
    Buffer b;
    Tone(b, 0, Wave::Sine, 120, 70, 0.06, 0.05, 0.6, 0);
    for (int i = 0; i < 3; ++i)
        Puff(b, i * 0.07, 0.22, Svf::Mode::Band, 450, 2400, 1.5, 0.12, 0.6, -0.6 + 0.6 * i, -0.4 + 0.6 * i,
             131 + static_cast<std::uint32_t>(i));
    return Done(b);
}

// A cell flying in at the start of a level: a short falling whoosh into a
// soft thump.
Buffer CellLands() {
    Buffer b;
    Puff(b, 0, 0.12, Svf::Mode::Band, 2500, 700, 1.0, 0.08, 0.5, 0, 0, 141);
    Tone(b, 0.1, Wave::Sine, 150, 85, 0.05, 0.05, 0.8, 0);
    return Done(b);
}

// "Go!": a bright two-note call, the reed with a chord and a bell on top.
Buffer GoCall() {
    Buffer b;
    Play(b, Reed, 0, 67, 0.1, 0.6, -0.1);
    Play(b, Reed, 0.13, 72, 0.3, 0.7, -0.1);
    for (int m : {60, 64, 67})
        Play(b, EPiano, 0.13, m, 0.3, 0.35, 0.1);
    Play(b, Glock, 0.13, 84, 0.25, 0.35, 0.3);
    Play(b, Glock, 0, 79, 0.1, 0.25, 0.3);
    return Done(b);
}

// Spare interface blips: a short soft triangle glide up (variant 1) or down (0).
Buffer Blip(int variant) {
    Buffer b;
    const double lo = 660, hi = 990;
    Tone(b, 0, Wave::Triangle, variant ? lo : hi, variant ? hi : lo, 0.05, 0.03, 0.8, 0, 3000);
    return Done(b);
}

// A spare tick: a high, dry wood tick.
Buffer Tick() {
    Buffer b;
    Play(b, Block, 0, 91, 0.02, 0.7, 0);
    return Done(b);
}

// A cell layer crumbling: a dry spill of small stone grains, each a tiny
// pitched click in a little grit, over a light knock.
Buffer Crumble() {
    Buffer b;
    Noise r(151);
    for (int i = 0; i < 14; ++i) {
        const double at = i * 0.02 + 0.008 * r.Next();
        const double fade = 1 - i / 18.0;
        Puff(b, at, 0.025, Svf::Mode::Band, 2600 + 900 * r.Next(), 1800, 2.0, 0.001, 0.35 * fade, r.Next() * 0.5,
             r.Next() * 0.5, 152 + static_cast<std::uint32_t>(i));
        Play(b, Block, at, 86 + static_cast<int>(6 * r.Unit()), 0.01, 0.25 * fade, r.Next() * 0.5);
    }
    Tone(b, 0, Wave::Sine, 240, 160, 0.04, 0.03, 0.35, 0);
    return Done(b);
}

// Buying on the city map: a coin dropped in, then a happy chord.
Buffer Purchase() {
    Buffer b;
    Play(b, Celesta, 0, 88, 0.05, 0.4, 0.1);
    Play(b, Celesta, 0.06, 91, 0.05, 0.4, 0.1);
    for (int m : {60, 64, 67, 72})
        Play(b, Kalimba, 0.14, m, 0.5, 0.45, (m - 66) / 12.0);
    Play(b, Marimba, 0.14, 48, 0.3, 0.5, 0);
    Play(b, Glock, 0.14, 84, 0.3, 0.25, 0.3);
    return Done(b);
}

// Level won (the effect under the win screen): a quick arpeggio up into a
// ringing chord.
Buffer WinFlourish() {
    Buffer b;
    const int run[4] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i)
        Play(b, Marimba, i * 0.07, run[i], 0.2, 0.65, (i - 1.5) * 0.2);
    for (int m : {64, 67, 72, 76})
        Play(b, EPiano, 0.28, m, 0.6, 0.35, (m - 70) / 12.0);
    Play(b, Glock, 0.28, 84, 0.4, 0.3, 0.3);
    Play(b, Shimmer, 0.28, 0, 0.2, 0.1, 0);
    return Done(b);
}

// Time up / level lost: a clock's soft ding, then two flute notes stepping
// gently down.
Buffer TimeUp() {
    Buffer b;
    Play(b, Celesta, 0, 76, 0.3, 0.4, 0.2);
    Play(b, Flute, 0.2, 67, 0.25, 0.5, -0.1, 33);
    Play(b, Flute, 0.5, 64, 0.55, 0.5, -0.1, 34);
    Play(b, EPiano, 0.5, 48, 0.6, 0.3, 0);
    return Done(b);
}

}  // namespace gs

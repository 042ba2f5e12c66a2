// The instruments. Each is a few lines of synthesis chosen for warmth: sines
// and FM for the struck tones, plucked strings from a delay line (the
// Karplus-Strong way), band-limited saws behind lowpass filters for the
// sustained ones, and filtered noise for the drums. Attacks are never shorter
// than a millisecond and every note ends at silence.
#include "instruments.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

namespace gs::inst {

namespace {

std::size_t FramesOf(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate) + 1; }

// Level after a note is let go: 1 while held, then an exponential fall that
// reaches silence at the end of the rendered length.
double Release(double t, double held, double tau) { return t <= held ? 1.0 : std::exp(-(t - held) / tau); }

// A linear rise over `attack` seconds.
double Rise(double t, double attack) { return t >= attack ? 1.0 : t / attack; }

// Fades the last few milliseconds so a truncated tail never ends on a step.
std::vector<float> Finish(std::vector<float> out) {
    const std::size_t fade = std::min<std::size_t>(out.size(), kRate / 200);
    for (std::size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(double(i) / fade);
    return out;
}

// Decay time of a struck tone: lower notes ring longer.
double RingTime(double hz, double atMiddleC, double lo, double hi) {
    return std::clamp(atMiddleC * std::pow(261.63 / hz, 0.5), lo, hi);
}

// Inharmonic or harmonic partials, each with its own level and decay.
struct Partial {
    double ratio, level, decay;  // decay: time constant as a share of the fundamental's
};

std::vector<float> Bars(const Note& n, std::initializer_list<Partial> partials, double tau, double attack,
                        double releaseTau, double maxSeconds) {
    const double f = NoteHz(n.midi), v = n.velocity;
    const double len = std::min(maxSeconds, n.seconds + 6 * releaseTau);
    std::vector<float> out(FramesOf(len));
    // Each partial is a rotating phasor that shrinks a little every frame:
    // a decaying sine without a sine or an exponential per frame.
    struct Ring {
        double c = 1, s = 0, cr, sr, shrink, level;
    };
    std::vector<Ring> rings;
    for (const Partial& p : partials) {
        if (f * p.ratio > 9000)
            continue;  // gentle highs: nothing up in the hiss
        const double w = 2 * kPi * f * p.ratio / kRate;
        const double lvl = p.ratio == 1.0 ? p.level : p.level * (0.5 + 0.5 * v);
        rings.push_back({1, 0, std::cos(w), std::sin(w), std::exp(-1.0 / (kRate * tau * p.decay)), lvl});
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double y = 0;
        for (Ring& r : rings) {
            y += r.level * r.s;
            const double c = r.c * r.cr - r.s * r.sr, sn = r.s * r.cr + r.c * r.sr;
            r.c = c * r.shrink;
            r.s = sn * r.shrink;
        }
        out[i] = static_cast<float>(v * y * Rise(t, attack) * Release(t, n.seconds, releaseTau));
    }
    return Finish(std::move(out));
}

// A plucked string: a noise burst circulating in a delay line one period long,
// softened on every round. `bright` 0..1 shapes the burst, `t60` is how long
// the string rings to -60 dB.
std::vector<float> String(const Note& n, double bright, double t60, double releaseTau, double maxSeconds) {
    const double f = NoteHz(n.midi);
    const double period = kRate / f;
    // The two-point average in the loop delays by half a sample; a first-order
    // allpass supplies the fraction so the string is in tune.
    auto whole = static_cast<std::size_t>(std::floor(period - 0.5));
    double frac = period - 0.5 - double(whole);
    if (frac < 0.1) {
        whole -= 1;
        frac += 1;
    }
    const double c = (1 - frac) / (1 + frac);
    const double loss = std::pow(0.001, 1.0 / (t60 * f));
    std::vector<double> line(whole);
    Noise noise(n.seed);
    const double smooth = 0.15 + 0.8 * (1 - bright * (0.6 + 0.4 * n.velocity));
    double lp = 0, mean = 0;
    for (double& x : line) {
        lp = lp * smooth + noise.Next() * (1 - smooth);
        x = lp;
        mean += lp;
    }
    mean /= double(line.size());
    double peak = 1e-9;
    for (double& x : line) {
        x -= mean;
        peak = std::max(peak, std::fabs(x));
    }
    for (double& x : line)
        x /= peak;
    const double len = std::min(maxSeconds, n.seconds + 6 * releaseTau);
    std::vector<float> out(FramesOf(len));
    std::size_t pos = 0;
    double prev = 0, apIn = 0, apOut = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double x = line[pos];
        const double avg = 0.5 * (x + prev) * loss;
        prev = x;
        const double y = c * avg + apIn - c * apOut;
        apIn = avg;
        apOut = y;
        line[pos] = y;
        pos = (pos + 1) % line.size();
        out[i] = static_cast<float>(n.velocity * x * Rise(t, 0.001) * Release(t, n.seconds, releaseTau));
    }
    return Finish(std::move(out));
}

// Band-limited saws, detuned against each other, through a two-stage lowpass.
std::vector<float> Saws(const Note& n, std::initializer_list<double> cents, double cutoff, double attack,
                        double releaseTau, double vibratoDepth, double vibratoDelay) {
    const double f = NoteHz(n.midi);
    const double len = n.seconds + 6 * releaseTau;
    std::vector<float> out(FramesOf(len));
    std::vector<double> phases(cents.size(), 0.0), ratios;
    Noise unused(n.seed);
    for (double c : cents)
        ratios.push_back(std::pow(2.0, c / 1200.0));
    // Start each saw at its own phase so chords do not begin with one spike.
    for (std::size_t k = 0; k < phases.size(); ++k)
        phases[k] = unused.Unit();
    Svf a(Svf::Mode::Low, 0.6), b(Svf::Mode::Low, 0.6);
    const double scale = 1.0 / double(cents.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double vib = 1 + vibratoDepth * std::sin(2 * kPi * 5.2 * t) * std::clamp((t - vibratoDelay) / 0.4, 0.0, 1.0);
        double y = 0;
        for (std::size_t k = 0; k < phases.size(); ++k) {
            const double dt = f * ratios[k] * vib / kRate;
            y += Osc(Wave::Saw, phases[k], unused, dt);
            phases[k] += dt;
        }
        y = b.Step(a.Step(y * scale, cutoff), cutoff);
        const double rise = t < attack ? std::sin(0.5 * kPi * t / attack) : 1.0;
        out[i] = static_cast<float>(n.velocity * y * rise * Release(t, n.seconds, releaseTau));
    }
    return Finish(std::move(out));
}

// Noise through a filter, with a rise and an exponential fall.
std::vector<float> Hiss(const Note& n, Svf::Mode mode, double hz, double q, double attack, double tau,
                        double seconds) {
    std::vector<float> out(FramesOf(seconds));
    Noise noise(n.seed);
    Svf filter(mode, q);
    Svf soften(Svf::Mode::Low, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double y = soften.Step(filter.Step(noise.Next(), hz), 7000);
        out[i] = static_cast<float>(n.velocity * y * Rise(t, attack) * std::exp(-t / tau));
    }
    return Finish(std::move(out));
}

// Every instrument is brought to about the same loudness at the same
// velocity (-4 to -8 dB RMS over a note's first tenth of a second at
// velocity 1), so a part's velocity alone sets its place in the mix.
std::vector<float> Scaled(std::vector<float> v, double gain) {
    for (float& x : v)
        x = static_cast<float>(x * gain);
    return v;
}

// A pitched drum: a sine falling from `hz` towards `hz * drop`.
std::vector<float> Drum(const Note& n, double hz, double drop, double bendTau, double tau, double seconds) {
    std::vector<float> out(FramesOf(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double fNow = hz * (drop + (1 - drop) * std::exp(-t / bendTau));
        out[i] = static_cast<float>(n.velocity * std::sin(2 * kPi * phase) * Rise(t, 0.0015) * std::exp(-t / tau));
        phase += fNow / kRate;
    }
    return Finish(std::move(out));
}

}  // namespace

// ---- struck and plucked ----

std::vector<float> EPiano(const Note& n) {
    const double f = NoteHz(n.midi), v = n.velocity;
    const double tau = RingTime(f, 1.6, 0.4, 3.0);
    const double len = n.seconds + 0.5;
    std::vector<float> out(FramesOf(len));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double index = (0.5 + 1.1 * v) * std::exp(-t * 3.0) + 0.15;
        const double carrier = 2 * kPi * f * t;
        double y = std::sin(carrier + index * std::sin(carrier));
        if (f * 7 < 9000)
            y += 0.05 * v * std::sin(7 * carrier) * std::exp(-t * 30);
        out[i] = static_cast<float>(0.8 * v * y * std::exp(-t / tau) * Rise(t, 0.002) * Release(t, n.seconds, 0.08));
    }
    return Finish(std::move(out));
}

std::vector<float> Marimba(const Note& n) {
    const double tau = RingTime(NoteHz(n.midi), 0.45, 0.12, 0.9);
    std::vector<float> out = Bars(n, {{1.0, 1.0, 1.0}, {3.93, 0.22, 0.22}, {9.2, 0.05, 0.08}}, tau, 0.0012, 0.3,
                                  6 * tau);
    // The felt mallet's soft knock.
    Noise noise(n.seed);
    Svf lp(Svf::Mode::Low, 0.7);
    for (std::size_t i = 0; i < std::min<std::size_t>(out.size(), kRate / 100); ++i) {
        const double t = double(i) / kRate;
        out[i] += static_cast<float>(0.12 * n.velocity * lp.Step(noise.Next(), 2500) * std::exp(-t / 0.002));
    }
    return out;
}

std::vector<float> Kalimba(const Note& n) {
    const double f = NoteHz(n.midi), v = n.velocity;
    const double tau = RingTime(f, 0.9, 0.25, 1.5);
    const double len = std::min(5 * tau, n.seconds + 0.6);
    std::vector<float> out(FramesOf(len));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double carrier = 2 * kPi * f * t;
        double y = std::sin(carrier + 1.4 * v * std::exp(-t * 30) * std::sin(carrier));
        if (f * 5.9 < 9000)
            y += 0.07 * std::sin(5.9 * carrier) * std::exp(-t * 45);
        out[i] = static_cast<float>(v * y * std::exp(-t / tau) * Rise(t, 0.0015) * Release(t, n.seconds, 0.1));
    }
    return Finish(std::move(out));
}

std::vector<float> Glock(const Note& n) {
    const double tau = RingTime(NoteHz(n.midi), 2.4, 0.4, 2.0);
    return Bars(n, {{1.0, 1.0, 1.0}, {2.76, 0.12, 0.25}, {5.4, 0.04, 0.1}}, tau, 0.0015, 0.25, 5 * tau);
}

std::vector<float> Celesta(const Note& n) {
    const double tau = RingTime(NoteHz(n.midi), 2.0, 0.5, 2.2);
    return Scaled(Bars(n, {{1.0, 1.0, 1.0}, {2.0, 0.22, 0.45}, {3.0, 0.07, 0.2}, {1.0013, 0.3, 0.8}}, tau, 0.002,
                       0.3, 5 * tau),
                  0.7);
}

std::vector<float> Harp(const Note& n) { return Scaled(String(n, 0.45, 2.5, 0.4, 4.0), 1.8); }

std::vector<float> Uke(const Note& n) { return Scaled(String(n, 0.6, 1.0, 0.08, 1.5), 2.0); }

std::vector<float> Pizz(const Note& n) { return Scaled(String(n, 0.35, 0.45, 0.05, 0.8), 2.2); }

// ---- blown and bowed ----

std::vector<float> Flute(const Note& n) {
    const double f = NoteHz(n.midi), v = n.velocity;
    const double len = n.seconds + 0.5;
    std::vector<float> out(FramesOf(len));
    Noise noise(n.seed);
    Svf breath(Svf::Mode::Band, 2.0);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double vib = 1 + 0.0045 * std::sin(2 * kPi * 5.0 * t) * std::clamp((t - 0.25) / 0.35, 0.0, 1.0);
        const double p = 2 * kPi * phase;
        double y = std::sin(p) + 0.2 * std::sin(2 * p) + 0.05 * std::sin(3 * p);
        y += 0.25 * breath.Step(noise.Next(), std::min(2 * f, 6000.0)) * (0.3 + 0.7 * std::exp(-t / 0.05));
        const double swell = 0.85 + 0.15 * std::exp(-t / 0.4);  // a slight bloom at the start
        const double rise = t < 0.05 ? std::sin(0.5 * kPi * t / 0.05) : 1.0;
        out[i] = static_cast<float>(0.8 * v * y * swell * rise * Release(t, n.seconds, 0.07));
        phase += f * vib / kRate;
    }
    return Finish(std::move(out));
}

std::vector<float> Reed(const Note& n) {
    const double f = NoteHz(n.midi);
    std::vector<float> out = Saws(n, {-7, 7}, std::min(3.0 * f, 2400.0), 0.035, 0.06, 0, 0);
    for (std::size_t i = 0; i < out.size(); ++i)  // the bellows breathe a little
        out[i] *= static_cast<float>(1.6 * (0.95 + 0.05 * std::sin(2 * kPi * 3.1 * double(i) / kRate)));
    return out;
}

std::vector<float> Pad(const Note& n) { return Scaled(Saws(n, {-9, 0, 8}, 1100, 0.45, 0.35, 0, 0), 1.6); }

std::vector<float> GlassPad(const Note& n) {
    const double f = NoteHz(n.midi), v = n.velocity;
    const double len = n.seconds + 2.0;
    std::vector<float> out(FramesOf(len));
    const double r = std::pow(2.0, 6 / 1200.0);
    Noise unused(1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double y = 0.4 * Osc(Wave::Triangle, f * t, unused) + 0.4 * Osc(Wave::Triangle, f * r * t + 0.3, unused);
        y += 0.2 * std::sin(2 * kPi * 2 * f * t) * (0.6 + 0.4 * std::sin(2 * kPi * 0.3 * t));
        const double rise = t < 0.6 ? std::sin(0.5 * kPi * t / 0.6) : 1.0;
        out[i] = static_cast<float>(v * y * rise * Release(t, n.seconds, 0.35));
    }
    return Finish(std::move(out));
}

std::vector<float> Strings(const Note& n) {
    const double f = NoteHz(n.midi);
    return Scaled(Saws(n, {-11, -4, 5, 12}, std::min(5.0 * f, 2200.0), 0.3, 0.3, 0.003, 0.3), 1.6);
}

// ---- bass ----

std::vector<float> Bass(const Note& n) {
    const double f = NoteHz(n.midi), v = n.velocity;
    const double len = n.seconds + 0.35;
    std::vector<float> out(FramesOf(len));
    Svf lp(Svf::Mode::Low, 0.7);
    Noise unused(1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double p = f * t;
        double y = std::sin(2 * kPi * p) + 0.3 * Osc(Wave::Triangle, p, unused) + 0.15 * std::sin(4 * kPi * p);
        y = lp.Step(y, 300 + 900 * v * std::exp(-t / 0.08));
        const double body = 0.6 + 0.4 * std::exp(-t / 0.25);
        out[i] = static_cast<float>(v * y * body * Rise(t, 0.004) * Release(t, n.seconds, 0.05));
    }
    return Finish(std::move(out));
}

std::vector<float> Upright(const Note& n) {
    std::vector<float> s = String(n, 0.15, 1.2, 0.06, 2.0);
    Svf lp(Svf::Mode::Low, 0.7);
    for (float& x : s)
        x = static_cast<float>(3.5 * lp.Step(x, 700));
    return Finish(std::move(s));
}

// ---- drums ----

std::vector<float> Kick(const Note& n) {
    std::vector<float> out = Drum(n, 120, 0.42, 0.03, 0.11, 0.4);
    Noise noise(n.seed);
    Svf lp(Svf::Mode::Low, 0.7);
    for (std::size_t i = 0; i < kRate / 200; ++i)  // the beater's soft contact
        out[i] += static_cast<float>(0.15 * n.velocity * lp.Step(noise.Next(), 1500) * std::exp(-double(i) / kRate / 0.002));
    return out;
}

std::vector<float> Brush(const Note& n) { return Scaled(Hiss(n, Svf::Mode::Band, 3200, 0.6, 0.006, 0.07, 0.35), 3.0); }

std::vector<float> Snare(const Note& n) {
    std::vector<float> body = Drum(n, 210, 0.8, 0.02, 0.05, 0.25);
    std::vector<float> wires = Hiss(n, Svf::Mode::High, 1800, 0.7, 0.001, 0.06, 0.25);
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = 0.75f * body[i] + 0.9f * wires[i];
    return body;
}

std::vector<float> Block(const Note& n) {
    return Scaled(Bars(n, {{1.0, 1.0, 1.0}, {2.31, 0.35, 0.5}}, 0.022, 0.001, 0.02, 0.15), 1.6);
}

std::vector<float> Shaker(const Note& n) { return Hiss(n, Svf::Mode::High, 4500, 0.7, 0.012, 0.03, 0.15); }

std::vector<float> Hat(const Note& n) { return Scaled(Hiss(n, Svf::Mode::High, 6500, 0.8, 0.001, 0.018, 0.1), 0.6); }

std::vector<float> Bongo(const Note& n) {
    std::vector<float> out = Drum(n, NoteHz(n.midi), 0.9, 0.02, 0.07, 0.35);
    std::vector<float> slap = Hiss(n, Svf::Mode::Band, 1800, 1.0, 0.001, 0.006, 0.05);
    for (std::size_t i = 0; i < slap.size() && i < out.size(); ++i)
        out[i] += 0.3f * slap[i];
    return out;
}

std::vector<float> Tom(const Note& n) { return Drum(n, NoteHz(n.midi), 0.75, 0.05, 0.16, 0.7); }

std::vector<float> Shimmer(const Note& n) {
    const double len = n.seconds + 1.5;
    std::vector<float> out(FramesOf(len));
    Noise noise(n.seed);
    Svf hp(Svf::Mode::High, 0.7), lp(Svf::Mode::Low, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double y = lp.Step(hp.Step(noise.Next(), 5000), 7000);
        const double env = t < 0.01 ? t / 0.01 : std::exp(-(t - 0.01) / (0.25 + 0.3 * n.seconds));
        out[i] = static_cast<float>(0.3 * n.velocity * y * env);
    }
    return Finish(std::move(out));
}

}  // namespace gs::inst

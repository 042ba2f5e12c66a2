// A small synthesiser for the pack's sounds: oscillators, filtered noise and
// stereo buffers with panning, loop folding and loudness measures. Everything
// is deterministic (own noise stream, no clocks), so the same code gives the
// same samples on every run.
//
// Units: seconds and hertz unless a name says frames (samples per channel at
// kRate); levels are linear, 1.0 being full scale.
#pragma once

#include <cstdint>
#include <vector>

namespace gs {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// No square wave on purpose: its hard edges are the harshest thing a
// synthesiser makes, and the pack's sound is soft. Saw is band-limited.
enum class Wave { Sine, Triangle, Saw, Noise };

// Deterministic white noise.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 1) : s_(seed ? seed : 1) {}
    double Next();                              // -1..1
    double Unit() { return (Next() + 1) / 2; }  // 0..1
private:
    std::uint32_t s_;
};

// State-variable filter (lowpass / bandpass / highpass outputs), stable for
// sweeps. Cutoffs above kRate / 6 are held there.
class Svf {
public:
    enum class Mode { Low, Band, High };
    explicit Svf(Mode m, double q = 0.7) : mode_(m), q_(q) {}
    double Step(double in, double cutoffHz);
private:
    Mode mode_;
    double q_;
    double low_ = 0, band_ = 0;
    double lastCutoff_ = -1, coeff_ = 0;  // the coefficient of the last cutoff asked for
};

// One oscillator sample. `phase` in cycles; `dt` is the phase step per sample
// (frequency / kRate), used to smooth the saw's jump.
double Osc(Wave w, double phase, Noise& noise, double dt = 0);
double NoteHz(int midi);  // MIDI note number to frequency (69 = A4 = 440 Hz)

// A stereo buffer of float samples.
struct Buffer {
    std::vector<float> left, right;
    explicit Buffer(double seconds = 0);
    std::size_t Frames() const { return left.size(); }
    double Seconds() const { return double(Frames()) / kRate; }
    void Resize(std::size_t frames);
    // Adds a mono signal starting at `start` seconds, panned (-1 left .. 1 right).
    void Add(const std::vector<float>& mono, double start, double gain, double pan);
    // The same at a frame position.
    void AddAt(const std::vector<float>& mono, std::size_t start, double gain, double pan);
    // Adds a mono signal whose pan moves evenly from `panFrom` to `panTo`.
    void AddSweep(const std::vector<float>& mono, double start, double gain, double panFrom, double panTo);
    // Adds another buffer at a frame position.
    void Mix(const Buffer& other, std::size_t start, double gain);
    // For loops: folds everything past `frames` back onto the start, so that the
    // tails of the last notes ring into the first bar, then cuts to `frames`.
    void FoldLoop(std::size_t frames);
    // Cuts trailing near-silence (below `threshold`) and fades the last 5 ms.
    void TrimTail(double threshold = 1e-4);
    // Short linear fades at both ends (milliseconds), so nothing starts or stops
    // with a click.
    void FadeEdges(double inMs, double outMs);
    void Gain(double g);
    double Peak() const;
    // RMS of the audible part (frames above -80 dBFS), and of the loudest
    // stretch of `seconds` (how loud a short sound seems).
    double Rms() const;
    double LoudestRms(double seconds) const;
};

}  // namespace gs

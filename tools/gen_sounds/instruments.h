// The music's instruments: each renders one note as a mono signal that includes
// its own release, so a note may ring past its written length. Drums use the
// same form (their pitch, where they have one, comes from the note too).
//
// Levels: a note at velocity 1 peaks near 1.0; the score scales and pans it.
#pragma once

#include <cstdint>
#include <vector>

namespace gs {

struct Note {
    int midi = 60;           // MIDI note number (69 = A4)
    double seconds = 0.5;    // how long the note is held before it is let go
    double velocity = 0.8;   // 0..1: louder and a little brighter towards 1
    std::uint32_t seed = 1;  // for the noise of breath, strikes and plucks
};

using Instrument = std::vector<float> (*)(const Note&);

namespace inst {

// ---- struck and plucked ----
std::vector<float> EPiano(const Note& n);   // soft electric piano (two-operator FM)
std::vector<float> Marimba(const Note& n);  // wooden bars, felt mallets
std::vector<float> Kalimba(const Note& n);  // thumb piano
std::vector<float> Glock(const Note& n);    // small metal bars, played softly
std::vector<float> Celesta(const Note& n);  // music-box bell
std::vector<float> Harp(const Note& n);     // long-ringing nylon string
std::vector<float> Uke(const Note& n);      // short bright nylon string
std::vector<float> Pizz(const Note& n);     // plucked violin string
// ---- blown and bowed ----
std::vector<float> Flute(const Note& n);    // round flute with breath and late vibrato
std::vector<float> Reed(const Note& n);     // accordion-like reed pair, a harbour sound
std::vector<float> Pad(const Note& n);      // warm detuned pad, slow to rise
std::vector<float> GlassPad(const Note& n); // airy pad of triangles and a sine octave
std::vector<float> Strings(const Note& n);  // soft string section
// ---- bass ----
std::vector<float> Bass(const Note& n);     // round synth bass
std::vector<float> Upright(const Note& n);  // plucked double bass
// ---- drums (soft kit) ----
std::vector<float> Kick(const Note& n);
std::vector<float> Brush(const Note& n);    // brush on a snare
std::vector<float> Snare(const Note& n);    // soft stick snare
std::vector<float> Block(const Note& n);    // wood block / rim click; pitch from the note
std::vector<float> Shaker(const Note& n);
std::vector<float> Hat(const Note& n);      // closed hat, soft
std::vector<float> Bongo(const Note& n);    // hand drum; pitch from the note
std::vector<float> Tom(const Note& n);      // soft tom for fills; pitch from the note
std::vector<float> Shimmer(const Note& n);  // a soft cymbal swell-and-fade for endings

}  // namespace inst
}  // namespace gs

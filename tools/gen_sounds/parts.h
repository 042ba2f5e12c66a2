// Writing parts into a score: keys and chords, chord progressions laid over
// bars, and the players — pad, rhythm chords, arpeggios, bass lines, drum
// grooves and melodies — each reading a small pattern text.
//
// Pattern texts have one character per sixteenth (spaces are ignored, so a
// bar can be written in groups of four) and repeat over the part's bars:
//   '.'  rest        '-'  hold the previous note one more sixteenth
//   comp:   'x' chord, 'X' accented chord
//   arp:    '0'..'9' the chord's notes counted upwards from the part's floor
//   bass:   '1' root, '3' third, '5' fifth, '7' seventh, '8' root an octave up,
//           'a' a step leading into the next chord's root
//   drums:  'X' accent, 'x' normal, 'o' ghost
#pragma once

#include <array>
#include <string>
#include <vector>

#include "score.h"

namespace gs {

// A key: its tonic and a seven-note scale (semitones above the tonic).
struct Key {
    int tonic = 60;
    std::array<int, 7> scale = {0, 2, 4, 5, 7, 9, 11};
    int Note(int step) const;          // MIDI note of scale step (0 tonic, 7 the octave above)
    int StepNear(int midi) const;      // the scale step whose note is nearest to `midi`
    bool InScale(int midi) const;
};
Key Major(int tonic);
Key Dorian(int tonic);
Key Mixolydian(int tonic);

// A chord: pitch classes 0..11 from the root up (root first), and the bass.
struct Chord {
    int root = 0;
    std::vector<int> tones;  // pitch classes, root first, then third, fifth, ...
    int bass = 0;            // pitch class of the bass (differs for "C/E")
    bool Has(int midi) const;
};
// "C", "Am", "F#m7", "Bbmaj7", "G7", "Dsus4", "Cadd9", "Em7", "Fm6", "C/E".
Chord ParseChord(const std::string& name);

// Chords laid over bars, in sixteenths from the start of the score.
struct Span {
    int step = 0, steps = 16;
    Chord chord;
};
using Changes = std::vector<Span>;
// "C | Am | F G | G7": bars split by '|', a bar with two chords halves.
Changes Progression(const std::string& text, int firstBar, int stepsPerBar);
// The same chords again `bars` bars later.
Changes Later(const Changes& c, int bars, int stepsPerBar);
const Chord& ChordAt(const Changes& c, double step);

// ---- players ----

// Held chords, voice-led (each chord moves as little as it can from the last).
void PadPart(Score& s, Instrument ins, const Changes& c, int low, int high, int voices, double vel, double pan,
             double send);
// Rhythmic chords; `strum` spreads a chord's notes by that many sixteenths
// (down on the beat, up off it).
void CompPart(Score& s, Instrument ins, const Changes& c, const std::string& pattern, int low, int high,
              int voices, double vel, double pan, double send, double strum = 0);
void ArpPart(Score& s, Instrument ins, const Changes& c, const std::string& pattern, int low, double vel,
             double pan, double send);
void BassPart(Score& s, Instrument ins, const Key& k, const Changes& c, const std::string& pattern, int low,
              double vel, double send);

struct DrumRow {
    Instrument ins;
    int midi;
    std::string pattern;
    double vel, pan, send;
};
using Groove = std::vector<DrumRow>;
void DrumPart(Score& s, const Groove& g, int firstBar, int bars);

// ---- melodies ----

struct MelNote {
    double step, steps;
    int midi;
    double vel;
};
using Line = std::vector<MelNote>;

void LinePart(Score& s, Instrument ins, const Line& line, int transpose, double vel, double pan, double send);

// How a generated theme moves: its bar rhythms (pattern texts of 'x' onsets,
// '-' holds and '.' rests, one bar each), the rhythms of the bar that ends the
// first half (a question) and of the last bar (the answer), its range in MIDI
// notes, and how often it leaps a third or more rather than stepping.
struct ThemeStyle {
    std::vector<std::string> cells;
    std::string question, answer;
    int low = 67, high = 84;
    double leap = 0.25;
};
// A theme over the given chords (four or eight bars, or a multiple of eight):
// a one-bar motif stated, answered, restated and brought home to the tonic.
// Notes on strong beats and long notes are chord notes; the others step
// through the scale between them.
Line MakeTheme(const Key& k, const Changes& c, int stepsPerBar, const ThemeStyle& st, std::uint32_t seed);
// The same theme with passing notes filling some of its thirds and the odd turn.
Line Ornament(const Line& line, const Key& k, const Changes& c, std::uint32_t seed);
// A second voice under the theme: under each note of a beat or longer the
// nearest chord note at least a third below it.
Line Harmony(const Line& line, const Changes& c);
// A slow counter-line of chord notes, moving as little as it can.
Line GuideTones(const Changes& c, int low, int high, int stepsPerNote);
// The line moved by `bars` bars.
Line Moved(const Line& line, int bars, int stepsPerBar);

}  // namespace gs

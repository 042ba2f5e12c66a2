// Keys, chords and the accompanying players. Melodies are in theme.cpp.
#include "parts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace gs {

namespace {

// C++ `%` keeps the sign of a negative left operand, so the extra `+ 12` and second `%` map every
// int into 0..11, e.g. -1 becomes 11 and -13 becomes 11.
int Mod12(int x) { return ((x % 12) + 12) % 12; }

// Throwing on an empty result means every caller can take a pattern position modulo its size
// without dividing by zero.
std::string Strip(const std::string& pattern) {
    std::string out;
    for (char ch : pattern)
        if (ch != ' ')
            out += ch;
    if (out.empty())
        throw std::runtime_error("empty pattern");
    return out;
}

// Length of the note starting at index i: itself and every '-' after it.
int HeldFor(const std::string& p, std::size_t i) {
    // Counting stops at the pattern's end and does not wrap, so leading '-' characters never
    // lengthen a note at the end of the previous repeat. Example: "x--." at i=0 gives 3.
    int n = 1;
    for (std::size_t j = i + 1; j < p.size() && p[j] == '-'; ++j)
        ++n;
    return n;
}

// Walks a pattern over the chords' whole time span, calling `hit` for every
// onset with its step, its length in sixteenths and its pattern character.
template <typename Hit>
void Walk(const Changes& c, const std::string& pattern, Hit hit) {
    // Stripping comes before the empty check, so an empty pattern throws even when there are no
    // chords.
    const std::string p = Strip(pattern);
    if (c.empty())
        return;
    // The span runs from the first span's start to the last span's end, so spans are expected in
    // time order.
    const int first = c.front().step, end = c.back().step + c.back().steps;
    for (int step = first; step < end; ++step) {
        // The pattern restarts at the first chord's step, not at step 0. Example: a 16-character
        // pattern with first=32 reads index 5 at step 37.
        const auto i = static_cast<std::size_t>((step - first) % static_cast<int>(p.size()));
        const char ch = p[i];
        if (ch == '.' || ch == '-')
            continue;
        int len = HeldFor(p, i);
        // Clipping keeps a held note from sounding past the end of the last chord.
        len = std::min(len, end - step);
        hit(step, len, ch);
    }
}

// The chord's notes in one octave from `low` up, then on upwards.
int ChordNote(const Chord& ch, int low, int index) {
    // Each tone is placed at the lowest MIDI note at or above `low` with its pitch class, then
    // sorted. Example: C major with low=55 gives 55, 60, 64, so index 4 gives 60+12=72.
    std::vector<int> notes;
    for (int pc : ch.tones) {
        int m = low + Mod12(pc - low);
        notes.push_back(m);
    }
    std::sort(notes.begin(), notes.end());
    const int n = static_cast<int>(notes.size());
    return notes[static_cast<std::size_t>(index % n)] + 12 * (index / n);
}

// A voicing of `voices` notes in [low, high] as close as it can be to `prev`.
std::vector<int> VoiceLead(const Chord& ch, int low, int high, int voices, const std::vector<int>& prev) {
    // Every note of the chord within the range; the root and third are always wanted.
    std::vector<int> cands;
    // Candidates come out ascending and unique, which the spacing check and the voice-by-voice
    // comparison depend on.
    for (int m = low; m <= high; ++m)
        if (ch.Has(m))
            cands.push_back(m);
    std::vector<int> best;
    double bestCost = 1e18;
    const int n = static_cast<int>(cands.size());
    // Small search over combinations (ranges hold at most a dozen candidates).
    std::vector<int> pick;
    // Picks indices in increasing order, so each voicing is ascending and is tried once; the work
    // grows as n choose `voices`.
    std::function<void(int)> rec = [&](int from) {
        if (static_cast<int>(pick.size()) == voices) {
            std::vector<int> v;
            for (int i : pick)
                v.push_back(cands[static_cast<std::size_t>(i)]);
            // Cover the chord's main notes; no two notes a second apart.
            bool hasRoot = false, hasThird = false;
            for (std::size_t i = 0; i < v.size(); ++i) {
                hasRoot = hasRoot || Mod12(v[i]) == ch.tones[0];
                hasThird = hasThird || (ch.tones.size() > 1 && Mod12(v[i]) == ch.tones[1]);
                // A gap under 3 semitones is a second, and rejects the whole combination.
                if (i > 0 && v[i] - v[i - 1] < 3)
                    return;
            }
            // A missing third costs more than a missing root, and each outweighs a few semitones
            // of movement.
            double cost = (hasRoot ? 0 : 4) + (hasThird ? 0 : 6);
            // With a previous voicing of the same size, the cost is the total semitone movement
            // voice by voice. Otherwise it is the distance of the mean note from the range centre,
            // e.g. {52,55,60} in [48,72] costs about 4.33.
            if (prev.size() == v.size()) {
                for (std::size_t i = 0; i < v.size(); ++i)
                    cost += std::abs(v[i] - prev[i]);
            } else {
                double mid = (low + high) / 2.0, centre = 0;
                for (int m : v)
                    centre += m;
                cost += std::fabs(centre / double(v.size()) - mid);
            }
            // Strict `<` keeps the first of equal-cost voicings, which is the lowest combination
            // in search order.
            if (cost < bestCost) {
                bestCost = cost;
                best = v;
            }
            return;
        }
        for (int i = from; i < n; ++i) {
            pick.push_back(i);
            rec(i + 1);
            pick.pop_back();
        }
    };
    rec(0);
    // The stacked fallback ignores `high` and the spacing rule.
    if (best.empty())  // range too tight: stack the chord from the floor
        for (int i = 0; i < voices; ++i)
            best.push_back(ChordNote(ch, low, i));
    return best;
}

}  // namespace

// ---- keys and chords ----

int Key::Note(int step) const {
    // Floor division, so negative steps fall into lower octaves. Example: a major key on 60 at
    // step -1 gives octave -1, index 6, so 48+11=59.
    const int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    return tonic + 12 * octave + scale[static_cast<std::size_t>(step - 7 * octave)];
}

int Key::StepNear(int midi) const {
    int best = 0, bestDist = 1 << 20;
    // A rough step estimate, searched three steps either way. Ties keep the lower step.
    const int guess = (midi - tonic) * 7 / 12;
    for (int s = guess - 3; s <= guess + 3; ++s) {
        const int d = std::abs(Note(s) - midi);
        if (d < bestDist) {
            best = s;
            bestDist = d;
        }
    }
    return best;
}

bool Key::InScale(int midi) const {
    for (int s : scale)
        if (Mod12(midi - tonic) == s)
            return true;
    return false;
}

Key Major(int tonic) { return Key{tonic, {0, 2, 4, 5, 7, 9, 11}}; }
Key Dorian(int tonic) { return Key{tonic, {0, 2, 3, 5, 7, 9, 10}}; }
Key Mixolydian(int tonic) { return Key{tonic, {0, 2, 4, 5, 7, 9, 10}}; }

bool Chord::Has(int midi) const {
    return std::find(tones.begin(), tones.end(), Mod12(midi)) != tones.end();
}

Chord ParseChord(const std::string& name) {
    // Indexed by letter minus 'A', so A=9, B=11, C=0 … G=7.
    static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    // Reads one letter and an optional '#' or 'b', advancing `i`. Mod12 wraps "Cb" to 11 and "B#"
    // to 0.
    auto pitch = [&](const std::string& s, std::size_t& i) {
        if (i >= s.size() || s[i] < 'A' || s[i] > 'G')
            throw std::runtime_error("bad chord name: " + name);
        int pc = kLetters[s[i] - 'A'];
        ++i;
        if (i < s.size() && s[i] == '#') {
            ++pc;
            ++i;
        } else if (i < s.size() && s[i] == 'b') {
            --pc;
            ++i;
        }
        return Mod12(pc);
    };
    std::size_t i = 0;
    Chord ch;
    ch.root = pitch(name, i);
    // Example: "C/E" gives root 0, quality "" and slash "E", so bass is 4.
    std::string rest = name.substr(i), slash;
    if (auto at = rest.find('/'); at != std::string::npos) {
        slash = rest.substr(at + 1);
        rest = rest.substr(0, at);
    }
    // The add9 list puts the 2 last so that tones[1] is still the third, which VoiceLead and
    // BassPart's '3' read.
    std::vector<int> iv;
    if (rest.empty())
        iv = {0, 4, 7};
    else if (rest == "m")
        iv = {0, 3, 7};
    else if (rest == "7")
        iv = {0, 4, 7, 10};
    else if (rest == "maj7")
        iv = {0, 4, 7, 11};
    else if (rest == "m7")
        iv = {0, 3, 7, 10};
    else if (rest == "sus4")
        iv = {0, 5, 7};
    else if (rest == "sus2")
        iv = {0, 2, 7};
    else if (rest == "7sus4")
        iv = {0, 5, 7, 10};
    else if (rest == "add9")
        iv = {0, 4, 7, 2};
    else if (rest == "6")
        iv = {0, 4, 7, 9};
    else if (rest == "m6")
        iv = {0, 3, 7, 9};
    else
        throw std::runtime_error("unknown chord quality: " + name);
    for (int x : iv)
        ch.tones.push_back(Mod12(ch.root + x));
    ch.bass = ch.root;
    if (!slash.empty()) {
        std::size_t j = 0;
        // Only a letter and accidental are read after the slash; anything following is ignored.
        ch.bass = pitch(slash, j);
    }
    return ch;
}

Changes Progression(const std::string& text, int firstBar, int stepsPerBar) {
    Changes out;
    int bar = firstBar;
    std::size_t from = 0;
    // `<=` lets the text after the last '|' be read as a final bar. Setting `from = to + 1` past
    // the end stops the loop.
    while (from <= text.size()) {
        std::size_t to = text.find('|', from);
        if (to == std::string::npos)
            to = text.size();
        std::vector<std::string> names;
        std::string word;
        // Running to `to` inclusive flushes the last word of the segment.
        for (std::size_t i = from; i <= to; ++i) {
            if (i == to || text[i] == ' ') {
                if (!word.empty())
                    names.push_back(word);
                word.clear();
            } else {
                word += text[i];
            }
        }
        // Empty segments such as "||" do not advance the bar.
        if (!names.empty()) {
            // The last chord takes the remainder. Example: 16 steps and three names give lengths
            // 5, 5 and 6.
            const int each = stepsPerBar / static_cast<int>(names.size());
            for (std::size_t k = 0; k < names.size(); ++k)
                out.push_back({bar * stepsPerBar + static_cast<int>(k) * each,
                               k + 1 == names.size() ? stepsPerBar - static_cast<int>(k) * each : each,
                               ParseChord(names[k])});
            ++bar;
        }
        from = to + 1;
    }
    return out;
}

// Copies and shifts only `step`, leaving lengths and chords unchanged.
Changes Later(const Changes& c, int bars, int stepsPerBar) {
    Changes out = c;
    for (Span& s : out)
        s.step += bars * stepsPerBar;
    return out;
}

// A linear search. Steps before the first span get the first chord, and steps after the last get
// the last chord. The reference points into `c`, which CompPart compares by address.
const Chord& ChordAt(const Changes& c, double step) {
    for (const Span& s : c)
        if (step >= s.step && step < s.step + s.steps)
            return s.chord;
    return step < c.front().step ? c.front().chord : c.back().chord;
}

// ---- players ----

void PadPart(Score& s, Instrument ins, const Changes& c, int low, int high, int voices, double vel, double pan,
             double send) {
    std::vector<int> prev;
    for (const Span& sp : c) {
        std::vector<int> v = VoiceLead(sp.chord, low, high, voices, prev);
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Spreads the voices evenly from pan-0.3 (lowest) to pan+0.3 (highest). Example: three
            // voices get -0.3, 0, +0.3.
            const double spread = v.size() > 1 ? (double(i) / double(v.size() - 1) - 0.5) * 0.6 : 0;
            // Ending half a sixteenth early leaves a small gap before the next chord.
            s.Play(ins, sp.step, sp.steps - 0.5, v[i], vel, std::clamp(pan + spread, -1.0, 1.0), send);
        }
        prev = v;
    }
}

void CompPart(Score& s, Instrument ins, const Changes& c, const std::string& pattern, int low, int high,
              int voices, double vel, double pan, double send, double strum) {
    std::vector<int> prev;
    // Identity is by span address, so the voicing is recomputed only when the onset falls in a
    // different span.
    const Chord* last = nullptr;
    Walk(c, pattern, [&](int step, int len, char ch) {
        const Chord& chord = ChordAt(c, step);
        if (&chord != last)
            prev = VoiceLead(chord, low, high, voices, prev);
        last = &chord;
        const double accent = ch == 'X' ? 1.0 : 0.8;
        // On each quarter-note beat (every fourth sixteenth) the strum goes lowest note first; off
        // the beat the order reverses and the hit is softer by 0.85.
        const bool up = step % 4 != 0;  // off the beat the hand comes back up
        for (std::size_t i = 0; i < prev.size(); ++i) {
            const std::size_t k = up ? prev.size() - 1 - i : i;
            // Each successive note starts `strum` sixteenths later and lasts 90% of the pattern
            // length.
            s.Play(ins, step + strum * double(i), len * 0.9, prev[k], vel * accent * (up ? 0.85 : 1.0), pan, send);
        }
    });
}

void ArpPart(Score& s, Instrument ins, const Changes& c, const std::string& pattern, int low, double vel,
             double pan, double send) {
    Walk(c, pattern, [&](int step, int len, char ch) {
        // Characters other than digits, such as 'x', play nothing.
        if (!std::isdigit(static_cast<unsigned char>(ch)))
            return;
        // '0' is the lowest chord note at or above `low`. Digits past the chord size repeat an
        // octave up.
        const int m = ChordNote(ChordAt(c, step), low, ch - '0');
        const double lean = step % 4 == 0 ? 1.0 : 0.85;
        s.Play(ins, step, len, m, vel * lean, pan, send);
    });
}

void BassPart(Score& s, Instrument ins, const Key& k, const Changes& c, const std::string& pattern, int low,
              double vel, double send) {
    Walk(c, pattern, [&](int step, int len, char ch) {
        const Chord& chord = ChordAt(c, step);
        // Gives the lowest MIDI note at or above `low` with that pitch class.
        auto place = [&](int pc) { return low + Mod12(pc - low); };
        // Uses the slash bass, so '1' on "C/E" plays E.
        const int root = place(chord.bass);
        int m = root;
        switch (ch) {
        case '1':
            break;
        case '3':
            // Chords with too few tones fall back to the root (for '5', a fifth above the root).
            m = place(chord.tones.size() > 1 ? chord.tones[1] : chord.root);
            break;
        case '5':
            m = place(chord.tones.size() > 2 ? chord.tones[2] : chord.root + 7);
            break;
        case '7':
            m = place(chord.tones.size() > 3 ? chord.tones[3] : chord.root);
            break;
        case '8':
            m = root + 12;
            break;
        case 'a': {
            // The scale note just below the next chord's root (or above, for a
            // line that climbs down to it).
            const Chord& next = ChordAt(c, step + len);
            // The next chord is the one sounding when this note ends. At the end of the changes
            // that is the last chord.
            const int target = place(next.bass);
            // Takes the scale neighbours of the target and keeps the one nearer the current bass
            // note, with ties going below. If below drops under the floor, above is used.
            const int below = k.Note(k.StepNear(target) - 1), above = k.Note(k.StepNear(target) + 1);
            m = std::abs(below - root) <= std::abs(above - root) ? below : above;
            if (m < low)
                m = above;
            break;
        }
        default:
            return;
        }
        // Raises chord tones placed under the bass note. Example: low=40 and bass C give a root of
        // 48, so a fifth G at 43 becomes 55. The approach note may stay below.
        if (m < root && ch != 'a')
            m += 12;
        const double lean = step % 4 == 0 ? 1.0 : 0.8;
        // The bass is always centred and ends slightly early, at 92% of its length.
        s.Play(ins, step, len * 0.92, m, vel * lean, 0, send);
    });
}

void DrumPart(Score& s, const Groove& g, int firstBar, int bars) {
    // Each row's pattern restarts at `firstBar`, with the bar length taken from the score.
    const int spb = s.StepsPerBar();
    for (const DrumRow& row : g) {
        const std::string p = Strip(row.pattern);
        for (int step = firstBar * spb; step < (firstBar + bars) * spb; ++step) {
            const char ch = p[static_cast<std::size_t>((step - firstBar * spb) % static_cast<int>(p.size()))];
            // Any other character, including '-', is silent; drum hits last one sixteenth.
            const double accent = ch == 'X' ? 1.0 : ch == 'x' ? 0.75 : ch == 'o' ? 0.45 : 0.0;
            if (accent > 0)
                s.Play(row.ins, step, 1, row.midi, row.vel * accent, row.pan, row.send);
        }
    }
}

// Each note's own velocity scales the part velocity; `transpose` is in semitones.
void LinePart(Score& s, Instrument ins, const Line& line, int transpose, double vel, double pan, double send) {
    for (const MelNote& n : line)
        s.Play(ins, n.step, n.steps, n.midi + transpose, vel * n.vel, pan, send);
}

// Shifts only the start steps, as Later does for chords.
Line Moved(const Line& line, int bars, int stepsPerBar) {
    Line out = line;
    for (MelNote& n : out)
        n.step += bars * stepsPerBar;
    return out;
}

}  // namespace gs

// Melodies: themes made from a one-bar motif, and the lines drawn from them
// (ornamented, harmonised, a counter-line of chord notes).
//
// A theme is built the way a tune is often written by hand: a motif (a bar's
// rhythm and its melodic shape), answered by a second bar, the motif again
// over the next chords, a bar that asks a question (stops away from home);
// then the motif once more, its answer, a new bar and a cadence home. The
// shape is kept as scale steps, so when the chords change underneath, the
// motif follows them like a sequence. Notes that fall on strong beats or last
// a beat or longer are always chord notes; the short ones between step
// through the scale.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "parts.h"

namespace gs {

namespace {

int Mod12(int x) { return ((x % 12) + 12) % 12; }

struct Onset {
    int at, len;  // sixteenths within the bar
};

std::vector<Onset> Cell(const std::string& text) {
    std::string p;
    for (char ch : text)
        if (ch != ' ')
            p += ch;
    std::vector<Onset> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] != 'x')
            continue;
        int len = 1;
        for (std::size_t j = i + 1; j < p.size() && p[j] == '-'; ++j)
            ++len;
        out.push_back({static_cast<int>(i), len});
    }
    return out;
}

// The chord note nearest to `midi`; on a tie, the one in the direction `dir`.
int NearestChordNote(const Chord& ch, int midi, int dir) {
    for (int d = 0; d <= 6; ++d) {
        const int first = dir >= 0 ? midi + d : midi - d, second = dir >= 0 ? midi - d : midi + d;
        if (ch.Has(first))
            return first;
        if (ch.Has(second))
            return second;
    }
    return midi;
}

// The shape of a motif: a scale-step move for each note after the first. The
// motif heads one way, turns once (an arch or a dip) and turns back after a leap.
std::vector<int> Shape(std::size_t notes, double leap, Noise& rng) {
    std::vector<int> moves(notes, 0);
    int dir = rng.Next() > 0 ? 1 : -1;
    const std::size_t turn = notes / 2 + (rng.Unit() < 0.5 ? 0 : 1);
    for (std::size_t i = 1; i < notes; ++i) {
        if (i == turn)
            dir = -dir;
        const double r = rng.Unit();
        if (r < leap) {
            moves[i] = dir * (rng.Unit() < 0.7 ? 2 : 3);
            dir = -dir;  // after a leap, turn back
        } else if (r < leap + 0.06) {
            moves[i] = 0;
        } else {
            moves[i] = dir;
        }
    }
    return moves;
}

// The chord note nearest to `midi` that still goes the way the melody was
// moving from `prev` (a snap to the chord must not undo the step).
int ChordNoteOnTheWay(const Chord& ch, int midi, int prev, int move) {
    int m = NearestChordNote(ch, midi, move);
    if (move > 0 && m <= prev)
        for (m = prev + 1; !ch.Has(m); ++m) {
        }
    else if (move < 0 && m >= prev)
        for (m = prev - 1; !ch.Has(m); --m) {
        }
    return m;
}

}  // namespace

Line MakeTheme(const Key& k, const Changes& c, int stepsPerBar, const ThemeStyle& st, std::uint32_t seed) {
    Noise rng(seed);
    const int first = c.front().step, end = c.back().step + c.back().steps;
    const int bars = (end - first) / stepsPerBar;
    const int n = static_cast<int>(st.cells.size());
    auto pick = [&](int avoid) {
        int i = static_cast<int>(rng.Unit() * n) % n;
        if (n > 1 && i == avoid)
            i = (i + 1) % n;
        return i;
    };
    const int a = pick(-1), b = pick(a), x = pick(a);
    // Bar plan: cell index into st.cells, or -1 question, -2 answer.
    std::vector<int> plan;
    for (int bar = 0; bar < bars; ++bar) {
        const int inPhrase = bars == 4 ? bar : bar % 8;
        const bool last = bar == bars - 1;
        int cell;
        if (bars == 4)
            cell = std::array<int, 4>{a, b, a, -2}[static_cast<std::size_t>(bar)];
        else
            cell = std::array<int, 8>{a, b, a, -1, a, b, x, -1}[static_cast<std::size_t>(inPhrase)];
        if (last)
            cell = -2;
        plan.push_back(cell);
    }
    std::map<int, std::vector<Onset>> rhythm;
    std::map<int, std::vector<int>> shape;
    for (int cell : plan) {
        if (rhythm.count(cell))
            continue;
        rhythm[cell] = Cell(cell == -1 ? st.question : cell == -2 ? st.answer : st.cells[static_cast<std::size_t>(cell)]);
        shape[cell] = Shape(rhythm[cell].size(), st.leap, rng);
    }

    const int mid = (st.low + st.high) / 2;
    int d = k.StepNear(NearestChordNote(c.front().chord, mid, 1));
    const int home = d;
    Line out;
    int prevMidi = k.Note(d);
    for (int bar = 0; bar < bars; ++bar) {
        const int cell = plan[static_cast<std::size_t>(bar)];
        const std::vector<Onset>& notes = rhythm[cell];
        const std::vector<int>& moves = shape[cell];
        // The motif's return (bars 1 and 5 of a phrase) starts where the theme began.
        if (bar % 8 == 0 || (bar % 8 == 4 && cell == a))
            d = home;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const Onset& o = notes[i];
            const int step = first + bar * stepsPerBar + o.at;
            const Chord& ch = ChordAt(c, step);
            d += moves[i];
            int m = k.Note(d);
            while (m > st.high) {
                d -= 2;
                m = k.Note(d);
            }
            while (m < st.low) {
                d += 2;
                m = k.Note(d);
            }
            const bool onBeat = o.at % 4 == 0;
            const bool strong = (onBeat && (o.at == 0 || (stepsPerBar == 16 && o.at == 8))) || o.len >= 4;
            const int move = i == 0 ? 0 : moves[i];
            const bool ending = i + 1 == notes.size() && cell < 0;
            if (ending) {
                // A question stops on a chord note that is not the tonic; the
                // answer comes home to it (or to the chord's root when the
                // tonic is not in the chord).
                const int tonicPc = Mod12(k.tonic);
                int best = m, bestCost = 1 << 20;
                for (int cand = m - 7; cand <= m + 7; ++cand) {
                    if (!ch.Has(cand) || cand < st.low - 2 || cand > st.high + 2)
                        continue;
                    const bool isTonic = Mod12(cand) == tonicPc;
                    const bool wanted = cell == -2 ? (isTonic || (!ch.Has(k.tonic) && Mod12(cand) == ch.root))
                                                   : !isTonic;
                    const int cost = std::abs(cand - m) + (wanted ? 0 : 20);
                    if (cost < bestCost) {
                        best = cand;
                        bestCost = cost;
                    }
                }
                m = best;
                d = k.StepNear(m);
            } else if (strong) {
                m = ChordNoteOnTheWay(ch, m, prevMidi, move);
                if (m > st.high + 2 || m < st.low - 2)
                    m = NearestChordNote(ch, k.Note(d), -move);
                d = k.StepNear(m);
            } else if (!ch.Has(m)) {
                // A scale note rubbing a semitone against a chord note from
                // outside the scale gives way to it.
                for (int delta : {-1, 1})
                    if (ch.Has(m + delta) && !k.InScale(m + delta))
                        m += delta;
            }
            const double vel = o.at == 0 ? 0.95 : onBeat ? 0.85 : 0.75;
            out.push_back({double(step), o.len - 0.2, m, vel});
            prevMidi = m;
        }
    }
    return out;
}

Line Ornament(const Line& line, const Key& k, const Changes& c, std::uint32_t seed) {
    Noise rng(seed);
    Line out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        MelNote n = line[i];
        const bool joined = i + 1 < line.size() && std::fabs(line[i + 1].step - (n.step + n.steps)) < 0.5;
        if (!joined || n.steps < 3.5) {
            out.push_back(n);
            continue;
        }
        const MelNote& next = line[i + 1];
        const int gap = std::abs(next.midi - n.midi);
        const double r = rng.Unit();
        if (gap >= 3 && gap <= 4 && r < 0.7) {
            // A passing note through the third.
            const int s0 = k.StepNear(n.midi), s1 = k.StepNear(next.midi);
            const int between = k.Note((s0 + s1) / 2 == s0 ? s0 + (s1 > s0 ? 1 : -1) : (s0 + s1) / 2);
            const double full = n.steps + 0.2;
            n.steps = full - 2 - 0.2;
            out.push_back(n);
            out.push_back({n.step + full - 2, 1.8, between, n.vel * 0.85});
        } else if (gap == 0 && r < 0.5) {
            // A neighbour note above, then back.
            const int upper = k.Note(k.StepNear(n.midi) + 1);
            const double full = n.steps + 0.2;
            n.steps = full - 2 - 0.2;
            out.push_back(n);
            const Chord& ch = ChordAt(c, n.step + full - 2);
            out.push_back({n.step + full - 2, 1.8, ch.Has(upper) || k.InScale(upper) ? upper : n.midi, n.vel * 0.8});
        } else {
            out.push_back(n);
        }
    }
    return out;
}

Line Harmony(const Line& line, const Changes& c) {
    Line out;
    for (const MelNote& n : line) {
        if (n.steps < 2.5)
            continue;
        const Chord& ch = ChordAt(c, n.step);
        for (int m = n.midi - 3; m >= n.midi - 9; --m)
            if (ch.Has(m)) {
                out.push_back({n.step, n.steps, m, n.vel * 0.9});
                break;
            }
    }
    return out;
}

Line GuideTones(const Changes& c, int low, int high, int stepsPerNote) {
    Line out;
    int prev = (low + high) / 2;
    for (const Span& sp : c) {
        for (int at = 0; at < sp.steps; at += stepsPerNote) {
            const int len = std::min(stepsPerNote, sp.steps - at);
            int best = prev;
            double bestCost = 1e9;
            for (int m = low; m <= high; ++m) {
                if (!sp.chord.Has(m))
                    continue;
                const int pc = Mod12(m);
                double cost = std::abs(m - prev);
                if (pc == sp.chord.root)
                    cost += 2.5;  // the bass has the root
                if (sp.chord.tones.size() > 2 && pc == sp.chord.tones[2])
                    cost += 1.0;
                if (at > 0 && m == prev)
                    cost += 1.5;  // within a chord, move
                if (cost < bestCost) {
                    bestCost = cost;
                    best = m;
                }
            }
            out.push_back({double(sp.step + at), len - 0.3, best, 0.8});
            prev = best;
        }
    }
    return out;
}

}  // namespace gs

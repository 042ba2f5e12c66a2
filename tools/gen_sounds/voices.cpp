// The characters' voices. No words: every speech line becomes a murmur of soft
// syllables, each a short voiced vowel. A band-limited saw (the throat's buzz,
// with its top rounded off and a little breath mixed in) goes through three
// resonant bandpass filters (the formants that make a vowel an "a" or an "o");
// a syllable opens from a consonant's formant positions into its vowel, so the
// murmur sounds like "ba", "lo", "mi" rather than a row of beeps. The pitch
// glides a little inside each syllable, drifts down over a sentence, rises
// into a "?" and lifts for a "!".
//
// Everything a character sounds like is in their Voice: pitch, range, pace,
// throat size, breath, roughness. The line's number and text seed its random
// stream, so a line sounds the same on every run, and two lines that read the
// same still differ a little.
#include "voices.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "audiofile.h"
#include "space.h"
#include "synth.h"

namespace gs {

namespace {

// ---- Voices ----

// The vowels a voice murmurs, by formant frequencies (a grown man's; a voice's
// `size` scales them).
enum VowelId { kA, kE, kI, kO, kU, kUh, kVowels };
struct Vowel {
    double f1, f2, f3;
};
constexpr std::array<Vowel, kVowels> kVowelTable = {{
    {730, 1090, 2440},  // a, as in "father"
    {530, 1840, 2480},  // e, as in "bed"
    {300, 2250, 3000},  // i, as in "see"
    {570, 840, 2410},   // o, as in "law"
    {320, 900, 2250},   // u, as in "food"
    {560, 1200, 2400},  // the neutral "uh"
}};

struct Voice {
    const char* name;  // as the script writes it; matched in any case
    double pitch;      // base pitch, Hz
    double range;      // semitones the syllables' pitches scatter over (half each way)
    double syllable;   // seconds per syllable
    double legato;     // voiced share of a syllable's time: low is clipped
    double sway;       // 0..1: how unevenly the syllables are timed
    double size;       // formant scale: above 1 a smaller, brighter throat
    double tone;       // the buzz's lowpass, Hz: lower is softer and darker
    double breath;     // 0..1: share of breath noise in the buzz
    double glide;      // semitones a syllable's pitch slides, mostly down
    double bounce;     // semitones syllables hop, one up, the next down
    double wobble;     // semitones of slow wobble: a singer's vibrato, an old man's tremor
    double rough;      // 0..1: uneven cycles, a gruff voice
    double crackle;    // chance per cycle of a creak (one slow, hard beat)
    double crisp;      // 0..1: how clearly the consonants are struck
    double flourish;   // semitones of the arch on a sentence's last syllable
    std::array<double, kVowels> vowels;  // how often each vowel comes
};

// clang-format off
const Voice kVoices[] = {
    // name       pitch range  syll  legato sway size  tone   breath glide bounce wobble rough crackle crisp flourish  a    e    i    o    u    uh
    // Old harbour master: low, gruff and warm.
    {"Bill",      108,  2.5, 0.120, 0.85, 0.12, 0.94, 2800, 0.12, 1.5,  0.0,  0.15, 0.35, 0.0,   0.4,  0.0, {3.0, 1.0, 0.5, 3.0, 1.5, 2.0}},
    // A boy of ten: high, quick and bouncy.
    {"Bobby",     290,  5.0, 0.082, 0.80, 0.15, 1.32, 5000, 0.05, 1.5,  2.0,  0.0,  0.0,  0.0,   0.5,  0.0, {3.0, 2.0, 3.0, 1.5, 1.0, 1.0}},
    // The baker: a round, warm, jolly baritone.
    {"Carlos",    128,  4.5, 0.110, 0.90, 0.12, 0.96, 3400, 0.06, 2.0,  1.2,  0.2,  0.05, 0.0,   0.4,  1.5, {3.0, 1.0, 1.0, 3.0, 1.5, 1.0}},
    // The glassmaker: calm and even, in the middle.
    {"Chang",     165,  1.8, 0.120, 0.88, 0.03, 1.06, 3600, 0.05, 0.7,  0.0,  0.0,  0.0,  0.0,   0.5,  0.0, {2.0, 2.0, 1.5, 2.0, 1.5, 1.0}},
    // The mayor: a grand, slow baritone with a flourish at every close.
    {"Costello",  118,  5.5, 0.140, 0.92, 0.10, 0.92, 3200, 0.05, 2.5,  0.5,  0.35, 0.08, 0.0,   0.5,  5.0, {3.0, 1.0, 0.5, 3.5, 1.0, 1.0}},
    // The young gardener: bright, high and cheerful.
    {"Daisy",     265,  4.5, 0.092, 0.85, 0.12, 1.22, 5200, 0.07, 1.8,  1.2,  0.1,  0.0,  0.0,   0.5,  0.0, {2.0, 3.0, 3.0, 1.0, 0.7, 1.0}},
    // The builder: low, short and clipped.
    {"Frank",     112,  1.6, 0.100, 0.55, 0.06, 0.95, 3000, 0.08, 0.8,  0.0,  0.0,  0.2,  0.0,   0.8,  0.0, {3.0, 1.0, 0.5, 2.0, 1.5, 3.0}},
    // The fisherman: very low and slow, a drawl.
    {"Hank",       90,  2.2, 0.165, 0.95, 0.15, 0.90, 2500, 0.10, 2.5,  0.0,  0.1,  0.15, 0.0,   0.2,  0.0, {3.0, 0.7, 0.3, 2.0, 2.0, 3.0}},
    // The railwayman: mid and full of go.
    {"Jack",      158,  4.5, 0.090, 0.82, 0.12, 1.04, 4200, 0.05, 1.5,  1.0,  0.0,  0.0,  0.0,   0.6,  0.0, {3.0, 2.0, 2.0, 1.5, 1.0, 1.0}},
    // The teacher: mid, gentle and precise.
    {"John",      148,  2.5, 0.115, 0.80, 0.05, 1.02, 3800, 0.04, 1.0,  0.0,  0.0,  0.0,  0.0,   0.7,  0.0, {2.0, 2.5, 2.0, 1.5, 1.0, 1.0}},
    // The clockmaker: quick and clear, a little high.
    {"Lee",       205,  3.5, 0.078, 0.78, 0.04, 1.12, 5200, 0.03, 1.0,  0.6,  0.0,  0.0,  0.0,   0.8,  0.0, {2.0, 2.0, 3.0, 1.0, 1.0, 1.0}},
    // The painter: soft and dreamy, with wide swings of pitch.
    {"Pablo",     168,  8.5, 0.125, 0.95, 0.20, 1.05, 2800, 0.16, 3.5,  0.0,  0.25, 0.0,  0.0,   0.1,  2.0, {2.0, 1.0, 1.0, 3.0, 3.0, 1.0}},
    // The old lighthouse keeper: low, slow and crackly.
    {"Willy",     100,  3.0, 0.150, 0.85, 0.15, 0.93, 2600, 0.15, 1.8,  0.0,  0.45, 0.3,  0.06,  0.3,  0.0, {2.0, 1.0, 0.5, 3.0, 2.0, 2.0}},
};
// Anyone else: a neutral voice in the middle.
const Voice kNeutral =
    {"",          175,  3.5, 0.110, 0.85, 0.10, 1.08, 3900, 0.06, 1.2,  0.5,  0.0,  0.0,  0.0,   0.5,  0.0, {2.0, 2.0, 2.0, 2.0, 1.5, 1.0}};
// clang-format on

bool SameName(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y))
            return false;
    }
    return i == a.size() && !b[i];
}

const Voice& VoiceOf(const std::string& speaker) {
    for (const Voice& v : kVoices)
        if (SameName(speaker, v.name))
            return v;
    return kNeutral;
}

// ---- The script ----

struct Speech {
    int line;             // counted from 1 over the whole file
    std::string speaker;  // as written
    std::string text;     // everything after the "#"
};

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The speech lines, read the way the game reads the script: a line's first
// word ends at a blank, "#" or "=" (double quotes keep blanks in it); the line
// is speech when that word is a name (not empty, not a "-" comment, not one of
// the scene commands) and "#" ends it.
std::vector<Speech> SpeechLines(const std::string& source) {
    std::vector<Speech> out;
    std::size_t start = 0;
    int number = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        std::string line = source.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string word;
        bool quoted = false;
        std::size_t i = 0;
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '#' || c == '=' || (c == ' ' && !quoted))
                break;
            if (c == '"')
                quoted = !quoted;
            else
                word += c;
        }
        const std::string name = Trim(word);
        if (i == line.size() || line[i] != '#' || name.empty() || name[0] == '-')
            continue;
        const std::string upper = Upper(name);
        if (upper == "SHOWCONDITION" || upper == "SHOWLEFTCHAR" || upper == "SHOWRIGHTCHAR")
            continue;
        out.push_back({number, name, Trim(line.substr(i + 1))});
    }
    return out;
}

std::string ClipName(int line) {
    return (line < 10 ? "00" : line < 100 ? "0" : "") + std::to_string(line) + ".ogg";
}

// ---- From text to syllables ----

// What a word ends with: nothing, a short stop (, ; : or a dash), the end of a
// sentence, or a trailing-off "...".
enum class Mark { None, Comma, Stop, Trail, Exclaim, Question };

bool EndsSentence(Mark m) { return m != Mark::None && m != Mark::Comma; }

struct Word {
    int letters = 0;
    int syllables = 1;
    Mark mark = Mark::None;
};

// The text's words, each with its letters and the mark after it. Digits count
// as two letters (a number says more than it shows); a chunk without letters
// (a dash, a lone "...") gives its mark to the word before it.
std::vector<Word> WordsOf(const std::string& text) {
    std::vector<Word> words;
    Word w;
    int dots = 0;
    auto close = [&] {
        if (dots >= 2)
            w.mark = std::max(w.mark, Mark::Trail);
        else if (dots == 1)
            w.mark = std::max(w.mark, Mark::Stop);
        if (w.letters > 0)
            words.push_back(w);
        else if (!words.empty())
            words.back().mark = std::max(words.back().mark, w.mark);
        w = Word();
        dots = 0;
    };
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (IsBlank(c))
            close();
        else if (std::isalpha(u) || u >= 0x80)
            w.letters += 1;  // UTF-8: every byte of a letter counts a little
        else if (std::isdigit(u))
            w.letters += 2;
        else if (c == '?')
            w.mark = Mark::Question;
        else if (c == '!')
            w.mark = std::max(w.mark, Mark::Exclaim);
        else if (c == '.')
            ++dots;
        else if (c == ',' || c == ';' || c == ':' || (c == '-' && w.letters == 0))
            w.mark = std::max(w.mark, Mark::Comma);
    }
    close();
    if (!words.empty() && !EndsSentence(words.back().mark))
        words.back().mark = Mark::Stop;
    return words;
}

// About one syllable for every two and a half letters, up to four a word.
constexpr double kLettersPerSyllable = 2.5;
constexpr int kMaxSyllablesPerWord = 4;

// A clip lasts at most this long, lead-in and the last syllable's ring included.
constexpr double kMaxSeconds = 2.5;
// The last syllable rings on this long after its voice stops (the formants die away).
constexpr double kRing = 0.06;
// The silence before the first syllable (as before every one-shot sound: the
// codec smears a start a little backwards, and this lets it rise from nothing).
constexpr std::size_t kLeadIn = 128;
// The time the syllables may take, from the first one's start to the last one's end.
constexpr double kSpeechSeconds = kMaxSeconds - kRing - double(kLeadIn) / kRate - 0.02;

// How much longer than usual a syllable is: words linger on their last one,
// sentences longer still.
constexpr double kWordEndStretch = 1.15, kSentenceEndStretch = 1.35, kFlourishStretch = 1.3;

// The pause after a word, in syllables of its voice.
double PauseAfter(Mark m, bool last) {
    if (last)
        return 0;
    switch (m) {
    case Mark::None:
        return 0.3;
    case Mark::Comma:
        return 0.8;
    case Mark::Stop:
    case Mark::Exclaim:
    case Mark::Question:
        return 1.4;
    case Mark::Trail:
        return 2.0;
    }
    return 0;
}

// The planned time of the words with their pauses, before any randomness.
double PlannedSeconds(const Voice& v, const std::vector<Word>& words) {
    double units = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        const bool last = i + 1 == words.size();
        units += w.syllables - 1;
        units += EndsSentence(w.mark) ? kSentenceEndStretch * (v.flourish > 0 ? kFlourishStretch : 1.0)
                                      : kWordEndStretch;
        units += PauseAfter(w.mark, last);
    }
    return units * v.syllable;
}

// Fits the words into the clip's time: the longest word loses a syllable until
// they fit; when every word is down to one, words go from the middle (the first
// and the last stay, and so does the mark that ends the line).
void FitWords(const Voice& v, std::vector<Word>& words) {
    // A long line may come out a little quicker than the voice's pace: what
    // runs over (this and the syllables' own unevenness) is squeezed out
    // evenly afterwards.
    const double budget = kSpeechSeconds * 1.08;
    while (PlannedSeconds(v, words) > budget) {
        auto longest = std::max_element(words.begin(), words.end(),
                                        [](const Word& a, const Word& b) { return a.syllables < b.syllables; });
        if (longest->syllables > 1) {
            --longest->syllables;
            continue;
        }
        if (words.size() < 3)
            break;
        const std::size_t middle = words.size() / 2;
        words[middle - 1].mark = std::max(words[middle - 1].mark, words[middle].mark);
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(middle));
    }
}

// How a syllable opens: the formants it starts from, how long they take to
// reach the vowel, a noise burst for a struck consonant, and a nasal murmur
// (the upper formants held back at first).
struct Onset {
    double f1, f2, f3;
    double glide;  // seconds
    double burst;  // 0..1
    bool nasal;
    double weight;  // how often it comes
};
// clang-format off
constexpr std::array<Onset, 8> kOnsets = {{
    {250,  900, 2200, 0.030, 0.5, false, 1.0},  // b
    {250, 1700, 2600, 0.035, 0.6, false, 1.2},  // d
    {250, 2000, 2200, 0.040, 0.5, false, 0.6},  // g
    {250, 1000, 2300, 0.050, 0.0, true,  1.2},  // m
    {250, 1500, 2500, 0.050, 0.0, true,  1.2},  // n
    {360, 1100, 2800, 0.045, 0.0, false, 1.0},  // l
    {300,  700, 2200, 0.060, 0.0, false, 0.7},  // w
    {280, 2200, 3000, 0.060, 0.0, false, 0.7},  // y
}};
// clang-format on
constexpr int kNoOnset = -1;  // the syllable opens on its vowel

struct Syllable {
    double at = 0;      // start, seconds from the first syllable
    double voiced = 0;  // how long the voice sounds
    double from = 0, to = 0;  // pitch at its start and end, semitones from the voice's pitch
    double arch = 0;    // semitones of a rise and fall over it
    double loud = 1;    // 0..1
    int vowel = kA, vowelTo = kA;  // a second vowel makes a glide ("ai", "ou")
    int onset = kNoOnset;
};

// The next of `count` choices, `weight(i)` each.
template <class Weight>
int Pick(Noise& r, int count, Weight weight) {
    double total = 0;
    for (int i = 0; i < count; ++i)
        total += weight(i);
    double x = r.Unit() * total;
    for (int i = 0; i < count; ++i) {
        x -= weight(i);
        if (x < 0)
            return i;
    }
    return count - 1;
}

// The line's syllables: their timing, pitch, loudness, vowels and onsets.
std::vector<Syllable> Plan(const Voice& v, const std::string& text, Noise& r) {
    std::vector<Word> words = WordsOf(text);
    if (words.empty())
        words.push_back({2, 1, Mark::Stop});  // a line of marks alone ("...") still gets a murmur
    for (Word& w : words)
        w.syllables = std::clamp(static_cast<int>(std::lround(w.letters / kLettersPerSyllable)), 1,
                                 kMaxSyllablesPerWord);
    FitWords(v, words);

    std::vector<Syllable> out;
    double t = 0;
    int lastVowel = -1;
    std::size_t first = 0;  // the current sentence's first word
    while (first < words.size()) {
        std::size_t end = first;  // its last word
        while (!EndsSentence(words[end].mark))
            ++end;
        const Mark close = words[end].mark;
        int count = 0;
        for (std::size_t i = first; i <= end; ++i)
            count += words[i].syllables;
        // A "!" lifts the whole sentence and a "?" keeps it from sinking.
        const double lift = close == Mark::Exclaim ? 2.5 : 0;
        const double fall = close == Mark::Question ? 1.0 : 2.0;  // semitones over the sentence
        const double loud = close == Mark::Exclaim ? 1.1 : close == Mark::Trail ? 0.85 : 1.0;
        int k = 0;  // syllable in the sentence
        for (std::size_t wi = first; wi <= end; ++wi) {
            const Word& w = words[wi];
            for (int si = 0; si < w.syllables; ++si, ++k) {
                Syllable s;
                const bool wordEnd = si + 1 == w.syllables, sentenceEnd = wordEnd && wi == end;
                const bool stressed = w.syllables > 1 ? si == 0 : r.Unit() < 0.3;
                // Pitch: the sentence's drift, a stray either way, the voice's
                // hop, and a little more on a stressed syllable.
                const double drift = fall / 2 - fall * k / std::max(count - 1, 1);
                const double hop = (out.size() % 2 ? -0.5 : 0.5) * v.bounce;
                const double p = lift + drift + hop + v.range * 0.5 * r.Next() + (stressed ? v.range * 0.3 : 0);
                s.from = p;
                s.to = r.Unit() < 0.25 ? p + v.glide * 0.6 : p - v.glide * (0.4 + 0.6 * r.Unit());
                s.loud = loud * (stressed ? 1.0 : 0.78 + 0.1 * r.Unit());
                double stretch = wordEnd ? kWordEndStretch : 1.0;
                if (wordEnd && w.mark == Mark::Comma)
                    s.to = p + 1.5;  // more to come
                if (sentenceEnd) {
                    stretch = kSentenceEndStretch;
                    if (close == Mark::Question) {
                        s.from = p + 1;
                        s.to = p + 7;
                    } else if (close == Mark::Exclaim) {
                        s.from = p + 1;
                        s.to = p + 4;
                        s.arch = 1;
                    } else {
                        s.to = p - 3 - v.glide;
                        if (close == Mark::Trail)
                            s.loud *= 0.8;
                    }
                    if (v.flourish > 0 && close != Mark::Question) {
                        s.arch += v.flourish;
                        stretch *= kFlourishStretch;
                    }
                } else if (wi == end && si + 2 == w.syllables && close == Mark::Question) {
                    s.to = p;  // the question's rise starts low
                }
                // Vowel: by the voice's liking, rarely the same twice running;
                // now and then gliding into a second one.
                s.vowel = Pick(r, kVowels, [&](int i) { return v.vowels[static_cast<std::size_t>(i)]; });
                if (s.vowel == lastVowel)
                    s.vowel = Pick(r, kVowels, [&](int i) { return v.vowels[static_cast<std::size_t>(i)]; });
                s.vowelTo = s.vowel;
                if (r.Unit() < 0.15)
                    s.vowelTo = Pick(r, kVowels, [&](int i) {
                        return i == s.vowel ? 0.0 : v.vowels[static_cast<std::size_t>(i)];
                    });
                lastVowel = s.vowel;
                // Onset: a word opens on its vowel now and then, a syllable
                // inside a word hardly ever.
                const double bare = si == 0 ? 0.3 : 0.05;
                s.onset = r.Unit() < bare ? kNoOnset
                                          : Pick(r, static_cast<int>(kOnsets.size()), [](int i) {
                                                return kOnsets[static_cast<std::size_t>(i)].weight;
                                            });
                // Timing: the voice's pace, a little uneven; the voice sounds
                // for its legato share and lingers at a sentence's end.
                const double length = v.syllable * stretch * (1 + v.sway * r.Next());
                s.at = t;
                s.voiced = length * (sentenceEnd ? std::max(v.legato, 0.9) : v.legato);
                out.push_back(s);
                t += length;
            }
            const double pause = PauseAfter(w.mark, wi + 1 == words.size());
            t += v.syllable * pause * (1 + 0.5 * v.sway * r.Next());
        }
        first = end + 1;
    }
    // Squeezes everything evenly when the line runs over its time (a long
    // line, or the syllables' unevenness).
    const double used = out.back().at + out.back().voiced;
    if (used > kSpeechSeconds)
        for (Syllable& s : out) {
            s.at *= kSpeechSeconds / used;
            s.voiced *= kSpeechSeconds / used;
        }
    return out;
}

// ---- Sound ----

double Smooth(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// One syllable, starting at once and ringing `kRing` past its voice.
std::vector<float> Utter(const Voice& v, const Syllable& s, std::uint32_t seed) {
    std::vector<float> out(static_cast<std::size_t>((s.voiced + kRing) * kRate));
    Noise noise(seed);
    // The formants' q: bandwidths of about 60 to 250 Hz, as in a voice.
    constexpr double kQ1 = 5, kQ2 = 9, kQ3 = 12;
    Svf tone(Svf::Mode::Low, 0.6), f1(Svf::Mode::Band, kQ1), f2(Svf::Mode::Band, kQ2), f3(Svf::Mode::Band, kQ3),
        burstBand(Svf::Mode::Band, 1.5);
    const Vowel& a = kVowelTable[static_cast<std::size_t>(s.vowel)];
    const Vowel& b = kVowelTable[static_cast<std::size_t>(s.vowelTo)];
    const bool opens = s.onset != kNoOnset;
    const Onset on = opens ? kOnsets[static_cast<std::size_t>(s.onset)] : Onset{a.f1, a.f2, a.f3, 0, 0, false, 0};
    const double attack = std::min(0.018, s.voiced * 0.3), release = std::min(0.045, s.voiced * 0.5);
    const double wobblePhase = 2 * kPi * noise.Unit();
    double phase = 0, cycleRate = 1, cycleGain = 1;
    int cycle = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate, k = std::min(1.0, t / s.voiced);
        const double env = t >= s.voiced ? 0 : Smooth(t / attack) * Smooth((s.voiced - t) / release);
        // The buzz: pitch gliding from `from` to `to`, the arch over it, the
        // wobble, and each cycle a little uneven in a rough voice.
        const double semis = s.from + (s.to - s.from) * Smooth(k) + s.arch * std::sin(kPi * k) +
                             v.wobble * std::sin(2 * kPi * 5.3 * t + wobblePhase);
        const double hz = v.pitch * std::pow(2.0, semis / 12) * cycleRate;
        phase += hz / kRate;
        if (phase >= 1) {
            phase -= 1;
            ++cycle;
            cycleRate = 1 + 0.04 * v.rough * noise.Next();
            cycleGain = 1 - v.rough * (cycle % 2 ? 0.35 : 0.0) - 0.25 * v.rough * noise.Unit();
            if (noise.Unit() < v.crackle) {  // a creak: one slow, hard beat
                cycleRate *= 0.5;
                cycleGain = 1.2;
            }
        }
        const double buzz = tone.Step(Osc(Wave::Saw, phase, noise, hz / kRate) * cycleGain, v.tone);
        const double excite = env * (buzz * (1 - v.breath) + noise.Next() * v.breath * 0.6);
        // The formants: from the onset's into the vowel, then towards the
        // second vowel over the syllable's second half.
        const double g = on.glide > 0 ? Smooth(t / on.glide) : 1.0;
        const double d = s.vowelTo != s.vowel ? Smooth((k - 0.45) / 0.45) : 0.0;
        const double to1 = a.f1 + (b.f1 - a.f1) * d, to2 = a.f2 + (b.f2 - a.f2) * d, to3 = a.f3 + (b.f3 - a.f3) * d;
        const double hz1 = (on.f1 + (to1 - on.f1) * g) * v.size, hz2 = (on.f2 + (to2 - on.f2) * g) * v.size,
                     hz3 = (on.f3 + (to3 - on.f3) * g) * v.size;
        const double upper = on.nasal ? 0.25 + 0.75 * g : 1.0;
        // A band filter's gain at its centre is its q: each is brought back to
        // one, and the signs alternate so that the bands do not cancel between
        // them.
        double y = f1.Step(excite, hz1) / kQ1 - 0.8 * upper * f2.Step(excite, hz2) / kQ2 +
                   0.5 * upper * f3.Step(excite, hz3) / kQ3;
        // A struck consonant: a tick of noise where the upper formants are.
        if (on.burst > 0 && v.crisp > 0 && t < 0.015) {
            const double tick = noise.Next() * std::min(1.0, t / 0.001) * std::exp(-t / 0.003);
            y += burstBand.Step(tick, (hz2 + hz3) / 2) * 0.2 * on.burst * v.crisp;
        }
        out[i] = static_cast<float>(y * s.loud);
    }
    return out;
}

std::uint32_t SeedOf(int line, const std::string& text) {
    std::uint32_t h = 2166136261u ^ (static_cast<std::uint32_t>(line) * 2654435761u);
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h ? h : 1;
}

// Voices sit under the effects (which are at 0.13) and under the music they
// play over: the loudest tenth of a second at this RMS, peaks held under the
// ceiling (-6 dBFS; a clip stays below -3 dBFS after encoding).
constexpr double kLoudness = 0.1;
constexpr double kCeiling = 0.5;
constexpr double kHeadroomDb = 3.0;
// Small files: one channel at half the pack's rate (nothing in a murmur
// reaches above 7 kHz), Vorbis at a low quality.
constexpr int kClipRate = kRate / 2;
constexpr float kQuality = 0.1f;

// A line's murmur, finished: rumble and the very top taken off, evened out to
// the voices' loudness, peaks limited, the lead-in put before it. Both
// channels of the buffer hold the same samples; the clip is written from one.
Buffer Murmur(const Voice& v, const Speech& sp) {
    const std::uint32_t seed = SeedOf(sp.line, sp.text);
    Noise r(seed);
    for (int i = 0; i < 4; ++i)
        r.Next();  // nearby seeds go their own ways
    const std::vector<Syllable> plan = Plan(v, sp.text, r);
    std::vector<float> mono;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const std::vector<float> one = Utter(v, plan[i], seed ^ static_cast<std::uint32_t>((i + 1) * 0x9E3779B9u));
        const auto at = static_cast<std::size_t>(std::lround(plan[i].at * kRate));
        if (mono.size() < at + one.size())
            mono.resize(at + one.size(), 0.f);
        for (std::size_t j = 0; j < one.size(); ++j)
            mono[at + j] += one[j];
    }
    Buffer b;
    b.left = mono;
    b.right = std::move(mono);
    HighPass(b, 60, false);
    LowPass(b, 6500, false);
    b.FadeEdges(1, 10);  // the filters' own tails end at silence too
    const double loudness = b.LoudestRms(0.1), peak = b.Peak();
    if (loudness > 0 && peak > 0) {
        const double allowed = kCeiling * std::pow(10.0, kHeadroomDb / 20);
        b.Gain(std::min(kLoudness / loudness, allowed / peak));
        Limit(b, kCeiling * 0.98, false);  // the half-rate filter may ring a touch above a peak
    }
    Buffer padded;
    padded.Resize(kLeadIn);
    padded.Mix(b, kLeadIn, 1.0);
    return padded;
}

// Every other sample, after a lowpass that leaves nothing above the new
// rate's top to fold back: a windowed sinc (Blackman), flat to 7.5 kHz,
// down 75 dB from 11 kHz. Outside the samples is silence.
std::vector<float> HalfRate(const std::vector<float>& in) {
    constexpr int kTaps = 63, kMid = kTaps / 2;
    constexpr double kCutoff = 9000.0 / kRate;  // cycles per sample
    std::array<double, kTaps> taps{};
    double sum = 0;
    for (int i = 0; i < kTaps; ++i) {
        const double x = i - kMid, w = 2 * kPi * i / (kTaps - 1);
        const double sinc = x == 0 ? 2 * kCutoff : std::sin(2 * kPi * kCutoff * x) / (kPi * x);
        taps[static_cast<std::size_t>(i)] = sinc * (0.42 - 0.5 * std::cos(w) + 0.08 * std::cos(2 * w));
        sum += taps[static_cast<std::size_t>(i)];
    }
    std::vector<float> out((in.size() + 1) / 2);
    for (std::size_t j = 0; j < out.size(); ++j) {
        double y = 0;
        for (int i = 0; i < kTaps; ++i) {
            const long at = static_cast<long>(2 * j) + i - kMid;
            if (at >= 0 && at < static_cast<long>(in.size()))
                y += taps[static_cast<std::size_t>(i)] * in[static_cast<std::size_t>(at)];
        }
        out[j] = static_cast<float>(y / sum);
    }
    return out;
}

std::string Format(const char* fmt, double a, double b = 0) {
    char line[160];
    std::snprintf(line, sizeof line, fmt, a, b);
    return line;
}

// What a finished clip must be: the same as any sound played once (checks.h)
// - under the ceiling, not silent, no DC, silence at both ends - and the length
// and loudness of a murmur. `clip` is what goes into the file: `b` at half rate.
std::vector<std::string> CheckClip(const Buffer& b, const std::vector<float>& clip) {
    const std::size_t n = b.Frames();
    if (n == 0 || clip.empty())
        return {"no samples"};
    std::vector<std::string> problems;
    double peak = b.Peak();
    for (float x : clip)
        peak = std::max(peak, double(std::fabs(x)));
    if (peak > kCeiling + 1e-6)
        problems.push_back(Format("peak %.3f above the ceiling %.3f", peak, kCeiling));
    if (peak < 0.05)
        problems.push_back(Format("nearly silent (peak %.4f)", peak));
    double dc = 0;
    for (float x : b.left)
        dc += x;
    if (std::fabs(dc) / double(n) > 0.002)
        problems.push_back(Format("DC offset %.4f", std::fabs(dc) / double(n)));
    const double first = std::max(std::fabs(b.left.front()), std::fabs(clip.front()));
    const double last = std::max(std::fabs(b.left.back()), std::fabs(clip.back()));
    if (first > 1e-3 || last > 1e-3)
        problems.push_back(Format("does not start and end at silence (%.4f, %.4f)", first, last));
    if (b.Seconds() < 0.1 || b.Seconds() > kMaxSeconds)
        problems.push_back(Format("clip of %.2f s (voice clips are 0.1-%.1f s)", b.Seconds(), kMaxSeconds));
    const double loudness = b.LoudestRms(0.1);
    if (loudness > kLoudness * 1.01 || loudness < kLoudness * 0.7)
        problems.push_back(Format("loudness %.3f, not near %.3f", loudness, kLoudness));
    return problems;
}

}  // namespace

int WriteVoices(const std::string& outDir, const std::string& wavDir) {
    namespace fs = std::filesystem;
    const fs::path script = fs::path(outDir) / "Local" / "English" / "Txt" / "DialogsInput.txt";
    std::ifstream in(script, std::ios::binary);
    if (!in) {
        std::cout << "gen_sounds: no dialog script at " << script.string() << ": no voice clips written\n";
        return 0;
    }
    std::stringstream text;
    text << in.rdbuf();
    const fs::path folder = fs::path(outDir) / "sfx" / "Chats";
    int failures = 0;
    std::set<std::string> written;
    for (const Speech& sp : SpeechLines(text.str())) {
        const std::string clip = ClipName(sp.line);
        const Buffer b = Murmur(VoiceOf(sp.speaker), sp);
        const std::vector<float> half = HalfRate(b.left);
        for (const std::string& p : CheckClip(b, half)) {
            std::cerr << "gen_sounds: Chats/" << clip << " (" << sp.speaker << ", line " << sp.line << "): " << p
                      << "\n";
            ++failures;
        }
        const std::string path = (folder / clip).string();
        if (!WriteOggChannels(path, {&half}, kClipRate, kQuality, sp.speaker + ", line " + std::to_string(sp.line))) {
            std::cerr << "gen_sounds: cannot write " << path << "\n";
            ++failures;
        }
        if (!wavDir.empty()) {
            fs::path wav = fs::path(wavDir) / "Chats" / clip;
            wav.replace_extension(".wav");
            if (!WriteWav(wav.string(), b)) {
                std::cerr << "gen_sounds: cannot write " << wav.string() << "\n";
                ++failures;
            }
        }
        written.insert(clip);
    }
    // Clips of lines that are no longer speech (or no longer there) go.
    int removed = 0;
    std::error_code ec;
    std::vector<fs::path> stale;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".ogg" && !written.count(e.path().filename().string()))
            stale.push_back(e.path());
    for (const fs::path& p : stale) {
        if (fs::remove(p, ec))
            ++removed;
        else {
            std::cerr << "gen_sounds: cannot remove " << p.string() << "\n";
            ++failures;
        }
    }
    std::cout << "gen_sounds: " << written.size() << " voice clips written to " << folder.string();
    if (removed)
        std::cout << ", " << removed << " no longer in the script removed";
    std::cout << "\n";
    return failures;
}

}  // namespace gs

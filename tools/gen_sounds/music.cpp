// The music: nine seamless loops and two stings. Each loop is written out here
// section by section — its chords, who plays what, where the theme comes back
// — and is a whole number of bars long, over a minute, with its end running
// straight into its start. The themes are generated from a seed and a rhythm
// style (theme.cpp); everything else is as written.
//
// Ranges: melodies sit around C5-C6, accompaniment around C4, bass C2-C3.
#include "sounds.h"

#include "parts.h"

namespace gs {

namespace {

using namespace inst;

// ---- rhythm styles of the themes ----

// Lively, for the town and the menu.
ThemeStyle Bouncy(int low, int high) {
    return {{"x--x --x- x--- x---", "x-x- x--- x-x- x---", "x--- x-x- x--- ----", "x-x- --x- x--- ....",
             "x--x --x- ---- x-x-"},
            "x-x- x--- x--- ----",
            "x--- x--- x--- ----",
            low,
            high,
            0.25};
}

// Room to breathe: the level tracks keep out of the player's way.
ThemeStyle Sparse(int low, int high) {
    return {{"x--- ---- x-x- x---", "x--- x--- ---- ....", ".... x-x- x--- ----", "x-x- x--- ---- ....",
             "x--x --x- ---- ...."},
            "x--- x--- x--- ----",
            "x--- ---- x--- ----",
            low,
            high,
            0.2};
}

// Slow and singing, four beats.
ThemeStyle Gentle(int low, int high) {
    return {{"x--- --x- x--- x---", "x--- x--- x-x- x---", "x--x --x- x--- ----", "x--- ---- x--- x---"},
            "x--- x--- x--- ----",
            "x--- x--- ---- ----",
            low,
            high,
            0.2};
}

// Three beats, for the story scenes.
ThemeStyle Waltz(int low, int high) {
    return {{"x--- --x- x-x-", "x--- x--- x---", "x----- x-x-x-", "x--- ---- x---"},
            "x--- x--- ----",
            "x--- ---- ----",
            low,
            high,
            0.2};
}

// A room for each mood.
Room Hall() { return {0.78, 0.45, 1.0, 20}; }
Room Parlour() { return {0.55, 0.55, 0.9, 10}; }

}  // namespace

// Main menu, "welcome home": C major at 92, a soft electric piano and a
// music-box bell over a warm pad, a light beat. Intro, A, B, A again with the
// flute joining in. 28 bars.
Buffer MenuTheme() {
    const Key key = Major(60);
    const int spb = 16;
    Score s(92, 4, 28, true, 108);
    s.SetFeel(4, 0.06);
    const Changes intro = Progression("Cmaj7 | Am7 | Fmaj7 | G7sus4 G7", 0, spb);
    const Changes a = Progression("C | Am | F | G | C | Am | Dm7 G7 | C", 4, spb);
    const Changes b = Progression("F | G | Em7 | Am | Dm7 | G | Fmaj7 | G7sus4 G7", 12, spb);
    const Changes a2 = Progression("C | Am | F | G | C | Am | Dm7 G7 | C G7", 20, spb);
    Changes all = intro;
    for (const Changes* part : {&a, &b, &a2})
        all.insert(all.end(), part->begin(), part->end());

    PadPart(s, GlassPad, all, 52, 72, 4, 0.2, 0, 0.5);
    ArpPart(s, EPiano, intro, "0-1- 2-3- 4-3- 2-1-", 55, 0.32, -0.2, 0.4);
    BassPart(s, Bass, key, intro, "1--- ---- ---- 5---", 36, 0.55, 0.05);
    CompPart(s, EPiano, a, "x--- --x- --x- ----", 55, 72, 3, 0.3, -0.25, 0.35);
    CompPart(s, EPiano, b, "x--- ---- x--- --x-", 55, 72, 3, 0.28, -0.25, 0.35);
    CompPart(s, EPiano, a2, "x--- --x- --x- ----", 55, 72, 3, 0.3, -0.25, 0.35);
    BassPart(s, Bass, key, a, "1--- ---5 1--- -a--", 36, 0.65, 0.05);
    BassPart(s, Bass, key, b, "1--- --5- 8--- 5-a-", 36, 0.65, 0.05);
    BassPart(s, Bass, key, a2, "1--- ---5 1--- -a--", 36, 0.65, 0.05);

    const Line themeA = MakeTheme(key, a, spb, Bouncy(67, 84), 1081);
    const Line themeB = MakeTheme(key, b, spb, Gentle(65, 81), 1082);
    LinePart(s, Celesta, themeA, 0, 0.55, 0.15, 0.5);
    LinePart(s, Flute, themeB, 0, 0.5, 0.1, 0.5);
    LinePart(s, Glock, GuideTones(b, 76, 88, 16), 0, 0.22, 0.35, 0.6);
    const Line again = Ornament(Moved(themeA, 16, spb), key, a2, 1083);
    LinePart(s, Celesta, again, 0, 0.5, 0.2, 0.5);
    LinePart(s, Flute, Harmony(again, a2), 0, 0.32, -0.2, 0.5);

    const Groove beat = {{Kick, 36, "X--- ---- x--- ----", 0.55, 0, 0},
                         {Shaker, 0, "..x. ..x. ..x. .ox.", 0.22, 0.3, 0.1},
                         {Brush, 0, ".... x--- .... x---", 0.3, -0.1, 0.2}};
    const Groove light = {{Shaker, 0, "..x. ..x. ..x. ..x.", 0.18, 0.3, 0.1}};
    DrumPart(s, light, 0, 4);
    DrumPart(s, beat, 4, 24);
    return s.RenderLoop(Hall(), 0.35);
}

// The city map, "a busy harbour town": A major at 126, an accordion-like reed
// with the theme, pizzicato strings on the off-beats, an upright bass walking
// between roots and fifths, wood block and shaker. A, A with glockenspiel, B,
// a four-bar break, A once more. 36 bars.
Buffer TownTheme() {
    const Key key = Major(69);
    const int spb = 16;
    Score s(126, 4, 36, true, 107);
    s.SetFeel(3, 0.08);
    const Changes a = Progression("A | D | E | A | F#m | D | E7 | A", 0, spb);
    const Changes a2 = Later(a, 8, spb);
    const Changes b = Progression("D | E | C#m | F#m | D | A/C# | Bm7 | E7", 16, spb);
    const Changes brk = Progression("D | E | D | E7", 24, spb);
    const Changes a3 = Progression("A | D | E | A | F#m | D | E7 | A E7", 28, spb);
    Changes all = a;
    for (const Changes* part : {&a2, &b, &brk, &a3})
        all.insert(all.end(), part->begin(), part->end());

    BassPart(s, Upright, key, a, "1--- 5--- 1--- 5---", 40, 0.8, 0.05);
    BassPart(s, Upright, key, a2, "1--- 5--- 1--- 5-a-", 40, 0.8, 0.05);
    BassPart(s, Upright, key, b, "1--- 3--- 5--- a---", 40, 0.8, 0.05);
    BassPart(s, Upright, key, brk, "1--- ---- 5--- ----", 40, 0.7, 0.05);
    BassPart(s, Upright, key, a3, "1--- 5--- 1--- 5-a-", 40, 0.8, 0.05);
    for (const Changes* part : {&a, &a2, &b, &a3})
        CompPart(s, Pizz, *part, "..x- ..x- ..x- ..x-", 57, 74, 3, 0.38, 0.25, 0.3);
    CompPart(s, Pizz, brk, "x-x- ..x- x-x- ..x-", 57, 74, 3, 0.34, 0.25, 0.35);
    PadPart(s, Strings, all, 55, 72, 3, 0.1, -0.1, 0.5);

    const Line themeA = MakeTheme(key, a, spb, Bouncy(69, 86), 1071);
    const Line themeB = MakeTheme(key, b, spb, Bouncy(66, 83), 1072);
    LinePart(s, Reed, themeA, 0, 0.5, -0.15, 0.35);
    const Line second = Ornament(Moved(themeA, 8, spb), key, a2, 1073);
    LinePart(s, Reed, second, 0, 0.48, -0.15, 0.35);
    LinePart(s, Glock, second, 12, 0.22, 0.3, 0.5);
    LinePart(s, Marimba, themeB, 0, 0.6, 0.2, 0.35);
    LinePart(s, Reed, GuideTones(b, 62, 74, 8), 0, 0.28, -0.3, 0.35);
    ArpPart(s, Glock, brk, "0.1. 2.1. 0.1. 2.3.", 74, 0.24, 0.3, 0.5);
    ArpPart(s, Marimba, brk, "..0. ..1. ..2. ..1.", 62, 0.4, -0.2, 0.3);
    const Line last = Moved(themeA, 28, spb);
    LinePart(s, Reed, last, 0, 0.5, -0.15, 0.35);
    LinePart(s, Reed, Harmony(last, a3), 0, 0.3, 0.15, 0.35);
    LinePart(s, Glock, last, 12, 0.18, 0.3, 0.5);

    const Groove beat = {{Kick, 36, "X--- x--- X--- x---", 0.5, 0, 0},
                         {Block, 79, ".... x... .... x..o", 0.3, -0.2, 0.15},
                         {Shaker, 0, "xoxo xoxo xoxo xoxo", 0.2, 0.3, 0.1}};
    const Groove lift = {{Kick, 36, "X--- ---- X--- ----", 0.45, 0, 0},
                         {Shaker, 0, "x.x. x.x. x.x. x.xo", 0.18, 0.3, 0.1}};
    DrumPart(s, beat, 0, 24);
    DrumPart(s, lift, 24, 4);
    DrumPart(s, beat, 28, 8);
    // A tom run into the last A.
    for (int i = 0; i < 4; ++i)
        s.Play(Tom, 27 * spb + 12 + i, 1, 50 - 3 * i, 0.35, -0.2 + 0.15 * i, 0.2);
    return s.RenderLoop(Parlour(), 0.3);
}

// Story scenes, "tender": E flat major in three beats at 78, a harp rocking in
// broken chords under a flute, soft strings, a celesta answering. A, B, A
// ornamented, a quieter C. 32 bars.
Buffer StoryTheme() {
    const Key key = Major(63);
    const int spb = 12;
    Score s(78, 3, 32, true, 106);
    s.SetFeel(6, 0.06);
    const Changes a = Progression("Eb | Ab | Bb | Eb | Cm | Ab | Fm7 | Bb7", 0, spb);
    const Changes b = Progression("Ab | Bb | Gm | Cm | Ab | Eb/G | Fm7 | Bb7", 8, spb);
    const Changes a2 = Later(a, 16, spb);
    const Changes c = Progression("Cm | Ab | Eb | Bb | Ab | Eb/G | Fm7 | Bb7", 24, spb);
    Changes all = a;
    for (const Changes* part : {&b, &a2, &c})
        all.insert(all.end(), part->begin(), part->end());

    ArpPart(s, Harp, all, "0-1- 2-3- 2-1-", 51, 0.42, -0.15, 0.5);
    PadPart(s, Strings, all, 55, 70, 3, 0.11, 0.1, 0.6);
    BassPart(s, Upright, key, all, "1--- ---- 5---", 39, 0.5, 0.2);

    const Line themeA = MakeTheme(key, a, spb, Waltz(67, 82), 1061);
    const Line themeB = MakeTheme(key, b, spb, Waltz(67, 84), 1062);
    const Line themeC = MakeTheme(key, c, spb, Waltz(63, 79), 1063);
    LinePart(s, Flute, themeA, 0, 0.5, 0.1, 0.55);
    LinePart(s, Celesta, themeB, 0, 0.45, 0.2, 0.6);
    LinePart(s, Flute, GuideTones(b, 60, 72, 12), 0, 0.22, -0.2, 0.6);
    const Line again = Ornament(Moved(themeA, 16, spb), key, a2, 1064);
    LinePart(s, Flute, again, 0, 0.5, 0.1, 0.55);
    LinePart(s, Celesta, Harmony(again, a2), 12, 0.2, 0.3, 0.6);
    LinePart(s, EPiano, themeC, 0, 0.42, 0.05, 0.55);
    return s.RenderLoop(Hall(), 0.42);
}

// Calm: D flat major at 70, an airy pad, thumb piano in slow broken chords and
// a few electric piano notes floating over a round bass. No drums. A, B, A.
// 24 bars.
Buffer CalmTheme() {
    const Key key = Major(61);
    const int spb = 16;
    Score s(70, 4, 24, true, 105);
    s.SetFeel(6, 0.08);
    const Changes a = Progression("Db | Gbmaj7 | Db | Ab | Bbm7 | Gbmaj7 | Ebm7 | Ab7sus4 Ab", 0, spb);
    const Changes b = Progression("Gbmaj7 | Ab | Fm7 | Bbm7 | Gbmaj7 | Ab | Gb | Ab7sus4 Ab", 8, spb);
    const Changes a2 = Later(a, 16, spb);
    Changes all = a;
    for (const Changes* part : {&b, &a2})
        all.insert(all.end(), part->begin(), part->end());

    PadPart(s, GlassPad, all, 53, 72, 4, 0.22, 0, 0.6);
    ArpPart(s, Kalimba, a, "0--- 2--- 1--- 3---", 61, 0.38, 0.25, 0.5);
    ArpPart(s, Kalimba, b, "0-2- --1- 3--- 2---", 61, 0.36, 0.25, 0.5);
    ArpPart(s, Kalimba, a2, "0--- 2-1- --3- 4---", 61, 0.38, 0.25, 0.5);
    BassPart(s, Bass, key, all, "1--- ---- ---- 5---", 37, 0.5, 0.1);

    const Line themeA = MakeTheme(key, a, spb, Gentle(68, 82), 1051);
    const Line themeB = MakeTheme(key, b, spb, Gentle(65, 80), 1052);
    LinePart(s, EPiano, themeA, 0, 0.42, -0.15, 0.55);
    LinePart(s, Celesta, themeB, 0, 0.38, 0.15, 0.6);
    LinePart(s, EPiano, Ornament(Moved(themeA, 16, spb), key, a2, 1053), 0, 0.4, -0.15, 0.55);
    LinePart(s, Strings, GuideTones(a2, 60, 72, 16), 0, 0.14, -0.3, 0.6);
    const Groove breath = {{Shaker, 0, "..x. .... ..x. ....", 0.08, 0.3, 0.2}};
    DrumPart(s, breath, 8, 8);
    return s.RenderLoop(Hall(), 0.45);
}

// ---- level tracks: a groove first, a light tune on top ----

// Level 1, "morning on the quay": F major at 104, marimba tune, ukulele
// strums, bouncing bass, shaker and wood block. 28 bars.
Buffer LevelTrack1() {
    const Key key = Major(65);
    const int spb = 16;
    Score s(104, 4, 28, true, 301);
    s.SetFeel(3, 0.07);
    const Changes a = Progression("F | Dm | Bb | C | F | Dm | Gm7 | C7", 0, spb);
    const Changes a2 = Later(a, 8, spb);
    const Changes b = Progression("Bb | C | Am | Dm | Gm7 | C | Bb | C7", 16, spb);
    const Changes brk = Progression("Bb | C | Bb | C7", 24, spb);
    Changes all = a;
    for (const Changes* part : {&a2, &b, &brk})
        all.insert(all.end(), part->begin(), part->end());

    CompPart(s, Uke, all, "X-x. .x.x X-x. .x.x", 60, 72, 4, 0.3, 0.3, 0.25, 0.15);
    BassPart(s, Bass, key, all, "1--1 --5- 1--1 --a-", 41, 0.7, 0.05);
    const Line themeA = MakeTheme(key, a, spb, Sparse(69, 84), 3011);
    const Line themeB = MakeTheme(key, b, spb, Sparse(65, 81), 3012);
    LinePart(s, Marimba, themeA, 0, 0.55, -0.15, 0.3);
    LinePart(s, Marimba, Ornament(Moved(themeA, 8, spb), key, a2, 3013), 0, 0.55, -0.15, 0.3);
    LinePart(s, Pizz, GuideTones(a2, 67, 79, 8), 0, 0.25, 0.35, 0.3);
    LinePart(s, Marimba, themeB, 0, 0.5, -0.1, 0.3);
    LinePart(s, Glock, GuideTones(b, 79, 91, 16), 0, 0.14, 0.3, 0.5);
    ArpPart(s, Marimba, brk, "0.1. 2.1. 3.2. 1.2.", 65, 0.38, -0.2, 0.3);

    const Groove beat = {{Kick, 36, "X--- ---- x--- ----", 0.5, 0, 0},
                         {Shaker, 0, "x.xo x.xo x.xo x.xo", 0.2, 0.35, 0.1},
                         {Block, 84, ".... x... .... x...", 0.22, -0.25, 0.15}};
    const Groove lighter = {{Shaker, 0, "x.xo x.xo x.xo x.xo", 0.18, 0.35, 0.1},
                            {Block, 84, ".... x... .... x.x.", 0.2, -0.25, 0.15}};
    DrumPart(s, beat, 0, 24);
    DrumPart(s, lighter, 24, 4);
    return s.RenderLoop(Parlour(), 0.28);
}

// Level 2, "sunny deck": D major at 116 with a little swing in the sixteenths,
// electric piano chords off the beat, glockenspiel tune, a syncopated bass,
// brushes. A, B, A, and a lighter C where a thumb piano and the marimba take
// over. 32 bars.
Buffer LevelTrack2() {
    const Key key = Major(62);
    const int spb = 16;
    Score s(116, 4, 32, true, 302);
    s.SetSwing(0.12, 1);
    s.SetFeel(3, 0.07);
    const Changes a = Progression("D | Bm7 | Em7 | A7 | D | Bm7 | G | A7", 0, spb);
    const Changes b = Progression("G | A | F#m7 | Bm7 | Em7 | A | G | A7sus4 A7", 8, spb);
    const Changes a2 = Later(a, 16, spb);
    const Changes c = Progression("Gmaj7 | F#m7 | Em7 | A7 | Gmaj7 | F#m7 | Em7 | A7", 24, spb);
    Changes all = a;
    for (const Changes* part : {&b, &a2, &c})
        all.insert(all.end(), part->begin(), part->end());

    CompPart(s, EPiano, all, "..x. ..x. ..x. ..xx", 57, 74, 3, 0.3, -0.25, 0.25);
    BassPart(s, Bass, key, all, "1--. ..1. --5- ..a.", 38, 0.72, 0.05);
    const Line themeA = MakeTheme(key, a, spb, Sparse(74, 88), 3021);
    const Line themeB = MakeTheme(key, b, spb, Sparse(71, 86), 3022);
    LinePart(s, Glock, themeA, 0, 0.4, 0.2, 0.4);
    LinePart(s, Glock, themeB, 0, 0.38, 0.2, 0.4);
    LinePart(s, Pad, GuideTones(b, 62, 74, 16), 0, 0.16, -0.3, 0.5);
    const Line again = Ornament(Moved(themeA, 16, spb), key, a2, 3023);
    LinePart(s, Glock, again, 0, 0.4, 0.2, 0.4);
    LinePart(s, Marimba, again, -12, 0.3, -0.1, 0.3);
    ArpPart(s, Kalimba, c, "0.2. 1.3. 2.4. 3.1.", 62, 0.36, 0.3, 0.4);
    LinePart(s, Marimba, MakeTheme(key, c, spb, Sparse(66, 81), 3024), 0, 0.42, -0.15, 0.35);
    PadPart(s, Pad, c, 57, 72, 3, 0.12, -0.2, 0.5);

    const Groove beat = {{Kick, 36, "X--- ---x --x- ----", 0.5, 0, 0},
                         {Brush, 0, ".... X... .... X..o", 0.32, -0.1, 0.2},
                         {Hat, 0, "x.ox x.ox x.ox x.ox", 0.14, 0.3, 0.05}};
    const Groove soft = {{Kick, 36, "X--- ---- x--- ----", 0.45, 0, 0},
                         {Hat, 0, "x.o. x.o. x.o. x.o.", 0.12, 0.3, 0.05}};
    DrumPart(s, beat, 0, 24);
    DrumPart(s, soft, 24, 8);
    return s.RenderLoop(Parlour(), 0.28);
}

// Level 3, "lanterns on the water": B flat major at 96, a light bossa: thumb
// piano broken chords, flute tune, rim clicks and hand drums, an upright bass
// on root and fifth. A, A ornamented, B, a four-bar break. 28 bars.
Buffer LevelTrack3() {
    const Key key = Major(70);
    const int spb = 16;
    Score s(96, 4, 28, true, 303);
    s.SetFeel(4, 0.07);
    const Changes a = Progression("Bbmaj7 | Gm7 | Cm7 | F7 | Bbmaj7 | Gm7 | Cm7 | F7", 0, spb);
    const Changes a2 = Later(a, 8, spb);
    const Changes b = Progression("Ebmaj7 | F | Dm7 | Gm7 | Ebmaj7 | F | Cm7 | F7sus4 F7", 16, spb);
    const Changes brk = Progression("Ebmaj7 | F | Ebmaj7 | F7", 24, spb);
    Changes all = a;
    for (const Changes* part : {&a2, &b, &brk})
        all.insert(all.end(), part->begin(), part->end());

    ArpPart(s, Kalimba, all, "0.2. 1.3. .2.1 .3.2", 62, 0.34, 0.25, 0.35);
    PadPart(s, GlassPad, all, 55, 70, 3, 0.12, -0.1, 0.5);
    BassPart(s, Upright, key, all, "1--. ..5. 1--. ..5.", 34, 0.8, 0.05);
    const Line themeA = MakeTheme(key, a, spb, Sparse(70, 86), 3031);
    const Line themeB = MakeTheme(key, b, spb, Sparse(67, 82), 3032);
    LinePart(s, Flute, themeA, 0, 0.42, -0.15, 0.4);
    LinePart(s, Flute, Ornament(Moved(themeA, 8, spb), key, a2, 3033), 0, 0.42, -0.15, 0.4);
    LinePart(s, Celesta, Harmony(Moved(themeA, 8, spb), a2), 0, 0.2, 0.3, 0.5);
    LinePart(s, Flute, themeB, 0, 0.4, -0.15, 0.4);
    LinePart(s, Strings, GuideTones(b, 58, 70, 16), 0, 0.12, 0.3, 0.5);

    const Groove bossa = {{Kick, 36, "X--. ..x. X--. ..x.", 0.42, 0, 0},
                          {Block, 77, "x..x ..x. ..x. .x..", 0.2, -0.3, 0.15},
                          {Shaker, 0, "xoxo xoxo xoxo xoxo", 0.16, 0.3, 0.1},
                          {Bongo, 69, "..x. ..x. ..x. ..xx", 0.22, 0.2, 0.15},
                          {Bongo, 62, ".... ...x .... x...", 0.22, 0.1, 0.15}};
    const Groove bare = {{Shaker, 0, "xoxo xoxo xoxo xoxo", 0.14, 0.3, 0.1},
                         {Block, 77, "x..x ..x. ..x. .x..", 0.16, -0.3, 0.15}};
    DrumPart(s, bossa, 0, 24);
    DrumPart(s, bare, 24, 4);
    return s.RenderLoop(Hall(), 0.3);
}

// Level 4, "cool shade": A dorian at 100, a relaxed half-time beat, electric
// piano tune, pizzicato off-beats and a soft pad; B turns to the relative
// major's colours. 28 bars.
Buffer LevelTrack4() {
    const Key key = Dorian(69);
    const int spb = 16;
    Score s(100, 4, 28, true, 304);
    s.SetFeel(4, 0.07);
    const Changes a = Progression("Am7 | D | Am7 | D | Fmaj7 | G | Em7 | Am7", 0, spb);
    const Changes a2 = Later(a, 8, spb);
    const Changes b = Progression("Cmaj7 | D | Bm7 | Em7 | Cmaj7 | D | Fmaj7 | G", 16, spb);
    const Changes brk = Progression("Am7 | D | Am7 | D", 24, spb);
    Changes all = a;
    for (const Changes* part : {&a2, &b, &brk})
        all.insert(all.end(), part->begin(), part->end());

    CompPart(s, Pizz, all, "..x. ..x. ..x. .xx.", 57, 72, 3, 0.32, 0.3, 0.25);
    PadPart(s, Pad, all, 52, 69, 3, 0.13, -0.2, 0.5);
    BassPart(s, Bass, key, all, "1--- ---1 --5- ---.", 33, 0.72, 0.05);
    const Line themeA = MakeTheme(key, a, spb, Sparse(67, 81), 3041);
    const Line themeB = MakeTheme(key, b, spb, Sparse(67, 83), 3042);
    LinePart(s, EPiano, themeA, 12, 0.38, -0.1, 0.4);
    LinePart(s, EPiano, Ornament(Moved(themeA, 8, spb), key, a2, 3043), 12, 0.38, -0.1, 0.4);
    LinePart(s, Marimba, themeB, 0, 0.5, 0.15, 0.35);
    LinePart(s, EPiano, GuideTones(b, 64, 76, 8), 0, 0.2, -0.3, 0.4);
    ArpPart(s, Celesta, brk, "0... 1... 2... 3...", 69, 0.24, 0.2, 0.6);

    const Groove half = {{Kick, 36, "X--- ---- ---- --x-", 0.5, 0, 0},
                         {Snare, 0, ".... .... X... ....", 0.26, -0.05, 0.2},
                         {Hat, 0, "x.o. x.o. x.o. x.oo", 0.13, 0.3, 0.05},
                         {Shaker, 0, "..x. ..x. ..x. ..x.", 0.12, -0.3, 0.1}};
    const Groove air = {{Kick, 36, "X--- ---- ---- ----", 0.4, 0, 0},
                        {Hat, 0, "x.o. x.o. x.o. x.o.", 0.11, 0.3, 0.05}};
    DrumPart(s, half, 0, 24);
    DrumPart(s, air, 24, 4);
    return s.RenderLoop(Parlour(), 0.3);
}

// Level 5, "fair on the square": G major at 124 with a shuffle, a ukulele
// picking the tune, accordion-like reed chords, a walking upright bass and
// brushes. A, B, A, C. 36 bars.
Buffer LevelTrack5() {
    const Key key = Major(67);
    const int spb = 16;
    Score s(124, 4, 36, true, 305);
    s.SetSwing(0.3, 2);
    s.SetFeel(3, 0.07);
    const Changes a = Progression("G | C | G | D | G | C | Am7 D7 | G", 0, spb);
    const Changes b = Progression("C | G | Am | D | C | G/B | Am7 | D7", 8, spb);
    const Changes a2 = Progression("G | C | G | D | G | C | Am7 D7 | G", 16, spb);
    const Changes c = Progression("Em | C | G | D | Em | C | Am7 | D7", 24, spb);
    const Changes tail = Progression("C | D | G | D7", 32, spb);
    Changes all = a;
    for (const Changes* part : {&b, &a2, &c, &tail})
        all.insert(all.end(), part->begin(), part->end());

    BassPart(s, Upright, key, all, "1--- 3--- 5--- a---", 43, 0.75, 0.05);
    CompPart(s, Reed, all, "..x- ..x- ..x- ..x-", 59, 74, 3, 0.2, -0.25, 0.3);
    const Line themeA = MakeTheme(key, a, spb, Bouncy(71, 86), 3051);
    const Line themeB = MakeTheme(key, b, spb, Sparse(67, 83), 3052);
    const Line themeC = MakeTheme(key, c, spb, Sparse(67, 81), 3054);
    LinePart(s, Uke, themeA, 0, 0.5, 0.2, 0.3);
    LinePart(s, Uke, themeB, 0, 0.48, 0.2, 0.3);
    LinePart(s, Glock, GuideTones(b, 79, 91, 16), 0, 0.14, -0.3, 0.5);
    const Line again = Ornament(Moved(themeA, 16, spb), key, a2, 3053);
    LinePart(s, Uke, again, 0, 0.5, 0.2, 0.3);
    LinePart(s, Marimba, Harmony(again, a2), 0, 0.3, -0.2, 0.3);
    LinePart(s, Marimba, themeC, 0, 0.5, 0.15, 0.3);
    LinePart(s, Reed, GuideTones(c, 62, 74, 16), 0, 0.16, -0.3, 0.3);
    ArpPart(s, Uke, tail, "0.1. 2.3. 2.1. 0.1.", 62, 0.32, 0.2, 0.3);

    const Groove shuffle = {{Kick, 36, "X--- ---- x--- ----", 0.45, 0, 0},
                            {Brush, 0, ".... X... .... X...", 0.3, -0.1, 0.2},
                            {Hat, 0, "x.x. x.x. x.x. x.x.", 0.13, 0.3, 0.05}};
    DrumPart(s, shuffle, 0, 36);
    return s.RenderLoop(Parlour(), 0.3);
}

// ---- stings ----

// Level won: a run up to a bright "ta-da" in D major and a sparkle falling
// after it, about four seconds with the room's tail.
Buffer WinSting() {
    Score s(120, 4, 2, false, 103);
    // The run: D F# A D, one sixteenth each.
    const int run[4] = {74, 78, 81, 86};
    for (int i = 0; i < 4; ++i) {
        s.Play(Marimba, i, 1, run[i], 0.6 + 0.08 * i, -0.2 + 0.13 * i, 0.3);
        s.Play(Glock, i, 1, run[i] + 12, 0.22, 0.2, 0.4);
    }
    // Ta (step 4) - da (step 7) - DAA (step 8, held).
    const int chordA[4] = {62, 66, 69, 74}, chordB[4] = {62, 67, 71, 74}, chordC[5] = {50, 62, 66, 69, 74};
    for (int m : chordA)
        s.Play(EPiano, 4, 2, m, 0.5, -0.2, 0.3);
    for (int m : chordB)
        s.Play(EPiano, 7, 1, m, 0.42, -0.2, 0.3);
    for (int m : chordC) {
        s.Play(EPiano, 8, 14, m, 0.55, -0.1, 0.35);
        s.Play(Pad, 8, 14, m, 0.2, 0.1, 0.5);
    }
    s.Play(Bass, 4, 2, 38, 0.6, 0, 0);
    s.Play(Bass, 8, 12, 38, 0.7, 0, 0);
    s.Play(Glock, 4, 2, 90, 0.35, 0.25, 0.4);
    s.Play(Glock, 7, 1, 91, 0.3, 0.25, 0.4);
    s.Play(Glock, 8, 8, 93, 0.4, 0.25, 0.5);
    s.Play(Kick, 8, 1, 36, 0.45, 0, 0);
    s.Play(Shimmer, 8, 6, 0, 0.16, 0.1, 0.4);
    // The sparkle: a falling D major arpeggio, high and soft.
    const int sparkle[6] = {98, 93, 90, 86, 81, 78};
    for (int i = 0; i < 6; ++i)
        s.Play(Celesta, 11 + i, 2, sparkle[i], 0.22 - 0.02 * i, 0.4 - 0.15 * i, 0.6);
    return s.RenderOnce(Hall(), 0.35, 2.0);
}

// Level lost: a gentle "oh well" — a falling flute phrase over F major, a soft
// turn through the minor fourth chord and home to F. About five seconds.
Buffer LoseSting() {
    Score s(88, 4, 2, false, 104);
    const int tune[4][3] = {{72, 0, 4}, {69, 4, 4}, {67, 8, 4}, {65, 12, 10}};  // note, step, length
    for (const auto& t : tune)
        s.Play(Flute, t[1], t[2] - 0.3, t[0], 0.55, 0.1, 0.5);
    const int first[3] = {57, 60, 65}, turn[3] = {58, 61, 65}, home[4] = {57, 60, 65, 69};
    for (int m : first)
        s.Play(Strings, 0, 8, m, 0.18, -0.1, 0.5);
    for (int m : turn)
        s.Play(Strings, 8, 4, m, 0.18, -0.1, 0.5);
    for (int m : home)
        s.Play(Strings, 12, 10, m, 0.17, -0.1, 0.55);
    s.Play(Harp, 0, 8, 53, 0.4, -0.2, 0.4);
    s.Play(Harp, 8, 4, 46, 0.38, -0.2, 0.4);
    s.Play(Harp, 12, 10, 41, 0.42, -0.2, 0.4);
    const int settle[4] = {65, 69, 72, 77};
    for (int i = 0; i < 4; ++i)
        s.Play(Harp, 13 + i, 8, settle[i], 0.22, 0.25, 0.5);
    return s.RenderOnce(Hall(), 0.4, 1.2);
}

}  // namespace gs

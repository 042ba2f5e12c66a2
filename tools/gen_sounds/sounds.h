// The pack's sound recipes: effects and music, each a function that renders a
// buffer. main.cpp lists them with their catalogue numbers.
#pragma once

#include "synth.h"

namespace gs {

// ---- effects (effects.cpp) ----
Buffer Click();
Buffer Swap();
Buffer Match();
Buffer Coin();
Buffer ChainBreak();
Buffer ChestOpen();
Buffer Land(int variant);  // 0..2
Buffer Pop(int variant);   // 0..2
Buffer PowerCreated();
Buffer Explosion();
Buffer Lightning();
Buffer Cross();
Buffer Hammer();
Buffer Magic();
Buffer Charged();
Buffer Sparkle();
Buffer ShieldLaunch();
Buffer CellLands();
Buffer GoCall();
Buffer Blip(int variant);  // 1 up, 0 down
Buffer Tick();
Buffer Crumble();
Buffer Purchase();
Buffer WinFlourish();
Buffer TimeUp();

// ---- music (music.cpp): seamless loops of whole bars ----
Buffer MenuTheme();
Buffer TownTheme();
Buffer StoryTheme();
Buffer CalmTheme();
Buffer LevelTrack1();
Buffer LevelTrack2();
Buffer LevelTrack3();
Buffer LevelTrack4();
Buffer LevelTrack5();

// ---- stings (music.cpp): played once ----
Buffer WinSting();
Buffer LoseSting();

}  // namespace gs

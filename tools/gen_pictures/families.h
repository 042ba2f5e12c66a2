// One function per picture family. Each draws its pictures and saves them through
// the pack; adding content means adding a function here and a line in main.cpp.
#pragma once

#include <map>
#include <string>

#include "pack.h"

namespace gp {

// ---- words set into pictures ----

// Language -> key -> word. Other languages add their own table.
using WordTable = std::map<std::string, std::map<std::string, std::string>>;
// The word for key in the language; a missing language or word falls back to
// English, then to the key itself.
std::string LookUpWord(const WordTable& words, const std::string& language, const std::string& key);

// ---- shared shapes ----

// Fills and clears the current path in one colour.
void Fill(cairo_t* cr, const Rgba& c);
// Strokes and clears the current path in one colour, `width` pixels wide,
// with round caps and joins.
void Stroke(cairo_t* cr, const Rgba& c, double width);

// Adds a closed ellipse around (cx, cy) with radii rx and ry, its x axis
// turned by rotDeg degrees, to the path as a sub-path of its own.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double rotDeg = 0);

// The outline of a tulip's cup, as offsets from the point (x, y) it hangs on:
// three petal tips along the top (the outer ones at (+-tipX, tipY), the middle
// one at (0, midY)) with notches at (+-notchX, notchY) between them, and
// rounded sides curving through (+-sideX, sideY) and (+-roundX, bottomY) to
// the bottom at (0, bottomY).
struct TulipShape {
    double tipX, tipY, notchX, notchY, midY, sideX, sideY, roundX, bottomY;
};
// Adds the cup's outline to the path, closed.
void TulipCup(cairo_t* cr, double x, double y, const TulipShape& s);

// ---- shared widget looks ----

// A styled window body filling (x, y, w, h) of the canvas, with its soft shadow
// kept inside the canvas: plum frame, gold trim, darker inset panel.
void DrawWindow(Canvas& cv, double x, double y, double w, double h);
// A pill-shaped button filling the canvas, in the given main colour, with a label
// set in the display font (empty label: no text).
void DrawButton(Canvas& cv, Fonts& fonts, const std::string& label, const Rgba& colour);
// A window with a title plaque at its top carrying `title` (display font).
void DrawTitledWindow(Canvas& cv, Fonts& fonts, double x, double y, double w, double h, const std::string& title);
// Big caption lettering filling the canvas: gradient fill, thick outline, shadow.
void DrawCaption(Canvas& cv, Fonts& fonts, const std::string& text, const Rgba& top, const Rgba& bottom);
// A daytime landscape backdrop (sky, sun glow, clouds, hills, a small town).
void DrawLandscape(Canvas& cv, unsigned seed);
// The coin of the level screen, centred on (cx, cy) with radius r in pixels: gold
// with a soft rim, the inner ring and a small embossed leaf. The counter in the
// upper panel and the coin that flies to it are both this coin.
void DrawGoldCoin(cairo_t* cr, double cx, double cy, double r);
// One link of the chain obstacle centred on (x, y), its long side turned by
// angleRad: a Stone ring seen from the front (len x wid pixels, lit along its
// upper side) or, with front false, the same link seen edge-on as a short bar.
// The chain is 17 x 10 links at 72 px cells; its loose links are the same.
void ChestLidGloss(cairo_t* cr, double x, double y, double w);
void DrawChainLink(cairo_t* cr, double x, double y, double len, double wid, double angleRad, bool front);

// ---- families ----
void MakeLoadingScreen(Pack& pack);
void MakeTransitions(Pack& pack);
void MakePopUps(Pack& pack, const std::string& language);
void MakeCaptions(Pack& pack, const std::string& language);
void MakeSummary(Pack& pack, const std::string& language);
void MakeMainMenu(Pack& pack, const std::string& language);
void MakePowerUps(Pack& pack);
void MakeIcon(Pack& pack);
void MakePieces(Pack& pack);
void MakeCells(Pack& pack);
void MakeBoardBorder(Pack& pack);
void MakeCover(Pack& pack);
void MakeObstacles(Pack& pack);
void MakeMainGame(Pack& pack, const std::string& language);
// What flies over the board: the coin going to the counter, the shield's bomb.
void MakeEffects(Pack& pack);
// The particle pictures the game tints (soft white shapes) and their list.
void MakeParticles(Pack& pack);
// What the board's effects throw about: the pieces of a broken chain and of an
// opened chest, the crumbling coin layers, and the lightning's cap and body.
// Reads the cells' layer pictures, so it runs after MakeCells.
void MakeBoardDebris(Pack& pack);
// The ten level backgrounds: each set's back picture, its moving pieces and its
// Background.txt listing them (gfx/Backgrounds/Background-1 to -10).
void MakeBackgrounds(Pack& pack);
void MakeSplash(Pack& pack);
// The city map: its pictures, catalogue, building queue, texts, icons and panels.
void MakeCityMap(Pack& pack, const std::string& language);
// The pictures the map's moving pieces share: the red and blue signal-lamp glows
// (centred) and the kiln fire (flame foot at (31, 49)). Called by MakeCityMap.
void MakeMapLampsAndFire(Pack& pack);
// The story dialogs: the characters' portraits, the speech balloon, the chapter ornament, Skip.
void MakeStoryPictures(Pack& pack, const std::string& language);
void MakeStoryScenes(Pack& pack);  // story slideshow scenes, the map's flashbacks, the film look

}  // namespace gp

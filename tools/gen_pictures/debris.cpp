// What the board's effects throw about, under gfx/effects/Board/, and the
// lightning pictures under gfx/effects/Lightning/.
//
// The game picks the board pictures by number: board-0 .. board-2 are the
// pieces of an opened chest, chain-0 .. chain-3 the pieces of a broken chain,
// Tile0 and Tile1 the coin layers that crumble (cell kinds 2 and 3). The debris
// are the obstacles' own parts at the obstacles' own scale (72 px cells). They
// fly and tumble, so like the other flying pictures they get a soft Ink halo
// all round instead of a shadow to one side, and each fades out inside its own
// edges.
//
// The lightning is drawn additively and tinted by the game, so its pictures are
// white light whose shape lives in the alpha: a 1 px wide body that the game
// stretches along each segment of a bolt, and a rounded cap that closes the
// segment at its start.
#include "families.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

namespace gp {

namespace {

constexpr double kPi = 3.14159265358979323846;
const std::string kBoard = "gfx/effects/Board/";
const std::string kLightning = "gfx/effects/Lightning/";

// The halo of the flying pictures (as on the flying coin).
const Rgba kHalo = WithAlpha(pal::Ink, 0.5);

void Save(Pack& pack, const std::string& rel, Canvas& cv, SheetBackdrop backdrop = SheetBackdrop::Light) {
    if (!EdgesClear(cv))
        throw std::runtime_error(rel + " does not fade out inside its edges");
    pack.SavePng(rel, cv, backdrop);
}

// ---- chain pieces ----

// Link 17 x 10, 13 px apart along the chain, as in the chain obstacle.
constexpr double kLinkLen = 17, kLinkWid = 10, kLinkStep = 13;
// The game places the pieces of a broken chain along the cell's rising
// diagonal (lower left to upper right) and mirrors them for the other one, so
// the links lie along that diagonal.
constexpr double kChainAngle = -kPi / 4;

enum class Link { Front, Edge, Broken };

// The path of a burst link about the origin, lying along x: the ring broken at
// its right end, the two ends bent apart.
void BrokenLinkPath(cairo_t* k) {
    const double hl = kLinkLen / 2, hw = kLinkWid / 2;
    cairo_new_path(k);
    cairo_move_to(k, hl - hw + 2.2, -hw - 1.6);
    cairo_curve_to(k, hl - hw - 0.5, -hw - 0.3, 0, -hw, -hl + hw, -hw);
    cairo_arc_negative(k, -hl + hw, 0, hw, -kPi / 2, kPi / 2);
    cairo_curve_to(k, 0, hw, hl - hw - 0.5, hw + 0.3, hl - hw + 2.2, hw + 1.6);
}

// The burst link's steel, as DrawChainLink paints a whole one: a dark edge,
// then the band lit along its upper side.
void DrawBrokenLink(cairo_t* cr, double x, double y, double angle) {
    const double hw = kLinkWid / 2;
    const Rgba steel = pal::Stone;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    BrokenLinkPath(cr);
    cairo_set_line_width(cr, 5.2);
    SetColour(cr, Darker(steel, 0.55));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3.4);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -hw, 0, hw);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.45, steel.r, steel.g, steel.b);
    const Rgba d = Darker(steel, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// A piece of chain of `size` x `size` pixels: the links in order, each at its
// offset along the chain from the picture's centre.
void ChainPiece(Pack& pack, const std::string& rel, int size, const std::vector<std::pair<Link, double>>& links) {
    Canvas cv(size, size);
    const double cx = size / 2.0, cy = size / 2.0;
    const double ux = std::cos(kChainAngle), uy = std::sin(kChainAngle);
    cv.Glow(
        [&](cairo_t* k) {
            for (const auto& [kind, s] : links) {
                cairo_save(k);
                cairo_translate(k, cx + ux * s, cy + uy * s);
                cairo_rotate(k, kChainAngle);
                switch (kind) {
                case Link::Front:
                    cairo_new_path(k);
                    RoundedRect(k, -kLinkLen / 2, -kLinkWid / 2, kLinkLen, kLinkWid, kLinkWid / 2);
                    cairo_set_line_width(k, 5.2);
                    cairo_stroke(k);
                    break;
                case Link::Edge:
                    cairo_new_path(k);
                    RoundedRect(k, -kLinkLen / 2 - 0.6, -3.2, kLinkLen + 1.2, 6.4, 3.2);
                    cairo_fill(k);
                    break;
                case Link::Broken:
                    BrokenLinkPath(k);
                    cairo_set_line_cap(k, CAIRO_LINE_CAP_ROUND);
                    cairo_set_line_width(k, 5.2);
                    cairo_stroke(k);
                    break;
                }
                cairo_restore(k);
            }
        },
        2, kHalo);
    for (const auto& [kind, s] : links) {
        const double x = cx + ux * s, y = cy + uy * s;
        if (kind == Link::Broken)
            DrawBrokenLink(cv.cr(), x, y, kChainAngle);
        else
            DrawChainLink(cv.cr(), x, y, kLinkLen, kLinkWid, kChainAngle, kind == Link::Front);
    }
    Save(pack, rel, cv);
}

// The four pieces, from the lower-left end of the chain to the upper-right:
// two joined links, the burst link the padlock held, a loose link, and two
// joined links again.
void ChainPieces(Pack& pack) {
    const double h = kLinkStep / 2;
    ChainPiece(pack, kBoard + "chain-0.png", 40, {{Link::Edge, -h}, {Link::Front, h}});
    ChainPiece(pack, kBoard + "chain-1.png", 32, {{Link::Broken, 0}});
    ChainPiece(pack, kBoard + "chain-2.png", 30, {{Link::Front, 0}});
    ChainPiece(pack, kBoard + "chain-3.png", 40, {{Link::Front, -h}, {Link::Edge, h}});
}

// ---- chest pieces ----

// The chest obstacle's measures: 56 wide, 52 high, the lid its upper 42 %.
constexpr double kChestW = 56, kChestH = 52, kLidH = kChestH * 0.42;

// The lid that flies off when the chest opens: the same Wood, rounded top and
// gold bands as on the chest, the gloss up and left, and the gold hasp that
// hung over the lock plate.
void ChestLid(Pack& pack, const std::string& rel) {
    Canvas cv(72, 42);
    cairo_t* cr = cv.cr();
    const double x = 8, y = 7, w = kChestW, h = kLidH;
    const double cx = x + w / 2;
    auto lid = [&](cairo_t* k) { RoundedRect(k, x, y, w, h, 8); };
    auto hasp = [&](cairo_t* k) { RoundedRect(k, cx - 5, y + h - 5, 10, 9.5, 2.5); };
    cv.Glow(
        [&](cairo_t* k) {
            lid(k);
            hasp(k);
        },
        3, kHalo);
    lid(cr);
    FillVertical(cr, y, y + h, Lighter(pal::Wood, 0.35), pal::Wood);
    SetColour(cr, pal::WoodDark);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // The bands, shaded as they are over the whole chest.
    for (double bx : {x + w * 0.2, x + w * 0.8}) {
        cairo_rectangle(cr, bx - 3.5, y + 1, 7, h - 2);
        FillVertical(cr, y, y + kChestH, pal::GoldLight, Darker(pal::Gold, 0.2));
        SetColour(cr, Darker(pal::Gold, 0.5));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    hasp(cr);
    FillLit(cr, cx, y + h, 8, pal::GoldLight, pal::Gold, Darker(pal::Gold, 0.35));
    SetColour(cr, Darker(pal::Gold, 0.55));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    // The slot the lock's staple went through.
    RoundedRect(cr, cx - 1.2, y + h - 1.5, 2.4, 4.5, 1.2);
    SetColour(cr, Darker(pal::Gold, 0.75));
    cairo_fill(cr);
    ChestLidGloss(cr, x, y, w);
    Save(pack, rel, cv);
}

struct Pt {
    double x, y;
};

// A splintered piece of the chest's planks, saved as `rel`: the outline, its
// wood lit from the top, the dark edge and a grain line from `grain0` to
// `grain1`; `extra` draws anything that stays on it (a stretch of band). The
// picture is the outline's bounds with room for the halo all round.
void SaveShard(Pack& pack, const std::string& rel, const std::vector<Pt>& outline, Pt grain0, Pt grain1,
               const std::function<void(cairo_t*)>& extra = {}) {
    double left = outline[0].x, right = left, top = outline[0].y, bottom = top;
    for (const Pt& p : outline) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const double margin = 5;
    Canvas cv(static_cast<int>(std::ceil(right - left + 2 * margin)),
              static_cast<int>(std::ceil(bottom - top + 2 * margin)));
    cairo_t* cr = cv.cr();
    const double ox = margin - left, oy = margin - top;
    auto shape = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        for (const Pt& p : outline)
            cairo_line_to(k, p.x + ox, p.y + oy);
        cairo_close_path(k);
    };
    cv.Glow(
        [&](cairo_t* k) {
            shape(k);
            cairo_set_line_width(k, 1.4);
            cairo_set_line_join(k, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(k);
        },
        2, kHalo);
    shape(cr);
    FillVertical(cr, top + oy, bottom + oy, Lighter(pal::Wood, 0.3), Darker(pal::Wood, 0.2));
    SetColour(cr, pal::WoodDark);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, grain0.x + ox, grain0.y + oy);
    cairo_line_to(cr, grain1.x + ox, grain1.y + oy);
    SetColour(cr, WithAlpha(pal::WoodDark, 0.55));
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (extra) {
        cairo_save(cr);
        cairo_translate(cr, ox, oy);
        extra(cr);
        cairo_restore(cr);
    }
    Save(pack, rel, cv);
}

// The three pieces of an opened chest, in the chest's pixels (planks about 7
// high). The game throws piece 0 to the right, piece 1 to the left and piece 2
// straight up.
void ChestPieces(Pack& pack) {
    // A piece of plank with a stretch of the gold band still across it.
    SaveShard(pack, kBoard + "board-0.png",
              {{0.2, 0.8}, {3, 0}, {20.5, 0.4}, {22, 2.8}, {20, 5.3}, {21.6, 9.4}, {2, 10.2}, {3.5, 6.8}, {0, 4.8}},
              {4.5, 5.4}, {19, 5.2}, [](cairo_t* cr) {
                  cairo_rectangle(cr, 9, 0.6, 7, 9.4);
                  FillVertical(cr, 0.6, 10, pal::GoldLight, Darker(pal::Gold, 0.2));
                  SetColour(cr, Darker(pal::Gold, 0.5));
                  cairo_set_line_width(cr, 1);
                  cairo_stroke(cr);
              });
    ChestLid(pack, kBoard + "board-1.png");
    // A plank's end, broken off in splinters on the right.
    SaveShard(pack, kBoard + "board-2.png",
              {{0, 1.4}, {16.5, 0.8}, {20, 0}, {19, 2.4}, {23.5, 3.4}, {20.3, 4.8}, {22.5, 7.6}, {17, 8.2}, {0.5, 8.6}},
              {2.5, 4.8}, {16, 4.6});
}

// ---- crumbling layers ----

// A coin layer that crumbles is the cell's own layer picture, 52 x 52 as the
// game cuts it into sixteen 13 px squares: the board draws a cell's floor
// twice, so the picture is the layer painted twice, scaled down from 72 px.
// The cells' pictures are drawn before these (main.cpp), and read back here so
// that the pieces always match the cells.
void CrumblePiece(Pack& pack, const std::string& cellPicture, const std::string& rel) {
    const std::string path = (std::filesystem::path(pack.OutDir()) / cellPicture).string();
    cairo_surface_t* cell = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(cell) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(cell);
        throw std::runtime_error(rel + ": cannot read the cell picture " + path);
    }
    Canvas cv(52, 52);
    cairo_t* cr = cv.cr();
    const double s = 52.0 / cairo_image_surface_get_width(cell);
    cairo_save(cr);
    cairo_scale(cr, s, s);
    for (int i = 0; i < 2; ++i) {
        cairo_set_source_surface(cr, cell, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
    }
    cairo_restore(cr);
    cairo_surface_destroy(cell);
    pack.SavePng(rel, cv);
}

// ---- lightning ----

// The profile across a bolt: a bright core and a soft glow, both fading to
// nothing at half the picture's height. `d` is the distance from the middle
// line in pixels.
constexpr int kLineH = 48;

double Clamp(double v) { return std::clamp(v, 0.0, 1.0); }

double BoltAlpha(double d, double core) {
    const double half = kLineH / 2.0 - 1;  // the outermost rows stay clear
    if (d >= half)
        return 0;
    const double edge = std::pow(1 - (d / half) * (d / half), 1.5);
    const double glow = 0.6 * std::exp(-(d / 9) * (d / 9));
    const double centre = Clamp((core + 1.5 - d) / 1.5);
    return Clamp(glow + centre * (1 - glow)) * edge;
}

// 1 x 48: one column of the profile, stretched by the game along a segment.
void LineBody(Pack& pack, const std::string& rel, double core) {
    Canvas cv(1, kLineH);
    PaintPixels(cv, [&](double, double y) {
        return WithAlpha(pal::White, BoltAlpha(std::abs(y - kLineH / 2.0), core));
    });
    pack.SavePng(rel, cv, SheetBackdrop::Dark);
}

// 25 x 48: the rounded start of a segment. The game puts the left edge of
// its right-hand column on the segment's first point, where the body begins,
// so that column stays clear; to the left the profile turns round the point.
void LineCap(Pack& pack, const std::string& rel) {
    constexpr int w = kLineH / 2 + 1;
    Canvas cv(w, kLineH);
    const double px = w - 1, py = kLineH / 2.0;
    PaintPixels(cv, [&](double x, double y) {
        const double a = x >= px ? 0.0 : BoltAlpha(std::hypot(x - px, y - py), 5);
        return WithAlpha(pal::White, a);
    });
    pack.SavePng(rel, cv, SheetBackdrop::Dark);
}

}  // namespace

void MakeBoardDebris(Pack& pack) {
    ChestPieces(pack);
    ChainPieces(pack);
    CrumblePiece(pack, "gfx/Match3/Tiles/Tile-1.png", kBoard + "Tile0.png");
    CrumblePiece(pack, "gfx/Match3/Tiles/Tile-2.png", kBoard + "Tile1.png");
    LineCap(pack, kLightning + "line0.png");
    LineBody(pack, kLightning + "line1.png", 5);
    // A spare body with a thinner core.
    LineBody(pack, kLightning + "line2.png", 2.5);
}

}  // namespace gp

// What the board's effects throw about, under gfx/effects/debris/, and the
// lightning segment gfx/effects/Lightning.png.
//
// The debris are the obstacles' own parts at the obstacles' own scale (72 px
// cells): loose links of the chain, and the chest's lid and shards. They fly and
// tumble, so like the other flying pictures they get a soft Ink halo all round
// instead of a shadow to one side, and each fades out inside its own edges.
//
// The lightning segment is level and runs from the middle of its left edge to
// the middle of its right edge: the game stretches it between two points and
// turns it along the line, so segments set end to end make one bolt.
#include "families.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

namespace gp {

namespace {

constexpr double kPi = 3.14159265358979323846;
const std::string kDebris = "gfx/effects/debris/";

// The halo of the flying pictures (as on the flying coin).
const Rgba kHalo = WithAlpha(pal::Ink, 0.5);

void Save(Pack& pack, const std::string& rel, Canvas& cv, SheetBackdrop backdrop = SheetBackdrop::Light) {
    if (!EdgesClear(cv))
        throw std::runtime_error(rel + " does not fade out inside its edges");
    pack.SavePng(rel, cv, backdrop);
}

// ---- chain links ----

// Link 17 x 10, as in the chain obstacle.
constexpr double kLinkLen = 17, kLinkWid = 10;

// A whole link seen from the front.
void WholeLink(Pack& pack) {
    Canvas cv(32, 24);
    const double cx = 16, cy = 12;
    cv.Glow(
        [&](cairo_t* k) {
            RoundedRect(k, cx - kLinkLen / 2, cy - kLinkWid / 2, kLinkLen, kLinkWid, kLinkWid / 2);
            cairo_set_line_width(k, 5.2);
            cairo_stroke(k);
        },
        2, kHalo);
    DrawChainLink(cv.cr(), cx, cy, kLinkLen, kLinkWid, 0, true);
    Save(pack, kDebris + "ChainLink1.png", cv);
}

// A link seen edge-on, the short bar between two front links of the chain.
void EdgeLink(Pack& pack) {
    Canvas cv(28, 16);
    const double cx = 14, cy = 8;
    cv.Glow([&](cairo_t* k) { RoundedRect(k, cx - kLinkLen / 2 - 0.6, cy - 3.2, kLinkLen + 1.2, 6.4, 3.2); }, 2,
            kHalo);
    DrawChainLink(cv.cr(), cx, cy, kLinkLen, kLinkWid, 0, false);
    Save(pack, kDebris + "ChainLink2.png", cv);
}

// A burst link: the ring broken at its right end, the two ends bent apart.
void BrokenLink(Pack& pack) {
    Canvas cv(30, 28);
    cairo_t* cr = cv.cr();
    const double cx = 15.5, cy = 14, hl = kLinkLen / 2, hw = kLinkWid / 2;
    auto open = [&](cairo_t* k) {
        cairo_new_path(k);
        cairo_move_to(k, cx + hl - hw + 2.2, cy - hw - 1.6);
        cairo_curve_to(k, cx + hl - hw - 0.5, cy - hw - 0.3, cx, cy - hw, cx - hl + hw, cy - hw);
        cairo_arc_negative(k, cx - hl + hw, cy, hw, -kPi / 2, kPi / 2);
        cairo_curve_to(k, cx, cy + hw, cx + hl - hw - 0.5, cy + hw + 0.3, cx + hl - hw + 2.2, cy + hw + 1.6);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cv.Glow(
        [&](cairo_t* k) {
            open(k);
            cairo_set_line_cap(k, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(k, 5.2);
            cairo_stroke(k);
        },
        2, kHalo);
    // The chain's steel: a dark edge, then the band lit along its upper side.
    const Rgba steel = pal::Stone;
    open(cr);
    cairo_set_line_width(cr, 5.2);
    SetColour(cr, Darker(steel, 0.55));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3.4);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - hw, 0, cy + hw);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.45, steel.r, steel.g, steel.b);
    const Rgba d = Darker(steel, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    Save(pack, kDebris + "ChainLink3.png", cv);
}

// ---- the chest ----

// The chest obstacle's measures: 56 wide, 52 high, the lid its upper 42 %.
constexpr double kChestW = 56, kChestH = 52, kLidH = kChestH * 0.42;

// The lid that flies off when the chest opens: the same Wood, rounded top and
// gold bands as on the chest, the gloss up and left, and the gold hasp that
// hung over the lock plate.
void ChestLid(Pack& pack) {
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
    // Gloss, top-left.
    cairo_save(cr);
    cairo_translate(cr, x + w * 0.3, y + 5);
    cairo_scale(cr, 1, 0.35);
    Circle(cr, 0, 0, 9);
    cairo_restore(cr);
    SetColour(cr, WithAlpha(pal::White, 0.45));
    cairo_fill(cr);
    Save(pack, kDebris + "ChestLid.png", cv);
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

// The chest's shards, in the chest's pixels: planks about 7 high.
void ChestShards(Pack& pack) {
    // A plank's end, broken off in splinters on the right.
    SaveShard(pack, kDebris + "ChestShard1.png",
              {{0, 1.4}, {16.5, 0.8}, {20, 0}, {19, 2.4}, {23.5, 3.4}, {20.3, 4.8}, {22.5, 7.6}, {17, 8.2}, {0.5, 8.6}},
              {2.5, 4.8}, {16, 4.6});
    // A long thin splinter.
    SaveShard(pack, kDebris + "ChestShard2.png",
              {{0, 7.5}, {5, 3}, {13, 0.2}, {22, 0}, {16.5, 3.2}, {20.5, 4.2}, {11.5, 7}, {5.5, 9}}, {5, 6.2},
              {17, 2.2});
    // A piece of plank with a stretch of the gold band still across it.
    SaveShard(pack, kDebris + "ChestShard3.png",
              {{0.2, 0.8}, {3, 0}, {20.5, 0.4}, {22, 2.8}, {20, 5.3}, {21.6, 9.4}, {2, 10.2}, {3.5, 6.8}, {0, 4.8}},
              {4.5, 5.4}, {19, 5.2}, [](cairo_t* cr) {
                  cairo_rectangle(cr, 9, 0.6, 7, 9.4);
                  FillVertical(cr, 0.6, 10, pal::GoldLight, Darker(pal::Gold, 0.2));
                  SetColour(cr, Darker(pal::Gold, 0.5));
                  cairo_set_line_width(cr, 1);
                  cairo_stroke(cr);
              });
}

// ---- lightning ----

double Clamp(double v) { return std::clamp(v, 0.0, 1.0); }

double SegmentDistance(double px, double py, Pt a, Pt b) {
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double t = std::clamp(((px - a.x) * vx + (py - a.y) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(px - (a.x + vx * t), py - (a.y + vy * t));
}

// 64 x 16: a jagged white core inside a Sky-blue glow, both ends on the middle
// line; it dims over the last few pixels at either end so that a single segment
// shows no cut, and segments set end to end still read as one bolt.
void Lightning(Pack& pack) {
    Canvas cv(64, 16);
    // Long straight runs and sharp turns of uneven depth, so that the bolt
    // never reads as a wave.
    const std::vector<Pt> bolt = {{0, 8},  {9, 6.4},  {13, 10.4}, {24, 5.1}, {29, 9.2},
                                  {35, 7.6}, {41, 11}, {50, 5.4},  {55, 8.8}, {64, 8}};
    const Rgba glow = pal::Sky, mid = Lighter(pal::Sky, 0.55), core = pal::White;
    PaintPixels(cv, [&](double x, double y) {
        double d = 1e9;
        for (std::size_t i = 0; i + 1 < bolt.size(); ++i)
            d = std::min(d, SegmentDistance(x, y, bolt[i], bolt[i + 1]));
        // The outermost pixels stay clear all round.
        const double ends = std::min(Clamp((x - 1) / 6), Clamp((63 - x) / 6));
        const double fade = ends * ends * (3 - 2 * ends);
        const double dy = std::abs(y - 8);
        const double edge = dy >= 7 ? 0 : std::pow(1 - (dy / 7) * (dy / 7), 1.5);
        // Glow, then the pale band, then the core, each laid over the last; only
        // the glow reaches far enough from the bolt to need the edge fade.
        const double ag = 0.7 * std::exp(-(d / 2.5) * (d / 2.5)) * edge * fade;
        const double am = 0.9 * Clamp((2.0 - d) / 1.0) * fade;
        const double ac = Clamp((1.0 - d) / 0.7) * fade;
        Rgba c = WithAlpha(glow, ag);
        auto over = [&](const Rgba& top, double a) {
            const double out = a + c.a * (1 - a);
            if (out <= 0)
                return;
            c = {(top.r * a + c.r * c.a * (1 - a)) / out, (top.g * a + c.g * c.a * (1 - a)) / out,
                 (top.b * a + c.b * c.a * (1 - a)) / out, out};
        };
        over(mid, am);
        over(core, ac);
        return c;
    });
    Save(pack, "gfx/effects/Lightning.png", cv, SheetBackdrop::Dark);
}

}  // namespace

void MakeBoardDebris(Pack& pack) {
    WholeLink(pack);
    EdgeLink(pack);
    BrokenLink(pack);
    ChestLid(pack);
    ChestShards(pack);
    Lightning(pack);
}

}  // namespace gp

// Pictures that fly over the level: the coin that leaves a cleared coin cell for
// the coin counter, and the bomb the shield power-up throws. The game draws both
// centred on their position and may turn them, so neither has a shadow falling to
// one side: a soft halo all round keeps them readable over dark and light boards.
// The coin is also the coin of the counter in the upper panel (DrawGoldCoin), so
// the coin that lands there is the one the player sees in the counter.
#include "families.h"

#include <algorithm>
#include <cmath>

namespace gp {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

void DrawGoldCoin(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    // Body and outer edge.
    Circle(cr, cx, cy, r);
    FillLit(cr, cx, cy, r, pal::GoldLight, pal::Gold, Darker(pal::Gold, 0.35));
    SetColour(cr, Darker(pal::Gold, 0.5));
    cairo_set_line_width(cr, std::max(1.2, r * 0.1));
    cairo_stroke(cr);
    // The rim: a soft raised band, lit along its upper left.
    cairo_pattern_t* rim = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(rim, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(rim, 1, pal::Ink.r, pal::Ink.g, pal::Ink.b, 0.18);
    Circle(cr, cx, cy, r * 0.82);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, std::max(0.8, r * 0.1));
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    // The inner ring, as on every coin of the pack.
    Circle(cr, cx, cy, r * 0.62);
    SetColour(cr, WithAlpha(Darker(pal::Gold, 0.3), 0.8));
    cairo_set_line_width(cr, std::max(0.9, r * 0.09));
    cairo_stroke(cr);
    // The mark: a little raised leaf, its edges catching the light above left
    // and falling into shade below right.
    const double s = r * 0.42, off = std::max(0.45, r * 0.05);
    auto leaf = [&](double dx, double dy) {
        cairo_save(cr);
        cairo_translate(cr, cx + dx - s * 0.05, cy + dy - s * 0.05);
        cairo_rotate(cr, 40 * kPi / 180);
        cairo_new_sub_path(cr);
        // Pointed at the tip and at the base, fuller on one side, with a
        // short stalk below the base.
        cairo_move_to(cr, 0, -s);
        cairo_curve_to(cr, s * 0.9, -s * 0.55, s * 0.8, s * 0.45, 0, s * 0.75);
        cairo_curve_to(cr, -s * 0.6, s * 0.4, -s * 0.7, -s * 0.5, 0, -s);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -s * 0.12, s * 0.6);
        cairo_line_to(cr, s * 0.12, s * 0.6);
        cairo_line_to(cr, s * 0.05, s * 1.15);
        cairo_line_to(cr, -s * 0.05, s * 1.15);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
    // Shade, light, then the face.
    leaf(off, off);
    SetColour(cr, WithAlpha(Darker(pal::Gold, 0.5), 0.9));
    cairo_fill(cr);
    leaf(-off * 0.5, -off * 0.5);
    SetColour(cr, WithAlpha(pal::White, 0.45));
    cairo_fill(cr);
    leaf(0, 0);
    SetColour(cr, Mix(pal::Gold, pal::GoldLight, 0.7));
    cairo_fill(cr);
    // The vein, a shallow groove from the base toward the tip.
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.05, cy - s * 0.05);
    cairo_rotate(cr, 40 * kPi / 180);
    cairo_move_to(cr, s * 0.02, s * 0.5);
    cairo_curve_to(cr, s * 0.12, s * 0.15, s * 0.12, -s * 0.3, s * 0.02, -s * 0.6);
    cairo_restore(cr);
    SetColour(cr, WithAlpha(Darker(pal::Gold, 0.2), 0.75));
    cairo_set_line_width(cr, std::max(0.55, r * 0.05));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Gloss spot.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.42, cy - r * 0.5);
    cairo_scale(cr, r * 0.2, r * 0.11);
    cairo_rotate(cr, -0.5);
    Circle(cr, 0, 0, 1);
    cairo_restore(cr);
    SetColour(cr, WithAlpha(pal::White, 0.7));
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

// ---- the flying coin, 36 x 36 ----

void FlyingCoin(Pack& pack) {
    Canvas cv(36, 36);
    const double c = 18, r = 14;
    auto disc = [&](cairo_t* cr) { Circle(cr, c, c, r); };
    // A dark halo for light boards; the gold itself carries it over dark ones.
    cv.Glow(disc, 2, WithAlpha(pal::Ink, 0.55));
    DrawGoldCoin(cv.cr(), c, c, r);
    pack.SavePng("gfx/effects/cash.png", cv);
}

// ---- the shield power-up's bomb, 48 x 48 ----

// Lit from the front rather than from the top left: the bomb tumbles while it
// flies, and a highlight fixed to one side would swing round with it. The body
// is centred on the picture so that it turns about its own middle; only the cap
// and the fuse, up and to the right, tell which way it faces.
void ShieldBomb(Pack& pack) {
    Canvas cv(48, 48);
    cairo_t* cr = cv.cr();
    const double c = 24, r = 13;
    const double fa = -kPi / 4;  // the cap and fuse sit up and to the right
    const double ux = std::cos(fa), uy = std::sin(fa);
    // The cap, in its own frame: x across it, y outward from the body.
    auto capFrame = [&](cairo_t* k) {
        cairo_translate(k, c + ux * (r - 1), c + uy * (r - 1));
        cairo_rotate(k, fa + kPi / 2);
    };
    auto cap = [&](cairo_t* k) {
        cairo_save(k);
        capFrame(k);
        RoundedRect(k, -6, -5, 12, 7, 2);
        cairo_restore(k);
    };
    // The fuse: a short curl from the cap to the spark.
    const double x0 = c + ux * (r + 4), y0 = c + uy * (r + 4);
    const double sx = c + ux * (r + 12) - 0.5, sy = c + uy * (r + 12) + 0.5;
    auto fuse = [&](cairo_t* k) {
        cairo_move_to(k, x0, y0);
        cairo_curve_to(k, x0 - 1, y0 - 4, sx - 4, sy + 3, sx, sy);
    };
    cv.Glow(
        [&](cairo_t* k) {
            Circle(k, c, c, r + 0.5);
            cap(k);
        },
        3, WithAlpha(pal::Ink, 0.55));

    // Fuse: a dark edge, then the cord.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    fuse(cr);
    SetColour(cr, Darker(pal::WoodDark, 0.25));
    cairo_set_line_width(cr, 3.8);
    cairo_stroke(cr);
    fuse(cr);
    SetColour(cr, Lighter(pal::Wood, 0.1));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);

    // The cap: gold, banded, under the body's edge.
    cap(cr);
    cairo_save(cr);
    capFrame(cr);
    cairo_pattern_t* band = cairo_pattern_create_linear(-6, 0, 6, 0);
    const Rgba capShade = Darker(pal::Gold, 0.3);
    cairo_pattern_add_color_stop_rgba(band, 0, capShade.r, capShade.g, capShade.b, 1);
    cairo_pattern_add_color_stop_rgba(band, 0.4, pal::GoldLight.r, pal::GoldLight.g, pal::GoldLight.b, 1);
    cairo_pattern_add_color_stop_rgba(band, 1, capShade.r, capShade.g, capShade.b, 1);
    cairo_set_source(cr, band);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(band);
    SetColour(cr, Darker(pal::Gold, 0.55));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, -5.5, -2);
    cairo_line_to(cr, 5.5, -2);
    SetColour(cr, WithAlpha(Darker(pal::Gold, 0.5), 0.8));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);

    // The body: an azure ball, bright in the middle and deep at the edge, with
    // a darker azure outline.
    Circle(cr, c, c, r);
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, r);
    const Rgba mid = Lighter(pal::Azure, 0.4), edge = Darker(pal::Azure, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 0, mid.r, mid.g, mid.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.55, pal::Azure.r, pal::Azure.g, pal::Azure.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, edge.r, edge.g, edge.b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Darker(pal::Azure, 0.6));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The shield's gold star on its front.
    Star(cr, c, c + 0.5, 6.5, 2.8, 5, 0);
    FillLit(cr, c, c, 6.5, pal::White, pal::GoldLight, pal::Gold);
    SetColour(cr, Darker(pal::Gold, 0.5));
    cairo_set_line_width(cr, 0.8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);

    // The spark: a warm glow, a small burst and a white core.
    // The glow ends inside the picture: no edge where the picture stops.
    cairo_pattern_t* glow = cairo_pattern_create_radial(sx, sy, 0, sx, sy, 6);
    cairo_pattern_add_color_stop_rgba(glow, 0, pal::Sun.r, pal::Sun.g, pal::Sun.b, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, pal::Tangerine.r, pal::Tangerine.g, pal::Tangerine.b, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, pal::Tangerine.r, pal::Tangerine.g, pal::Tangerine.b, 0);
    Circle(cr, sx, sy, 6);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    Star(cr, sx, sy, 4.5, 1.6, 8, 10);
    SetColour(cr, pal::Sun);
    cairo_fill(cr);
    Circle(cr, sx, sy, 1.8);
    SetColour(cr, pal::White);
    cairo_fill(cr);
    pack.SavePng("gfx/effects/shieldpower.png", cv);
}

}  // namespace

void MakeEffects(Pack& pack) {
    FlyingCoin(pack);
    ShieldBomb(pack);
}

}  // namespace gp

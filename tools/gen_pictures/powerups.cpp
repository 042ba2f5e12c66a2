// Power-up panel of the level play screen: the six power-ups (normal, over and
// disabled pictures), the badge with the collected kind's icon, the lock and the
// light rays of a power-up that lights up.
#include "families.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace gp {

namespace {
constexpr double kPi = 3.14159265358979323846;

// ---- tool icons, drawn centred on (cx, cy) about 70 pixels tall ----

void Hammer(Canvas& cv, double cx, double cy, double s) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_rotate(cr, -0.6);
    RoundedRect(cr, -4, -10, 8, 46, 4);
    FillVertical(cr, -10, 36, Lighter(pal::Wood, 0.3), pal::WoodDark);
    cairo_new_path(cr);
    RoundedRect(cr, -22, -28, 44, 20, 5);
    FillVertical(cr, -28, -8, Lighter(pal::Stone, 0.5), Darker(pal::Stone, 0.35));
    SetColour(cr, Darker(pal::Stone, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Potion(Canvas& cv, double cx, double cy, double s) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    Circle(cr, 0, 10, 22);
    RoundedRect(cr, -8, -26, 16, 24, 3);
    FillLit(cr, 0, 6, 26, Lighter(pal::Berry, 0.6), pal::Berry, Darker(pal::Berry, 0.35));
    SetColour(cr, Darker(pal::Berry, 0.55));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    RoundedRect(cr, -10, -32, 20, 8, 3);
    SetColour(cr, pal::Wood);
    cairo_fill(cr);
    Circle(cr, -8, 4, 5);
    SetColour(cr, WithAlpha(pal::White, 0.6));
    cairo_fill(cr);
    cairo_restore(cr);
}

void Wand(Canvas& cv, double cx, double cy, double s) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // A lightning bolt: the tool clears a row.
    cairo_move_to(cr, -6, -30);
    cairo_line_to(cr, 12, -30);
    cairo_line_to(cr, 2, -6);
    cairo_line_to(cr, 14, -6);
    cairo_line_to(cr, -10, 32);
    cairo_line_to(cr, -2, 4);
    cairo_line_to(cr, -14, 4);
    cairo_close_path(cr);
    FillVertical(cr, -30, 32, pal::GoldLight, pal::Tangerine);
    SetColour(cr, Darker(pal::Tangerine, 0.55));
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Shield(Canvas& cv, double cx, double cy, double s) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, 0, -30);
    cairo_curve_to(cr, 12, -24, 22, -24, 26, -22);
    cairo_curve_to(cr, 26, 4, 16, 22, 0, 32);
    cairo_curve_to(cr, -16, 22, -26, 4, -26, -22);
    cairo_curve_to(cr, -22, -24, -12, -24, 0, -30);
    cairo_close_path(cr);
    FillLit(cr, 0, 0, 32, Lighter(pal::Azure, 0.5), pal::Azure, Darker(pal::Azure, 0.35));
    SetColour(cr, pal::Gold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Star(cr, 0, 0, 12, 5, 5, 0);
    SetColour(cr, pal::GoldLight);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Crystal(Canvas& cv, double cx, double cy, double s) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, 0, -32);
    cairo_line_to(cr, 20, -8);
    cairo_line_to(cr, 12, 30);
    cairo_line_to(cr, -12, 30);
    cairo_line_to(cr, -20, -8);
    cairo_close_path(cr);
    FillLit(cr, 0, 0, 32, Lighter(pal::Teal, 0.7), pal::Teal, Darker(pal::Teal, 0.3));
    SetColour(cr, Darker(pal::Teal, 0.55));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, -32);
    cairo_line_to(cr, -4, 30);
    cairo_move_to(cr, -20, -8);
    cairo_line_to(cr, 20, -8);
    SetColour(cr, WithAlpha(pal::White, 0.5));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Book(Canvas& cv, double cx, double cy, double s) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    RoundedRect(cr, -26, -28, 52, 56, 5);
    FillVertical(cr, -28, 28, Lighter(pal::Coral, 0.2), Darker(pal::Coral, 0.25));
    SetColour(cr, Darker(pal::Coral, 0.55));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_rectangle(cr, 18, -24, 5, 48);
    SetColour(cr, pal::Cream);
    cairo_fill(cr);
    Star(cr, -2, 0, 14, 6, 4, 0);
    SetColour(cr, pal::GoldLight);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Power-up picture: a rounded slot with the tool icon. Variant 0 normal, 1 over
// (brighter with a glow), 2 disabled (greyed, the charging fill grows over it).
void PowerUpPicture(Pack& pack, int index, int variant, const std::function<void(Canvas&, double, double, double)>& icon) {
    static const char* suffix[] = {"-Normal.png", "-Over.png", "-Disabled.png"};
    Canvas cv(140, 104);
    cairo_t* cr = cv.cr();
    auto slot = [](cairo_t* c) { RoundedRect(c, 8, 6, 124, 92, 20); };
    if (variant == 1)
        cv.Glow(slot, 10, WithAlpha(pal::GoldLight, 0.9));
    cv.Shadow(slot, 0, 3, 6, WithAlpha(pal::Ink, 0.5));
    slot(cr);
    const Rgba base = variant == 2 ? Darker(pal::Stone, 0.35) : Lighter(pal::Plum, 0.1);
    FillVertical(cr, 6, 98, Lighter(base, 0.25), Darker(base, 0.2));
    SetColour(cr, variant == 2 ? Darker(pal::Stone, 0.1) : pal::Gold);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    icon(cv, 70, 52, 1.0);
    if (variant == 2) {
        // Grey the icon: a stone wash over everything drawn so far.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_rectangle(cr, 0, 0, 140, 104);
        SetColour(cr, WithAlpha(Darker(pal::Stone, 0.3), 0.7));
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    if (variant == 1) {
        slot(cr);
        SetColour(cr, WithAlpha(pal::White, 0.18));
        cairo_fill(cr);
    }
    pack.SavePng("gfx/gui/mainGame/PowerUp" + std::to_string(index) + suffix[variant], cv);
}

// A small version of a piece for the power-up badges (ids 1 .. 16; kinds past the
// eight ordinary ones reuse the shapes in lighter colours).
void KindIcon(Pack& pack, int id) {
    const std::function<void(cairo_t*, double)> shapes[8] = {
        [](cairo_t* c, double k) { Circle(c, 16, 16, 11 * k); },
        [](cairo_t* c, double k) { RoundedRect(c, 16 - 10 * k, 16 - 10 * k, 20 * k, 20 * k, 5 * k); },
        [](cairo_t* c, double k) { Star(c, 16, 17, 13 * k, 6.3 * k, 5, 0); },
        [](cairo_t* c, double k) { Leaf(c, 16, 16, 13 * k, 40); },
        [](cairo_t* c, double k) { Drop(c, 16, 15.5, 12.5 * k); },
        [](cairo_t* c, double k) { RegularPolygon(c, 16, 16, 13.5 * k, 4, 0, 2); },
        [](cairo_t* c, double k) { Heart(c, 16, 15.5, 12 * k); },
        [](cairo_t* c, double k) { RegularPolygon(c, 16, 16, 12.5 * k, 6, 0, 2.5); },
    };
    const Rgba colours[8] = {pal::Coral, pal::Tangerine, pal::Sun, pal::Leaf, pal::Azure, pal::Violet, pal::Berry, pal::Teal};
    const int k = (id - 1) % 8;
    const Rgba colour = id > 8 ? Lighter(colours[k], 0.35) : colours[k];
    Canvas cv(32, 32);
    cairo_t* cr = cv.cr();
    auto shape = [&](cairo_t* c) { shapes[k](c, 1.0); };
    cv.Shadow(shape, 1, 1, 2, WithAlpha(pal::Ink, 0.45));
    shape(cr);
    FillLit(cr, 16, 16, 13, Lighter(colour, 0.55), colour, Darker(colour, 0.35));
    SetColour(cr, Darker(colour, 0.55));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (id > 8) {
        Circle(cr, 16, 16, 15);
        SetColour(cr, WithAlpha(pal::White, 0.7));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    pack.SavePng("gfx/gui/mainGame/Chip" + std::to_string(id) + ".png", cv);
}
}  // namespace

void MakePowerUps(Pack& pack) {
    // Power-ups: 0 hammer, 1 potion, 2 row tool, 3 shield, 4 crystal, 5 book.
    const std::function<void(Canvas&, double, double, double)> icons[6] = {Hammer, Potion, Wand, Shield, Crystal, Book};
    for (int i = 0; i < 6; ++i)
        for (int v = 0; v < 3; ++v)
            PowerUpPicture(pack, i, v, icons[i]);
    {
        // The badge under the collected kind's 32 x 32 icon, which sits centred
        // on it: a 40-pixel cream dish, so the icon (30 pixels with its ring for
        // the kinds past the eighth) keeps a clear margin of cream round it.
        Canvas cv(48, 48);
        cairo_t* cr = cv.cr();
        auto badge = [](cairo_t* c) { Circle(c, 24, 24, 19); };
        cv.Shadow(badge, 1, 1, 2, WithAlpha(pal::Ink, 0.5));
        badge(cr);
        FillVertical(cr, 5, 43, pal::Cream, Darker(pal::Cream, 0.15));
        SetColour(cr, pal::Gold);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        Circle(cr, 24, 24, 16.3);
        SetColour(cr, WithAlpha(Darker(pal::Gold, 0.2), 0.35));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        pack.SavePng("gfx/gui/mainGame/PowerUpRes.png", cv);
    }
    {
        // The lock drawn centred over a locked power-up (140 x 104): big enough
        // to read at a glance, its shackle outlined so that it stands out on the
        // greyed slot as well as on the plum one.
        Canvas cv(64, 76);
        cairo_t* cr = cv.cr();
        auto shackle = [](cairo_t* c) {
            cairo_move_to(c, 18, 36);
            cairo_line_to(c, 18, 28);
            cairo_arc(c, 32, 28, 14, kPi, 2 * kPi);
            cairo_line_to(c, 46, 36);
        };
        auto body = [](cairo_t* c) { RoundedRect(c, 10, 31, 44, 35, 8); };
        auto outline = [&](cairo_t* c) {
            body(c);
            // The shackle's outline as a filled ring, for the shadow.
            cairo_new_sub_path(c);
            cairo_arc(c, 32, 28, 18.5, kPi, 2 * kPi);
            cairo_line_to(c, 50.5, 36);
            cairo_line_to(c, 41.5, 36);
            cairo_line_to(c, 41.5, 28);
            cairo_arc_negative(c, 32, 28, 9.5, 2 * kPi, kPi);
            cairo_line_to(c, 22.5, 36);
            cairo_line_to(c, 13.5, 36);
            cairo_close_path(c);
        };
        cv.Shadow(outline, 2, 3, 4, WithAlpha(pal::Ink, 0.5));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        shackle(cr);
        SetColour(cr, Darker(pal::Stone, 0.65));
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        shackle(cr);
        SetColour(cr, Lighter(pal::Stone, 0.1));
        cairo_set_line_width(cr, 5.5);
        cairo_stroke(cr);
        // A line of light along the shackle's upper left.
        cairo_arc(cr, 32, 28, 14.6, kPi * 1.05, kPi * 1.45);
        SetColour(cr, WithAlpha(pal::White, 0.75));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        body(cr);
        FillVertical(cr, 31, 66, pal::GoldLight, Darker(pal::Gold, 0.12));
        SetColour(cr, Darker(pal::Gold, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Gloss band over the body's upper part.
        RoundedRect(cr, 14, 34, 36, 9, 4.5);
        SetColour(cr, WithAlpha(pal::White, 0.35));
        cairo_fill(cr);
        // Keyhole: a round top and a tapering slot in Ink, with a light lower lip.
        auto keyhole = [](cairo_t* c, double dy) {
            Circle(c, 32, 46 + dy, 5);
            cairo_move_to(c, 29.5, 48 + dy);
            cairo_line_to(c, 34.5, 48 + dy);
            cairo_line_to(c, 35.5, 58 + dy);
            cairo_line_to(c, 28.5, 58 + dy);
            cairo_close_path(c);
        };
        keyhole(cr, 1);
        SetColour(cr, WithAlpha(pal::White, 0.55));
        cairo_fill(cr);
        keyhole(cr, 0);
        SetColour(cr, pal::Ink);
        cairo_fill(cr);
        pack.SavePng("gfx/gui/mainGame/Lock.png", cv);
    }
    for (int id = 1; id <= 16; ++id)
        KindIcon(pack, id);

    // Light rays over a power-up that lights up: the game adds the picture four
    // times at a fifth of full strength, each copy turning, so every ray is soft
    // across and fades out along its length, and nothing reaches the picture's
    // edge (a turning copy would show its corners). Twelve long rays, twelve
    // short ones between them and a warm glow in the middle; computed per pixel.
    {
        constexpr int kSize = 240;
        constexpr double kC = kSize / 2.0, kReach = 114;
        Canvas cv(kSize, kSize);
        cairo_surface_t* sf = cv.Surface();
        cairo_surface_flush(sf);
        unsigned char* data = cairo_image_surface_get_data(sf);
        const int stride = cairo_image_surface_get_stride(sf);
        const Rgba warm = pal::GoldLight, core = Lighter(pal::Cream, 0.5);
        for (int y = 0; y < kSize; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < kSize; ++x) {
                const double dx = x + 0.5 - kC, dy = y + 0.5 - kC;
                const double t = std::sqrt(dx * dx + dy * dy) / kReach;  // 0 centre .. 1 end of the long rays
                const double angle = std::atan2(dy, dx);
                // Falls smoothly from 1 at the centre to 0 at u = 1.
                auto fade = [](double u) { return u >= 1 ? 0.0 : (1 - u) * (1 - u) * (1 + 2 * u); };
                // Near the centre the rays crowd closer than a pixel: there each
                // set gives way to its own average over a turn (the mean of
                // cos^2k is C(2k, k) / 4^k) instead of breaking up into dots.
                const double emerge = std::min(1.0, t / 0.3);
                const double across = 0.5 + 0.5 * std::cos(12 * angle);
                const double longRays = (0.1855 + (std::pow(across, 9) - 0.1855) * emerge) * fade(t);
                const double shortRays = (0.1612 + (std::pow(1 - across, 12) - 0.1612) * emerge) * fade(t / 0.6);
                const double glow = std::exp(-(t * t) / (0.26 * 0.26));
                const double a = std::min(1.0, longRays + 0.7 * shortRays + 0.25 * glow);
                const Rgba c = Mix(warm, core, std::min(1.0, glow + (1 - t) * 0.35));
                auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
                row[x] = byte(a) << 24 | byte(c.r * a) << 16 | byte(c.g * a) << 8 | byte(c.b * a);
            }
        }
        cairo_surface_mark_dirty(sf);
        pack.SavePng("gfx/gui/mainGame/Light.png", cv);
    }
}

}  // namespace gp

// The story slideshows that open and close the game: thirteen scene pictures
// (Velmora's summers long ago, the storm, the quiet years, the newcomer's
// arrival, the rebuilding and the festival), the three flashbacks told over
// the city map, and the film look laid over the slideshow (dark corners, a
// warm light, two film scratches and the caption bar).
//
// Every scene is 1366 x 768 and is shown centred, slowly zooming by 5-10 %, so
// nothing that matters sits in the outer 5 %; the captions are read on a dark
// bar over the bottom 120 px, so faces and the things the caption talks about
// stay above y 640. The town is always the same town: one layout (headland and
// lighthouse to the west, the quay and market, houses climbing to the church
// on its hill, the clock tower in the old town) drawn in the state the story
// has reached. Portraits are the story dialogs' own pictures, read back from
// the pack (they are drawn before these, see main.cpp).
#include "families.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace gp {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Every full scene is drawn on a kW × kH canvas, and many positions below are written against
// these two numbers (kW + 10, kH - horizon, kH - 462). The layouts therefore assume exactly this
// size.
constexpr int kW = 1366, kH = 768;
// Every picture saved by this code goes under this folder of the pack; the scene pictures add
// their own Scene-NN sub-folder after it.
const std::string kStory = "gfx/story/";

// Hermite smoothstep: 0 at or below e0, 1 at or above e1, with zero slope at both ends. Example:
// Smooth(0, 40, 20) gives t = 0.5 and 0.25 × (3 − 1) = 0.5. Given its edges in reverse (e0 > e1)
// it falls from 1 to 0 instead, which DrawTown uses to fade the far end of the hill.
double Smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A Gaussian-shaped bump: 1 at x = c, e^-1 ≈ 0.37 at c ± s, and almost nothing beyond 3 s. Ridges,
// the town's hill and the film scratch's gaps are all built from sums or products of these.
double Bump(double x, double c, double s) { return std::exp(-((x - c) / s) * ((x - c) / s)); }

// The scenes' own random streams.
struct SceneRng : Rng {
    // Fixes the second argument of Rng at 29, so each scene stream is chosen by its seed alone.
    // The drawing code relies on one seed always giving one sequence: CloudBand, for instance,
    // re-creates its stream inside the shape so that its fill and its clip trace the same outline.
    explicit SceneRng(std::uint32_t seed) : Rng(seed, 29) {}
};

// ---- paths and paint ----

void Pen(cairo_t* cr, const Rgba& c, double w) {
    // Stroking uses up the current path. Round joins and caps keep the thick outlines soft.
    // Building a path and then calling Pen or Paint is the drawing idiom used throughout this
    // file.
    SetColour(cr, c);
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void Paint(cairo_t* cr, const Rgba& c) {
    // Fills with a flat colour and clears the path, so the next shape starts fresh.
    SetColour(cr, c);
    cairo_fill(cr);
}

// Fills the path with a colour and outlines it in the colour's own dark tone.
void PaintEdged(cairo_t* cr, const Rgba& c, double w, double dark = 0.5) {
    // fill_preserve keeps the path so that Pen can outline the same shape. dark is passed on to
    // Darker to choose the outline's tone; 0.5 is the default.
    SetColour(cr, c);
    cairo_fill_preserve(cr);
    Pen(cr, Darker(c, dark), w);
}

// A vertical gradient fill; the path is used up.
void PaintV(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    // Whatever path FillVertical leaves is cleared, so that the next shape does not join this one.
    FillVertical(cr, y0, y1, top, bottom);
    cairo_new_path(cr);
}

// A vertical gradient fill outlined in the bottom colour's dark tone.
void PaintVEdged(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom, double w) {
    // Relies on the path still being present after FillVertical, so that Pen strokes the same
    // outline in the bottom colour's darker tone.
    FillVertical(cr, y0, y1, top, bottom);
    Pen(cr, Darker(bottom, 0.5), w);
}


// Adds a closed sub-path from a flat list x0, y0, x1, y1, …, and a trailing odd value is ignored
// because the loop needs both coordinates. After new_sub_path there is no current point, so the
// first line_to acts as the move.
void PolyV(cairo_t* cr, const std::vector<double>& xy) {
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
        cairo_line_to(cr, xy[i], xy[i + 1]);
    cairo_close_path(cr);
}

// A unit circle drawn through translate, rotate and scale becomes an ellipse with radii rx and ry,
// turned by rot radians. Restoring the transform keeps the path, because cairo stores paths in
// device space. rx and ry must be non-zero, since a zero scale leaves cairo with a matrix it
// cannot invert.
void Oval(cairo_t* cr, double cx, double cy, double rx, double ry, double rot = 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rot);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}


// One gradient stop: at is the offset, from 0 at the gradient's start to 1 at its end, and c is
// the colour there.
struct Stop {
    double at;
    Rgba c;
};

// Copies each stop's offset and four colour channels onto the pattern, in the order of the list.
void AddStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.at, s.c.r, s.c.g, s.c.b, s.c.a);
}

// Fills the path with a linear gradient from (x0, y0) to (x1, y1); the path is used up.
void PaintLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    // The gradient runs along the line from (x0, y0) to (x1, y1). Cairo pads a gradient past its
    // ends with the end colours, so the whole path is filled. The pattern is created, used and
    // destroyed within the call.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStops(p, stops);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Fills the path with a radial gradient round (cx, cy) out to r; the path is used up.
void PaintRadial(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops) {
    // The inner circle of radius 0 and the outer circle of radius r share the centre. Offset 0 is
    // therefore the centre point and offset 1 the circle at r, and outside r the last stop's
    // colour carries on.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStops(p, stops);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A soft round light: c at the centre fading smoothly to nothing at radius r.
// With add set it brightens what is below (lamps, beams at night).
void Bloom(cairo_t* cr, double x, double y, double r, const Rgba& c, bool add = false) {
    // The square of side 2r bounds the light, so nothing is painted past the radius, where the
    // stops reach alpha 0. Alpha falls to 62 % at a fifth of r, 20 % at half of r and 0 at r: with
    // c.a = 0.5 it is 0.31 at 0.2 r. When add is false the operator is left as the caller set it,
    // so Lightning's and Firework's ADD still applies.
    cairo_save(cr);
    if (add)
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_rectangle(cr, x - r, y - r, 2 * r, 2 * r);
    PaintRadial(cr, x, y, r,
                {{0, c}, {0.2, WithAlpha(c, c.a * 0.62)}, {0.5, WithAlpha(c, c.a * 0.2)}, {1, WithAlpha(c, 0)}});
    cairo_restore(cr);
}

// A soft shadow (or glow) of a shape, blurred only over the shape's own
// neighbourhood so that many small ones stay quick. Sizes are in the units of
// the current transform; the shadow is laid in device pixels.
void Soft(Canvas& cv, const PathFn& shape, double dx, double dy, double blur, const Rgba& colour) {
    // Traces the shape in user space to find its extents, turns the four corners into device
    // pixels, and grows that box by the offset and the blur. It then draws the shape into an A8
    // mask of just that size, blurs the mask, and paints the colour through it at the box's
    // corner. The cost grows with the box, not with the canvas.
    cairo_t* cr = cv.cr();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The square root of the determinant is the transform's average scale, which turns the blur
    // (given in user units) into device pixels. At a scale of 2.5, a blur of 8 becomes 20 pixels.
    const double unit = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    double ux0, uy0, ux1, uy1;
    // Extents of the shape in user units. The path is dropped straight after, so the shape does
    // not stay in the caller's current path.
    cairo_path_extents(cr, &ux0, &uy0, &ux1, &uy1);
    cairo_new_path(cr);
    double xs[4] = {ux0, ux1, ux0, ux1}, ys[4] = {uy0, uy0, uy1, uy1};
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    // All four corners are mapped, because under a rotation the device box is not the image of
    // just two corners.
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]);
        y0 = std::min(y0, ys[i]);
        x1 = std::max(x1, xs[i]);
        y1 = std::max(y1, ys[i]);
    }
    double ddx = dx, ddy = dy;
    // The offset is a distance, so only the matrix's linear part applies; a translation of the
    // canvas does not move the shadow any further.
    cairo_user_to_device_distance(cr, &ddx, &ddy);
    const double b = blur * unit;
    // Padding of 1.6 blur widths plus 3 pixels lets the blurred edge fade out before the mask's
    // border. Example: a blur of 8 at scale 1 pads 15.8 pixels.
    const double pad = b * 1.6 + 3;
    // The box covers both the shape and its offset copy, and is clipped to the canvas. A shape
    // lying wholly off the canvas gives an empty box, and the function returns without drawing.
    const int ix0 = std::max(0, static_cast<int>(std::floor(std::min(x0, x0 + ddx) - pad)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(std::min(y0, y0 + ddy) - pad)));
    const int ix1 = std::min(cv.Width(), static_cast<int>(std::ceil(std::max(x1, x1 + ddx) + pad)));
    const int iy1 = std::min(cv.Height(), static_cast<int>(std::ceil(std::max(y1, y1 + ddy) + pad)));
    cairo_restore(cr);
    if (ix1 <= ix0 || iy1 <= iy0)
        return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, ix1 - ix0, iy1 - iy0);
    cairo_t* k = cairo_create(mask);
    // The mask's transform applies the canvas matrix first and then the shift by (ddx − ix0, ddy −
    // iy0). The shape lands in the mask already offset, and device pixel (ix0, iy0) becomes mask
    // pixel (0, 0).
    cairo_translate(k, ddx - ix0, ddy - iy0);
    cairo_transform(k, &m);
    shape(k);
    cairo_set_source_rgba(k, 0, 0, 0, 1);
    cairo_fill(k);
    cairo_destroy(k);
    cairo_surface_flush(mask);
    // The blur radius is half the blur in pixels: a blur of 8 becomes radius 4. The flush before
    // and mark_dirty after tell cairo that the mask's bytes were changed directly.
    BoxBlur(cairo_image_surface_get_data(mask), ix1 - ix0, iy1 - iy0, cairo_image_surface_get_stride(mask), 1,
            static_cast<int>(std::lround(b / 2)));
    cairo_surface_mark_dirty(mask);
    cairo_save(cr);
    // With the identity matrix the mask is painted at its device position, and the colour's alpha
    // scales its coverage.
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    SetColour(cr, colour);
    cairo_mask_surface(cr, mask, ix0, iy0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

// The usual soft shadow of a thing standing in daylight: down and to the right.
void DropShadow(Canvas& cv, const PathFn& shape, double alpha = 0.3, double size = 1) {
    // Offset (4, 3) and blur 8, all times size, in user units. Big shapes pass a larger size
    // (Headland 1.5, SittingGull u / 80). alpha is the shadow's strength in the ink colour.
    Soft(cv, shape, 4 * size, 3 * size, 8 * size, WithAlpha(pal::Ink, alpha));
}

// ---- layers and colour grades ----

// Paints one canvas over another.
void Lay(Canvas& dst, Canvas& src, double alpha = 1) {
    // The identity matrix lines the layer's surface up pixel for pixel, whatever transform the
    // destination has. Every call here pairs two kW × kH canvases.
    cairo_t* cr = dst.cr();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, src.Surface(), 0, 0);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// The light a layer is seen in: its colours are pulled toward grey by sat < 1,
// multiplied by tint and then mixed toward wash by wash's alpha. Night, dusk,
// storms and the faded years are the daylight town seen through a grade.
struct Grade {
    // Per-channel multiplier applied after the saturation step. (1, 1, 1) leaves the colours as
    // they are, and its alpha is never read.
    Rgba tint{1, 1, 1, 1};
    // 1 keeps the colours, 0 turns each pixel into its grey luminance, and values in between mix
    // the two.
    double sat = 1;
    // wash.a is the share of the wash colour mixed in; the default alpha of 0 leaves colours
    // untouched.
    Rgba wash{0, 0, 0, 0};
};

// Grades an ARGB32 surface in place. Fully clear pixels are skipped, so a layer's empty areas stay
// clear and Lay still shows what lies beneath them.
void ApplyGrade(Canvas& cv, const Grade& g) {
    cairo_surface_t* s = cv.Surface();
    cairo_surface_flush(s);
    std::uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < cv.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < cv.Width(); ++x) {
            const std::uint32_t px = row[x];
            const std::uint32_t a = px >> 24;
            if (a == 0)
                continue;
            const double af = a / 255.0;
            // Cairo stores colour premultiplied, so each channel is divided by alpha to get the
            // straight colour before grading. Example: alpha 128 with red 64 gives 0.251 / 0.502 =
            // 0.5.
            double c[3] = {((px >> 16) & 255) / 255.0 / af, ((px >> 8) & 255) / 255.0 / af, (px & 255) / 255.0 / af};
            // Luminance weighted 0.3, 0.59 and 0.11; the saturation step pulls each channel toward
            // or away from this grey.
            const double lum = 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
            const double tint[3] = {g.tint.r, g.tint.g, g.tint.b}, wash[3] = {g.wash.r, g.wash.g, g.wash.b};
            std::uint32_t out = a << 24;
            for (int i = 0; i < 3; ++i) {
                // Saturation first, then tint, then wash. Example with the storm grade (tint red
                // 0.42, sat 0.6, wash red 0.11 at 0.12): pure red has lum 0.3 and becomes (0.3 +
                // 0.7 × 0.6) × 0.42 ≈ 0.30, then 0.30 + (0.11 − 0.30) × 0.12 ≈ 0.28 after the
                // wash.
                double v = (lum + (c[i] - lum) * g.sat) * tint[i];
                v = v + (wash[i] - v) * g.wash.a;
                // Premultiplies again by the pixel's own alpha and caps each channel at alpha, so
                // the result is a valid premultiplied pixel. Alpha itself never changes, so
                // grading never changes a layer's coverage.
                const auto q = static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * af * 255));
                out |= std::min(q, a) << (16 - 8 * i);
            }
            row[x] = out;
        }
    }
    cairo_surface_mark_dirty(s);
}

// Lays a colour over what the canvas already holds, leaving what is clear
// clear: the haze of distance over the far rows of a layer.
void HazeOver(Canvas& cv, const Rgba& c) {
    // ATOP paints the colour only where the canvas already has coverage and keeps the canvas's
    // alpha, so clear pixels stay clear. Each call coats everything drawn so far, which is how
    // Scene02 gives its far rows more haze than its near ones.
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    SetColour(cr, c);
    cairo_paint(cr);
    cairo_restore(cr);
}

// ---- the stage: what the scene kit draws onto ----

// A lit window remembered in device pixels: scenes at dusk or night grade the
// town dark and then light its windows again over the grade.
struct LitPane {
    // Top-left corner and size of the glass, in device pixels. Bulbs store just a point here, with
    // w and h of 0.
    double x, y, w, h;
    // Chooses the round-topped outline when LightPanes redraws the glass.
    bool arched;
    bool clockFace = false;  // a round clock face lit from behind
};

// Bundles what the drawing helpers need: the canvas (Soft needs its surface and size), its
// context, an optional list that records lit windows, and the water colour that Hull lays over a
// hull's foot.
struct Stage {
    Canvas& cv;
    cairo_t* cr;
    std::vector<LitPane>* lit = nullptr;  // set: lit windows are kept for the light pass
    Rgba water = Mix(pal::Teal, pal::Azure, 0.4);  // the water lapping at hulls and posts
};

// Builds a stage with no recording list, so lit windows are still drawn warm but are not
// remembered for a light pass.
Stage On(Canvas& cv) { return Stage{cv, cv.cr()}; }

// The faded colour of the quiet years: the colour is mixed 45 % toward stone, and the result 20 %
// further toward the fixed colour given here.
Rgba Worn(const Rgba& c) { return Mix(Mix(c, pal::Stone, 0.45), Hex(0x8A8398), 0.2); }

// The warm lamp-lit glass of a window at night, with its glow.
void LightPanes(Canvas& cv, const std::vector<LitPane>& panes, double glow = 1) {
    // Two passes: every glow first, then every pane, so no glow is painted over a neighbour's
    // glass. The matrix is reset to identity because panes are stored in device pixels.
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    for (const LitPane& p : panes) {
        // Glow radius is 1.6 times the pane's longer side plus 4, so a 16 × 20 pane gets a
        // 36-pixel glow. glow scales the alpha, which is 0.42 at 1.
        const double r = std::max(p.w, p.h) * 1.6 + 4;
        Bloom(cr, p.x + p.w / 2, p.y + p.h / 2, r, WithAlpha(Hex(0xFFC766), 0.42 * glow), true);
    }
    for (const LitPane& p : panes) {
        if (p.clockFace) {
            // A clock face gets a brighter bloom four radii wide, and is then redrawn in full
            // (face, rim, marks and hands), because the grade has darkened the one drawn with the
            // tower.
            const double cx = p.x + p.w / 2, cy = p.y + p.h / 2, r = p.w / 2;
            Bloom(cr, cx, cy, r * 4, WithAlpha(Hex(0xFFD98A), 0.5), true);
            Circle(cr, cx, cy, r);
            PaintRadial(cr, cx, cy, r, {{0, Hex(0xFFFBEA)}, {0.7, Hex(0xFFF1C4)}, {1, Hex(0xFFD98A)}});
            Circle(cr, cx, cy, r);
            Pen(cr, pal::Gold, r * 0.12);
            // Twelve hour marks at 30° steps, running from 72 % to 86 % of the radius.
            for (int i = 0; i < 12; ++i) {
                const double a = i * kPi / 6;
                cairo_move_to(cr, cx + r * 0.72 * std::cos(a), cy + r * 0.72 * std::sin(a));
                cairo_line_to(cr, cx + r * 0.86 * std::cos(a), cy + r * 0.86 * std::sin(a));
            }
            Pen(cr, pal::Ink, r * 0.07);
            // The hands: a long one straight up and a shorter one to the right and a little down,
            // stroked thicker than the marks.
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx, cy - r * 0.65);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + r * 0.45, cy + r * 0.2);
            Pen(cr, pal::Ink, r * 0.11);
            continue;
        }
        // The same round-topped outline that Window builds, so the lit glass fits the frame that
        // was drawn before the grade.
        if (p.arched) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, p.x, p.y + p.h);
            cairo_line_to(cr, p.x, p.y + p.w / 2);
            cairo_arc(cr, p.x + p.w / 2, p.y + p.w / 2, p.w / 2, kPi, 2 * kPi);
            cairo_line_to(cr, p.x + p.w, p.y + p.h);
            cairo_close_path(cr);
        } else {
            cairo_rectangle(cr, p.x, p.y, p.w, p.h);
        }
        PaintV(cr, p.y, p.y + p.h, Hex(0xFFF1B8), Hex(0xFFB347));
        // The glazing bars, dark against the light.
        cairo_move_to(cr, p.x + p.w / 2, p.y + (p.arched ? p.w * 0.3 : 0));
        cairo_line_to(cr, p.x + p.w / 2, p.y + p.h);
        cairo_move_to(cr, p.x, p.y + p.h * 0.5);
        cairo_line_to(cr, p.x + p.w, p.y + p.h * 0.5);
        // Bar width is a tenth of the pane but at least 0.7 pixel, so small distant windows still
        // show their cross.
        Pen(cr, WithAlpha(Hex(0x6B3F2A), 0.75), std::max(0.7, p.w * 0.1));
    }
    cairo_restore(cr);
}

// ---- sky, weather and water ----

void SkyGradient(Canvas& cv, double y0, double y1, std::initializer_list<Stop> stops) {
    // Fills the whole canvas, not only the sky; everything drawn later covers the lower part. The
    // last stop's colour carries on below y1.
    cairo_t* cr = cv.cr();
    cairo_rectangle(cr, 0, 0, kW, kH);
    PaintLinear(cr, 0, y0, 0, y1, stops);
}

// Three overlapping circles on a rounded slab. The cloud spans from x − 0.55 s to x + 1.85 s, its
// crown reaches y − 0.95 s and its flat base y + 0.55 s, which are the limits Cloud gives its
// gradient.
void CloudPath(cairo_t* cr, double x, double y, double s) {
    Circle(cr, x, y, s * 0.55);
    Circle(cr, x + s * 0.6, y - s * 0.25, s * 0.7);
    Circle(cr, x + s * 1.3, y - s * 0.05, s * 0.55);
    RoundedRect(cr, x - s * 0.2, y - s * 0.1, s * 1.8, s * 0.65, s * 0.3);
}

// A puffy cloud lit from above: top colour at its crown, bottom colour at its
// flat base, with a soft shadow of the given colour under it.
void Cloud(Canvas& cv, double x, double y, double s, const Rgba& top, const Rgba& bottom, const Rgba& shade) {
    cairo_t* cr = cv.cr();
    // The shape is a lambda so that Soft can redraw it into its mask. The shadow falls slightly
    // right and well below, and it is skipped when shade is fully clear.
    auto shape = [&](cairo_t* k) { CloudPath(k, x, y, s); };
    if (shade.a > 0)
        Soft(cv, shape, s * 0.06, s * 0.14, s * 0.3, shade);
    shape(cr);
    PaintV(cr, y - s * 0.95, y + s * 0.55, top, bottom);
}

// A long flat cloud band (evening and storm skies).
void CloudBand(Canvas& cv, double x, double y, double w, double h, const Rgba& top, const Rgba& bottom,
               unsigned seed) {
    // Circles march from x to x + w, largest in the middle: swell rises from 0.35 at the ends to 1
    // at the centre, and each circle is lifted by up to half its radius. A flat rounded slab
    // underlies them all.
    cairo_t* cr = cv.cr();
    auto shape = [&](cairo_t* k) {
        // The stream is created inside the lambda, so every call of shape draws the same circles;
        // the fill and the clip for the rim below must share one outline.
        SceneRng r2(seed);
        for (double cx = x; cx < x + w;) {
            const double t = (cx - x) / w;
            const double swell = 0.35 + 0.65 * std::sin(kPi * std::clamp(t, 0.0, 1.0));
            const double rr = h * r2.Range(0.4, 1.0) * swell;
            const double lift = r2.Range(0, 0.5) * rr;
            Circle(k, cx, y - lift, rr);
            // Each step is at least 0.3 h, so the loop ends even when the random radii come out
            // small.
            cx += std::max(h * 0.3, rr * r2.Range(0.7, 1.2));
        }
        RoundedRect(k, x - h * 0.3, y - h * 0.1, w + h * 0.3, h * 0.5, h * 0.25);
    };
    shape(cr);
    PaintV(cr, y - h * 1.1, y + h * 0.4, top, bottom);
    // A soft lit rim along the underside.
    cairo_save(cr);
    // Clipped to the cloud, a band from 0.1 h to 0.4 h below y fades into a lighter tone of the
    // bottom colour, lighting the cloud's underside.
    shape(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, x - h, y + h * 0.1, w + 2 * h, h * 0.3);
    PaintV(cr, y + h * 0.1, y + h * 0.4, WithAlpha(bottom, 0), WithAlpha(Lighter(bottom, 0.25), 0.8));
    cairo_restore(cr);
}

// The sun: a bright disc with a wide warm glow.
void Sun(Canvas& cv, double x, double y, double r, const Rgba& disc, const Rgba& glow, double glowR) {
    // The wide glow first, then a tighter halo of 2.6 radii at 60 % of the disc's colour, then the
    // disc itself. Neither bloom uses ADD, so both lie over the sky normally.
    cairo_t* cr = cv.cr();
    Bloom(cr, x, y, glowR, glow);
    Bloom(cr, x, y, r * 2.6, WithAlpha(disc, 0.6));
    Circle(cr, x, y, r);
    Paint(cr, disc);
}

// An added halo five radii wide, the disc lit from its upper left (the gradient centre is shifted
// 0.3 r), and three faint craters filled together in one Paint.
void Moon(Canvas& cv, double x, double y, double r) {
    cairo_t* cr = cv.cr();
    Bloom(cr, x, y, r * 5, WithAlpha(Hex(0xDCE6FF), 0.35), true);
    Circle(cr, x, y, r);
    PaintRadial(cr, x - r * 0.3, y - r * 0.3, r * 1.3,
                {{0, Hex(0xFFFDF0)}, {0.7, Hex(0xF3ECD2)}, {1, Hex(0xD9D3C0)}});
    Circle(cr, x + r * 0.3, y + r * 0.2, r * 0.22);
    Circle(cr, x - r * 0.35, y + r * 0.35, r * 0.15);
    Circle(cr, x - r * 0.1, y - r * 0.4, r * 0.12);
    Paint(cr, WithAlpha(Hex(0xC9C0A8), 0.45));
}

// y = u · v · 1.3 · yMax crowds the stars toward the top, since the product of two uniform numbers
// is usually small; about 3 % land below yMax and are dropped. Sizes run from 0.8 to 2.2, and
// those above 1.9 (about one in five) become four-pointed sparkles with a glow.
void Stars(Canvas& cv, unsigned seed, int count, double yMax, double alpha = 1) {
    cairo_t* cr = cv.cr();
    SceneRng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(0, kW), u = rng.Range(0, 1), v = rng.Range(0, 1);
        const double y = u * v * yMax * 1.3;
        if (y > yMax)
            continue;
        const double s = rng.Range(0.8, 2.2), a = alpha * rng.Range(0.45, 1);
        if (s > 1.9) {
            Bloom(cr, x, y, s * 5, WithAlpha(Hex(0xFFF3C4), a * 0.5), true);
            Star(cr, x, y, s * 2.6, s * 0.7, 4, 0);
            Paint(cr, WithAlpha(Hex(0xFFF8E0), a));
        } else {
            Circle(cr, x, y, s * 0.7);
            Paint(cr, WithAlpha(Hex(0xFFF8E0), a));
        }
    }
}

// A gull in flight, wings up in a soft "m".
void Gull(cairo_t* cr, double x, double y, double s, double flap = 0) {
    // The wing path is built twice: a thick white stroke, then a thin dark line along its middle.
    // flap lowers the wing tips by s · flap and the crowns by half of that. The minimum widths
    // keep small gulls visible.
    auto wings = [&]() {
        cairo_move_to(cr, x - s, y - s * (0.3 - flap));
        cairo_curve_to(cr, x - s * 0.6, y - s * (0.75 - flap * 0.5), x - s * 0.2, y - s * 0.5, x, y);
        cairo_curve_to(cr, x + s * 0.2, y - s * 0.5, x + s * 0.6, y - s * (0.75 - flap * 0.5), x + s,
                       y - s * (0.3 - flap));
    };
    wings();
    Pen(cr, pal::White, std::max(1.6, s * 0.26));
    wings();
    Pen(cr, WithAlpha(pal::Ink, 0.55), std::max(0.8, s * 0.07));
}

// The sea from the horizon down to the bottom edge, lighter toward the horizon.
void SeaBody(Canvas& cv, double horizon, const Rgba& far, const Rgba& near) {
    // From the horizon to the bottom of a kW × kH canvas, with the far colour at the horizon and
    // the near colour at the bottom edge.
    cairo_t* cr = cv.cr();
    cairo_rectangle(cr, 0, horizon, kW, kH - horizon);
    PaintV(cr, horizon, kH, far, near);
}

// Short light strokes on water, small near the horizon and longer nearer.
void Ripples(Canvas& cv, double x0, double x1, double y0, double y1, unsigned seed, int count, const Rgba& c,
             double horizon) {
    // pow(·, 0.8) leans the rows toward y1, the near side. near (0.05 to 1, the row's place
    // between the horizon and the bottom) sets each stroke's length, lift and width. Example:
    // halfway down, near 0.5 gives strokes 8 to 26 × 1.05 long and 1.6 wide.
    cairo_t* cr = cv.cr();
    SceneRng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double y = y0 + (y1 - y0) * std::pow(rng.Next(), 0.8);
        const double near = std::clamp((y - horizon) / (kH - horizon), 0.05, 1.0);
        const double x = rng.Range(x0, x1), l = rng.Range(8, 26) * (0.35 + near * 1.4);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + l * 0.3, y - 1.5 * near - 0.5, x + l * 0.7, y - 1.5 * near - 0.5, x + l, y);
        Pen(cr, WithAlpha(c, c.a * rng.Range(0.45, 1)), 0.8 + near * 1.6);
    }
}

// The glitter path of a low sun or moon on the water below (x, horizon).
void Glitter(Canvas& cv, double x, double horizon, double spread, const Rgba& c, unsigned seed, int count) {
    // pow(·, 1.3) leans t toward 0, so most flecks sit near the horizon, where the path is narrow.
    // The path widens to 1.35 spread at the bottom, and each fleck grows longer and up to half as
    // faint there.
    cairo_t* cr = cv.cr();
    SceneRng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double t = std::pow(rng.Next(), 1.3);
        const double y = horizon + 3 + t * (kH - horizon);
        const double w = spread * (0.15 + t * 1.2);
        const double side = rng.Range(-1, 1), reach = rng.Range(0.2, 1);
        const double gx = x + side * w * reach;
        const double l = rng.Range(6, 22) * (0.4 + t * 1.5);
        RoundedRect(cr, gx - l / 2, y - 1 - t, l, 2 + t * 2.5, 1.5);
        Paint(cr, WithAlpha(c, c.a * rng.Range(0.4, 1) * (1 - t * 0.5)));
    }
}

// Slanting rain over the whole picture.
void Rain(Canvas& cv, unsigned seed, int count, double slant, const Rgba& c, double y0 = 0) {
    // x runs 100 past each side, because slanted streaks that start off the canvas still cross it.
    // slant is the sideways drift per unit of fall, so −0.3 leans the streaks down to the left.
    cairo_t* cr = cv.cr();
    SceneRng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(-100, kW + 100), y = rng.Range(y0, kH), l = rng.Range(14, 34);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + slant * l, y + l);
        const double a = rng.Range(0.3, 1), width = rng.Range(0.8, 1.8);
        Pen(cr, WithAlpha(c, c.a * a), width);
    }
}

// A forked lightning bolt from (x0, y0) down toward (x1, y1), with its glow.
void Lightning(Canvas& cv, double x0, double y0, double x1, double y1, unsigned seed) {
    // Twelve points from start to end, with sideways jogs of up to 34 pixels that shrink to 60 %
    // of that toward the end. The two ends are not jogged, so the bolt starts and lands where
    // asked.
    cairo_t* cr = cv.cr();
    SceneRng rng(seed);
    std::vector<double> pts;
    const int n = 11;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        const double jog = (i == 0 || i == n) ? 0 : rng.Range(-1, 1) * 34 * (1 - t * 0.4);
        pts.push_back(x0 + (x1 - x0) * t + jog);
        pts.push_back(y0 + (y1 - y0) * t);
    }
    // Forks branch from points 3 and 6, one to each side, each dropping 96 pixels; scale widens
    // them sideways only.
    auto bolt = [&](cairo_t* k, double scale) {
        for (std::size_t i = 0; i < pts.size(); i += 2)
            cairo_line_to(k, pts[i], pts[i + 1]);
        // Two forks off the main stroke.
        for (int f : {3, 6}) {
            const double fx = pts[2 * f], fy = pts[2 * f + 1];
            const double dir = f == 3 ? -1 : 1;
            cairo_move_to(k, fx, fy);
            cairo_line_to(k, fx + dir * 30 * scale, fy + 34);
            cairo_line_to(k, fx + dir * 22 * scale, fy + 62);
            cairo_line_to(k, fx + dir * 48 * scale, fy + 96);
        }
    };
    // The glow and the two wide strokes are added onto the sky under ADD. The operator is restored
    // before the thin core, which is painted normally so that it reads as a solid line.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    Bloom(cr, (x0 + x1) / 2, (y0 + y1) / 2, std::hypot(x1 - x0, y1 - y0) * 0.75, WithAlpha(Hex(0x8FA0E8), 0.35));
    cairo_new_path(cr);
    bolt(cr, 1);
    Pen(cr, WithAlpha(Hex(0xB9C4FF), 0.35), 16);
    bolt(cr, 1);
    Pen(cr, WithAlpha(Hex(0xDDE3FF), 0.6), 7);
    cairo_restore(cr);
    bolt(cr, 1);
    Pen(cr, Hex(0xFFFBEA), 2.6);
}

// ---- land ----

// A hill line as a function of x: base level with a few smooth bumps.
struct Ridge {
    double base;
    std::vector<std::array<double, 3>> bumps;  // centre, width, height
    // y grows downward, so each bump lifts the line above base by its height times Bump. Example:
    // base 336 with the bump {900, 220, 60} alone gives 276 at x 900 and about 314 at x 1120.
    double At(double x) const {
        double y = base;
        for (const auto& b : bumps)
            y -= b[2] * Bump(x, b[0], b[1]);
        return y;
    }
};

// Samples the ridge every 6 units from x0; the 0.1 of slack lets x1 itself be sampled when the
// span is a multiple of 6. The sides drop to bottom to close a solid shape.
void RidgePath(cairo_t* cr, const Ridge& r, double x0, double x1, double bottom) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, bottom);
    for (double x = x0; x <= x1 + 0.1; x += 6)
        cairo_line_to(cr, x, r.At(x));
    cairo_line_to(cr, x1, bottom);
    cairo_close_path(cr);
}

// A layer of hills with a pale rim light along its top.
void Hills(Canvas& cv, const Ridge& r, const Rgba& top, const Rgba& bottom, double bottomY, double rim = 0.35) {
    cairo_t* cr = cv.cr();
    // The rim light is a white soft copy lifted 4 units and laid before the hills, so only the
    // part above the ridge shows.
    auto shape = [&](cairo_t* k) { RidgePath(k, r, -10, kW + 10, bottomY); };
    if (rim > 0)
        Soft(cv, shape, 0, -4, 12, WithAlpha(pal::White, rim));
    shape(cr);
    // hi is the highest ridge point found at 20-unit steps, so the gradient starts at the crest
    // rather than at the top of the canvas.
    double hi = bottomY;
    for (double x = 0; x <= kW; x += 20)
        hi = std::min(hi, r.At(x));
    PaintV(cr, hi, bottomY, top, bottom);
}

enum class TreeKind { Round, Pine, Poplar };

// size is about the tree's height: the trunk is 0.45 size tall, and the round crown's centre sits
// 0.8 size above base with radius 0.42 size. The tree is drawn as ground shadow, trunk, crown
// shadow, crown outline, crown fill, then optional leaf clumps and a sheen. Pines are tinted
// toward teal.
void Tree(Stage& s, double x, double base, double size, TreeKind kind = TreeKind::Round,
          const Rgba& leafColour = pal::Leaf) {
    cairo_t* cr = s.cr;
    const Rgba leaf = kind == TreeKind::Pine ? Mix(pal::Teal, leafColour, 0.45) : leafColour;
    Oval(cr, x + size * 0.1, base, size * 0.32, size * 0.06);
    Paint(cr, WithAlpha(pal::Ink, 0.22));
    cairo_rectangle(cr, x - size * 0.06, base - size * 0.45, size * 0.12, size * 0.45);
    PaintV(cr, base - size * 0.45, base, pal::Wood, pal::WoodDark);
    PathFn crown;
    // cy and r are the centre and radius passed to FillLit and the sheen; the pine and poplar
    // cases override them to fit their taller crowns.
    double cy = base - size * 0.8, r = size * 0.42;
    switch (kind) {
        case TreeKind::Round:
            crown = [=](cairo_t* k) {
                Circle(k, x, cy, r);
                Circle(k, x - r * 0.55, cy + r * 0.3, r * 0.62);
                Circle(k, x + r * 0.55, cy + r * 0.32, r * 0.6);
            };
            break;
        case TreeKind::Pine:
            cy = base - size * 0.75;
            r = size * 0.5;
            crown = [=](cairo_t* k) {
                for (int i = 0; i < 3; ++i) {
                    // Three stacked triangles, each 0.3 size higher and narrower, with half widths
                    // 0.34, 0.27 and 0.20 size.
                    const double ty = base - size * (0.3 + 0.3 * i), hw = size * (0.34 - 0.07 * i);
                    Poly(k, {x - hw, ty, x, ty - size * 0.5, x + hw, ty});
                }
            };
            break;
        case TreeKind::Poplar:
            cy = base - size * 0.85;
            r = size * 0.6;
            crown = [=](cairo_t* k) { Oval(k, x, base - size * 0.85, size * 0.2, size * 0.62); };
            break;
    }
    Soft(s.cv, crown, size * 0.05, size * 0.05, size * 0.1, WithAlpha(pal::Ink, 0.22));
    // The outline first and the leaves over it, so only the crown's rim shows.
    crown(cr);
    // The outline is at least 2 wide. The fill drawn next covers its inner half and the seams
    // between the crown's parts, leaving only the outer rim.
    Pen(cr, Darker(leaf, 0.45), std::max(2.0, size * 0.04));
    crown(cr);
    FillLit(cr, x, cy, r, Lighter(leaf, 0.35), leaf, Darker(leaf, 0.3));
    cairo_new_path(cr);
    if (size > 200) {
        // Big crowns get soft clumps of leaves: lit ones up on the left,
        // shaded ones down on the right.
        cairo_save(cr);
        crown(cr);
        cairo_clip(cr);
        // Seeded from the tree's position, so the same tree drawn in another scene gets the same
        // clumps.
        SceneRng rng(static_cast<std::uint32_t>(x * 7 + base));
        for (int i = 0; i < 10; ++i) {
            const double a = rng.Range(0, 2 * kPi), d = rng.Range(0.25, 0.8) * r;
            const double lx = x + std::cos(a) * d, ly = cy + std::sin(a) * d * 0.8, lr = r * rng.Range(0.22, 0.32);
            // Positive when the clump lies toward the upper left (cos and sin both negative, since
            // y grows downward), which is where the light comes from.
            const double lit = -(std::cos(a) + std::sin(a));
            Circle(cr, lx, ly, lr);
            Paint(cr, lit > 0 ? WithAlpha(Lighter(leaf, 0.4), 0.22) : WithAlpha(Darker(leaf, 0.35), 0.2));
        }
        cairo_restore(cr);
    }
    // A small white sheen on the upper left of round and poplar crowns; pines get none.
    if (kind != TreeKind::Pine) {
        Oval(cr, x - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.16);
        Paint(cr, WithAlpha(pal::White, 0.25));
    }
}

// The same outline-then-fill idiom as Tree. The rectangle across the bottom gives the bush a flat
// foot on base.
void Bush(Stage& s, double x, double base, double size, const Rgba& colour, bool flowers, unsigned seed) {
    cairo_t* cr = s.cr;
    auto shape = [&](cairo_t* k) {
        Circle(k, x - size * 0.35, base - size * 0.3, size * 0.35);
        Circle(k, x + size * 0.1, base - size * 0.45, size * 0.42);
        Circle(k, x + size * 0.5, base - size * 0.28, size * 0.32);
        cairo_rectangle(k, x - size * 0.6, base - size * 0.3, size * 1.4, size * 0.3);
    };
    shape(cr);
    Pen(cr, Darker(colour, 0.45), std::max(2.0, size * 0.06));
    shape(cr);
    FillLit(cr, x, base - size * 0.4, size * 0.7, Lighter(colour, 0.35), colour, Darker(colour, 0.3));
    cairo_new_path(cr);
    if (flowers) {
        const Rgba fl[] = {pal::Berry, pal::Sun, pal::Coral, pal::White};
        SceneRng rng(seed);
        // Eight flowers cycle through four colours; the stream, seeded by the caller, only
        // scatters them.
        for (int i = 0; i < 8; ++i) {
            const double fx = x + rng.Range(-0.5, 0.7) * size;
            const double fy = base - rng.Range(0.15, 0.75) * size;
            Circle(cr, fx, fy, std::max(1.3, size * 0.08));
            Paint(cr, fl[i % 4]);
        }
    }
}

// Weeds: spiky tufts in a dull green, for the neglected places.
void Weeds(Stage& s, double x0, double x1, double base, double h, unsigned seed) {
    // Steps along by 0.25 to 0.6 h per tuft. Each tuft is three blades (leaning left, upright and
    // right) filled together in one of two greens, picked by one more random number.
    cairo_t* cr = s.cr;
    SceneRng rng(seed);
    for (double x = x0; x < x1; x += rng.Range(h * 0.25, h * 0.6)) {
        const double th = h * rng.Range(0.5, 1.1);
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, x - h * 0.12, base);
            cairo_curve_to(cr, x + k * h * 0.12, base - th * 0.5, x + k * h * 0.25, base - th * 0.8, x + k * h * 0.3,
                           base - th);
            cairo_line_to(cr, x + h * 0.12, base);
        }
        Paint(cr, rng.Next() < 0.5 ? Hex(0x8C9A4E) : Hex(0x6F8447));
    }
}

// A heap of stones and broken planks between x0 and x1 standing on base.
void Rubble(Stage& s, double x0, double x1, double base, double h, unsigned seed, double stoneR = 8) {
    // A ground shadow, five broken planks as rotated rounded bars, then the stones. The stone
    // count grows with the heap's width: 120 wide at stoneR 8 gives max(8, 21) = 21.
    cairo_t* cr = s.cr;
    SceneRng rng(seed);
    const double w = x1 - x0;
    Oval(cr, (x0 + x1) / 2, base, w * 0.55, std::max(3.0, h * 0.12));
    Paint(cr, WithAlpha(pal::Ink, 0.25));
    for (int i = 0; i < 5; ++i) {
        const double px = x0 + rng.Range(0.1, 0.85) * w, py = base - rng.Range(0.1, 0.6) * h;
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, rng.Range(-0.8, 0.8));
        RoundedRect(cr, -w * 0.17, -stoneR * 0.32, w * 0.34, stoneR * 0.64, 1);
        cairo_restore(cr);
        PaintEdged(cr, Worn(pal::Wood), std::max(1.0, stoneR * 0.12));
    }
    const int n = std::max(8, static_cast<int>(w / stoneR * 1.4));
    for (int i = 0; i < n; ++i) {
        const double t = rng.Next();
        const double cx = x0 + w * (0.06 + 0.88 * t);
        // sin(t · π) heaps the stones highest in the middle and lowest at both ends, and each
        // stone is raised 0.6 of its radius so that it sits on base.
        const double hump = std::sin(t * kPi);
        const double r = stoneR * rng.Range(0.55, 1.15);
        const double cy = base - r * 0.6 - rng.Range(0, h * 0.85) * hump;
        const double rot = rng.Range(0, 60);
        const Rgba sc = Mix(pal::Stone, Hex(0x9C93A8), rng.Next());
        RegularPolygon(cr, cx, cy, r, 5 + i % 3, rot, r * 0.3);
        FillLit(cr, cx, cy, r, Lighter(sc, 0.4), sc, Darker(sc, 0.3));
        Pen(cr, Darker(sc, 0.5), std::max(1.0, r * 0.12));
    }
}


// ---- buildings ----
// Buildings are drawn in map units (a cottage is about 60 wide) through the
// canvas transform, so one town serves the close and the far views.

// What the town looks like at this point of the story.
enum class Era {
    Summer,  // long ago, bright and busy
    Wrecked, // the morning after the storm
    Faded,   // the quiet years: worn paint, boarded windows
    Night,   // rebuilt, at dusk or night: lamp-lit windows
    Morning  // rebuilt, in fresh morning light
};

// How a window's glass is drawn: Lit is warm and recorded for the light pass, Dark shows a
// reflection, Boarded has planks over it and Broken has a crack.
enum class Pane { Lit, Dark, Boarded, Broken };

// The order matters: shutters behind, then glass, reflection, bars or crack, frame and finally
// boards, each layer covering the one before it.
void Window(Stage& s, double x, double y, double w, double h, Pane pane, const Rgba& frame, bool arched = false,
            const Rgba* shutter = nullptr) {
    cairo_t* cr = s.cr;
    auto shape = [&](cairo_t* k) {
        if (arched) {
            cairo_new_sub_path(k);
            cairo_move_to(k, x, y + h);
            cairo_line_to(k, x, y + w / 2);
            cairo_arc(k, x + w / 2, y + w / 2, w / 2, kPi, 2 * kPi);
            cairo_line_to(k, x + w, y + h);
            cairo_close_path(k);
        } else {
            RoundedRect(k, x, y, w, h, std::min(w, h) * 0.12);
        }
    };
    // Each shutter is 0.38 w wide and stands 0.04 w off its side of the frame.
    if (shutter) {
        RoundedRect(cr, x - w * 0.42, y, w * 0.38, h, w * 0.06);
        RoundedRect(cr, x + w * 1.04, y, w * 0.38, h, w * 0.06);
        PaintEdged(cr, *shutter, std::max(0.6, w * 0.07), 0.45);
    }
    shape(cr);
    if (pane == Pane::Lit)
        PaintV(cr, y, y + h, Lighter(pal::Sun, 0.55), Mix(pal::Sun, pal::Tangerine, 0.35));
    else
        PaintV(cr, y, y + h, Mix(pal::Azure, pal::PlumDeep, 0.35), Darker(pal::Plum, 0.35));
    if (pane == Pane::Dark || pane == Pane::Broken) {
        // A pale sky reflection across one corner.
        cairo_save(cr);
        shape(cr);
        cairo_clip(cr);
        Poly(cr, {x, y + h * 0.55, x + w * 0.55, y, x + w * 0.85, y, x, y + h * 0.9});
        Paint(cr, WithAlpha(pal::White, 0.22));
        cairo_restore(cr);
    }
    // Lit panes are recorded in device pixels at the moment they are drawn, so a window inside a
    // shifted or scaled town lands exactly where the light pass will look for it.
    if (pane == Pane::Lit && s.lit) {
        double dx = x, dy = y, dw = w, dh = h;
        cairo_user_to_device(cr, &dx, &dy);
        cairo_user_to_device_distance(cr, &dw, &dh);
        s.lit->push_back({dx, dy, dw, dh, arched});
    }
    // Glazing bars go only on clear glass. On an arched pane the upright starts a quarter of the
    // width down, below the arch's crown.
    if (pane == Pane::Lit || pane == Pane::Dark) {
        cairo_move_to(cr, x + w / 2, y + (arched ? w * 0.25 : 0));
        cairo_line_to(cr, x + w / 2, y + h);
        cairo_move_to(cr, x, y + h * 0.5);
        cairo_line_to(cr, x + w, y + h * 0.5);
        Pen(cr, frame, std::max(0.5, w * 0.09));
    }
    if (pane == Pane::Broken) {
        cairo_move_to(cr, x + w * 0.2, y + h * 0.3);
        cairo_line_to(cr, x + w * 0.55, y + h * 0.5);
        cairo_line_to(cr, x + w * 0.4, y + h * 0.8);
        Pen(cr, WithAlpha(pal::White, 0.5), std::max(0.5, w * 0.06));
    }
    shape(cr);
    Pen(cr, frame, std::max(0.6, w * 0.1));
    if (pane == Pane::Boarded) {
        for (int i = 0; i < 2; ++i) {
            cairo_save(cr);
            cairo_translate(cr, x + w / 2, y + h * (0.32 + 0.36 * i));
            cairo_rotate(cr, i ? 0.18 : -0.22);
            RoundedRect(cr, -w * 0.62, -h * 0.09, w * 1.24, h * 0.18, w * 0.05);
            cairo_restore(cr);
            PaintEdged(cr, Worn(pal::Wood), std::max(0.5, w * 0.06));
        }
    }
}

// An arched door: straight sides up to w / 2 below its top and a half circle above. A boarded door
// gets two crossed planks and returns before the knob is drawn.
void Door(Stage& s, double x, double base, double w, double h, const Rgba& colour, bool boarded = false) {
    cairo_t* cr = s.cr;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, base);
    cairo_line_to(cr, x, base - h + w / 2);
    cairo_arc(cr, x + w / 2, base - h + w / 2, w / 2, kPi, 2 * kPi);
    cairo_line_to(cr, x + w, base);
    cairo_close_path(cr);
    PaintVEdged(cr, base - h, base, Lighter(colour, 0.15), Darker(colour, 0.15), std::max(0.7, w * 0.08));
    if (boarded) {
        for (int i = 0; i < 2; ++i) {
            cairo_save(cr);
            cairo_translate(cr, x + w / 2, base - h * (0.3 + 0.35 * i));
            cairo_rotate(cr, i ? -0.3 : 0.25);
            RoundedRect(cr, -w * 0.7, -h * 0.07, w * 1.4, h * 0.14, w * 0.05);
            cairo_restore(cr);
            PaintEdged(cr, Worn(pal::Wood), std::max(0.6, w * 0.06));
        }
        return;
    }
    Circle(cr, x + w * 0.75, base - h * 0.42, std::max(0.7, w * 0.07));
    Paint(cr, pal::GoldLight);
}

// A wall face lit from the top-left with its right third in shade.
void Wall(Stage& s, double x, double top, double w, double h, const Rgba& wall, bool worn, unsigned seed) {
    // The wall is slightly lighter at the top, with a 10 % ink shade over its right 30 %. A worn
    // wall gets four stains and one zig-zag crack from the given seed, so the same wall ages the
    // same way in every scene.
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, x, top, w, h);
    PaintV(cr, top, top + h, Lighter(wall, 0.14), Darker(wall, 0.06));
    cairo_rectangle(cr, x + w * 0.7, top, w * 0.3, h);
    Paint(cr, WithAlpha(pal::Ink, 0.1));
    if (worn) {
        SceneRng rng(seed);
        for (int i = 0; i < 4; ++i) {
            const double sx = x + rng.Range(0.05, 0.8) * w, sy = top + rng.Range(0.1, 0.8) * h;
            const double rx = rng.Range(4, 10), ry = rng.Range(3, 7);
            Oval(cr, sx, sy, rx, ry);
            Paint(cr, WithAlpha(Hex(0x7D7388), 0.22));
        }
        const double cx = x + rng.Range(0.2, 0.7) * w;
        cairo_move_to(cr, cx, top + 2);
        cairo_line_to(cr, cx + 4, top + h * 0.18);
        cairo_line_to(cr, cx - 1, top + h * 0.3);
        cairo_line_to(cr, cx + 3, top + h * 0.42);
        Pen(cr, WithAlpha(pal::Ink, 0.35), 0.9);
    }
    cairo_rectangle(cr, x, top, w, h);
    Pen(cr, Darker(wall, 0.45), 1.4);
}

enum class Roof { Gable, Hip, Step };

// Returns the roof as a path function, so RoofOver can fill, clip to and outline the same shape.
// The overhang is 8 % of the width, at most 8 units: a 60-wide house overhangs 4.8 on each side.
PathFn RoofShape(double x, double top, double w, double rh, Roof kind) {
    return [=](cairo_t* k) {
        const double ov = std::min(8.0, w * 0.08);
        switch (kind) {
            case Roof::Gable:
                Poly(k, {x - ov, top + 2, x + w / 2, top - rh, x + w + ov, top + 2});
                break;
            case Roof::Hip:
                Poly(k, {x - ov, top + 2, x + w * 0.2, top - rh, x + w * 0.8, top - rh, x + w + ov, top + 2});
                break;
            case Roof::Step: {
                // The stepped gable splits the width into fifths and rises in three steps, at 0.3,
                // 0.65 and full height; it has no overhang.
                const double t = w / 5;
                Poly(k, {x, top + 1, x, top - rh * 0.3, x + t, top - rh * 0.3, x + t, top - rh * 0.65, x + 2 * t,
                         top - rh * 0.65, x + 2 * t, top - rh, x + 3 * t, top - rh, x + 3 * t, top - rh * 0.65,
                         x + 4 * t, top - rh * 0.65, x + 4 * t, top - rh * 0.3, x + w, top - rh * 0.3, x + w, top + 1});
                break;
            }
        }
    };
}

// A roof over the wall (x, top, w), rising rh above top; holes: storm damage.
void RoofOver(Stage& s, double x, double top, double w, double rh, const Rgba& roof, Roof kind, int holes,
              unsigned seed) {
    // Gable and hip roofs get tile lines every 5 units, a shaded part from 0.55 w to the right,
    // and holes, all clipped to the roof. Stepped roofs skip all of this, so they never show
    // holes.
    cairo_t* cr = s.cr;
    const PathFn shape = RoofShape(x, top, w, rh, kind);
    const double ov = std::min(8.0, w * 0.08);
    shape(cr);
    PaintV(cr, top - rh, top, Lighter(roof, 0.22), Darker(roof, 0.1));
    if (kind != Roof::Step) {
        cairo_save(cr);
        shape(cr);
        cairo_clip(cr);
        for (double yy = top - rh + 5; yy < top; yy += 5) {
            cairo_move_to(cr, x - ov, yy);
            cairo_line_to(cr, x + w + ov, yy);
        }
        Pen(cr, WithAlpha(Darker(roof, 0.4), 0.35), 0.8);
        cairo_rectangle(cr, x + w * 0.55, top - rh, w * 0.6, rh + 2);
        Paint(cr, WithAlpha(pal::Ink, 0.1));
        // Holes land between 0.25 and 0.7 of the width and 15 % to 55 % up the roof. The seed
        // keeps the damage in the same place wherever the house appears.
        SceneRng rng(seed);
        for (int i = 0; i < holes; ++i) {
            const double hx = x + rng.Range(0.25, 0.7) * w, hy = top - rng.Range(0.15, 0.55) * rh;
            Poly(cr, {hx - 5, hy, hx + 1, hy - 5, hx + 6, hy + 1, hx + 1, hy + 4});
            Paint(cr, WithAlpha(Darker(pal::PlumDeep, 0.3), 0.8));
        }
        cairo_restore(cr);
    }
    shape(cr);
    Pen(cr, Darker(roof, 0.45), 1.4);
}

// A column with a slightly wider, darker cap over its top. DrawHouse draws it before the wall and
// the roof, so its lower part is hidden behind the roof.
void Chimney(Stage& s, double x, double top, double w, double h, const Rgba& colour) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, x, top, w, h);
    PaintVEdged(cr, top, top + h, Lighter(colour, 0.2), colour, 1.2);
    cairo_rectangle(cr, x - 1.5, top - 2, w + 3, 3.5);
    PaintEdged(cr, Darker(colour, 0.15), 1);
}

// The description that DrawHouse reads: placement, size, colours, window grid and details. The
// defaults make a 60 × 50 cottage with a cream wall and a gable roof 26 high.
struct House {
    double x = 0, base = 0, w = 60, h = 50;
    Rgba wall = pal::Cream, roof = pal::Coral;
    Roof roofKind = Roof::Gable;
    double roofH = 26;
    // The window grid. On the bottom row, a window that would touch the door is left out.
    int cols = 2, rows = 1;
    bool shutters = false;
    Rgba shutter = pal::Teal;
    Rgba door = pal::WoodDark;
    double doorAt = 0.5;  // door centre as a share of the width; < 0: no door
    bool chimney = true;
    bool flowers = false;
    // Drives every random choice for the house: which windows are lit, broken or boarded, the wall
    // stains, the roof holes, whether a wrecked chimney is gone and whether a faded door is
    // boarded.
    unsigned seed = 5;
};

// A whole house in the town's present state.
void DrawHouse(Stage& s, const House& hs, Era era) {
    // Only Faded counts as worn for the paint. Wrecked keeps the colours but stains the wall,
    // breaks windows, holes the roofs of odd seeds and drops chimneys whose seed divides by 3.
    cairo_t* cr = s.cr;
    const bool worn = era == Era::Faded;
    const double top = hs.base - hs.h;
    const Rgba wall = worn ? Worn(hs.wall) : hs.wall;
    const Rgba roof = worn ? Worn(hs.roof) : hs.roof;
    DropShadow(s.cv, [&](cairo_t* k) {
        cairo_rectangle(k, hs.x, top, hs.w, hs.h);
        Poly(k, {hs.x, top, hs.x + hs.w / 2, top - hs.roofH, hs.x + hs.w, top});
    }, 0.25);
    // The window stream is seeded from the house's seed alone, so a house lights the same windows
    // each time it is drawn in the same era.
    SceneRng rng(hs.seed * 7 + 1);
    const bool chimney = hs.chimney && !(era == Era::Wrecked && hs.seed % 3 == 0);
    if (chimney)
        Chimney(s, hs.x + hs.w * 0.68, top - hs.roofH * 0.95, std::max(5.0, hs.w * 0.09), hs.roofH * 0.7,
                worn ? Worn(pal::Wood) : Darker(pal::Coral, 0.25));
    Wall(s, hs.x, top, hs.w, hs.h, wall, worn || era == Era::Wrecked, hs.seed);
    // cellH leaves 0.15 of a row for the door's height when there is a door. Example: h 58 with 2
    // rows and a door gives 58 / 2.15 ≈ 27 per row.
    const double cellW = hs.w / hs.cols, cellH = hs.h / (hs.rows + (hs.doorAt >= 0 ? 0.15 : 0));
    // Windows take about half a cell but never exceed 16 × 20, so bigger houses get more wall
    // around their windows rather than bigger glass.
    const double ww = std::min(cellW * 0.46, 16.0), wh = std::min(cellH * 0.5, 20.0);
    const double doorX = hs.x + hs.w * hs.doorAt;
    const double dw = std::min(hs.w * 0.2, 15.0), dh = std::min(hs.h * 0.45, 24.0);
    for (int r = 0; r < hs.rows; ++r)
        for (int c = 0; c < hs.cols; ++c) {
            const double wx = hs.x + cellW * (c + 0.5) - ww / 2;
            const double wy = top + cellH * r + (cellH - wh) * 0.42;
            // Skips a bottom-row window whose centre lies within (ww + dw) / 2 + 2 of the door's
            // centre. Example: w 70, 3 columns, door at 0.5: dw 14 and ww ≈ 10.7, so the middle
            // window (0 away) is skipped while the outer ones (23.3 away, beyond 14.35) stay.
            if (r == hs.rows - 1 && hs.doorAt >= 0 && std::abs(wx + ww / 2 - doorX) < (ww + dw) / 2 + 2)
                continue;
            // Two numbers are drawn for every window that is not skipped, whatever the era, so a
            // change of era changes each window's state but not the sequence.
            const double roll = rng.Next(), roll2 = rng.Next();
            Pane pane = Pane::Dark;
            // Chances per window: Summer and Morning 45 % lit, Night 82 % lit, Wrecked 30 %
            // broken, Faded 45 % boarded with half of the rest broken.
            switch (era) {
                case Era::Summer:
                case Era::Morning:
                    pane = roll < 0.45 ? Pane::Lit : Pane::Dark;
                    break;
                case Era::Wrecked:
                    pane = roll < 0.3 ? Pane::Broken : Pane::Dark;
                    break;
                case Era::Faded:
                    pane = roll < 0.45 ? Pane::Boarded : (roll2 < 0.5 ? Pane::Broken : Pane::Dark);
                    break;
                case Era::Night:
                    pane = roll < 0.82 ? Pane::Lit : Pane::Dark;
                    break;
            }
            const Rgba frame = worn ? Worn(pal::Cream) : pal::Cream;
            Window(s, wx, wy, ww, wh, pane, frame, false, hs.shutters ? &hs.shutter : nullptr);
            // Window boxes with three flowers under the bottom-row windows, drawn only while the
            // town is cared for.
            if (hs.flowers && !worn && era != Era::Wrecked && r == hs.rows - 1) {
                RoundedRect(cr, wx - 1.5, wy + wh, ww + 3, 3.5, 1);
                PaintEdged(cr, pal::Wood, 0.8);
                for (int f = 0; f < 3; ++f) {
                    Circle(cr, wx + ww * (0.2 + 0.3 * f), wy + wh - 0.5, 1.8);
                    Paint(cr, f == 1 ? pal::Sun : pal::Berry);
                }
            }
        }
    if (hs.doorAt >= 0)
        Door(s, doorX - dw / 2, hs.base, dw, dh, worn ? Worn(hs.door) : hs.door, worn && hs.seed % 2);
    RoofOver(s, hs.x, top, hs.w, hs.roofH, roof, hs.roofKind, era == Era::Wrecked && hs.seed % 2 ? 2 : 0,
             hs.seed + 11);
}

// A striped awning hanging from (x, y), w wide and h deep, with a scalloped edge.
void Awning(Stage& s, double x, double y, double w, double h, const Rgba& a, const Rgba& b, int stripes = 6) {
    // Each stripe is a slanted quadrilateral with a half-circle scallop below it. The top edge
    // runs from x + 3 to x + w − 3 and the bottom edge from x − 3 to x + w + 3, so the awning
    // flares outward. The first stripe starts at x + 3 and the last ends at x + w − 3.
    cairo_t* cr = s.cr;
    const double sw = w / stripes;
    DropShadow(s.cv, [&](cairo_t* k) { Poly(k, {x - 3, y + h, x + 3, y, x + w - 3, y, x + w + 3, y + h}); }, 0.3);
    for (int i = 0; i < stripes; ++i) {
        const double x0 = x + i * sw;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x0 + 3 * (1 - 2.0 * i / stripes), y);
        cairo_line_to(cr, x0 + sw + 3 * (1 - 2.0 * (i + 1) / stripes), y);
        cairo_line_to(cr, x0 + sw - 3 + 6.0 * (i + 1) / stripes, y + h);
        cairo_arc(cr, x0 + sw / 2 - 3 + 6.0 * (i + 0.5) / stripes, y + h, sw / 2, 0, kPi);
        cairo_close_path(cr);
        PaintV(cr, y, y + h + sw / 2, Lighter(i % 2 ? b : a, 0.15), Darker(i % 2 ? b : a, 0.08));
    }
    // The outline traces only the flared trapezoid, so the scallops carry no edge.
    Poly(cr, {x - 3, y + h, x + 3, y, x + w - 3, y, x + w + 3, y + h});
    Pen(cr, Darker(a, 0.5), 1.1);
}

// A pole of height pole with a gold knob, and a 22-wide pennant hanging from 2 below its top. wave
// pushes the ripples of the pennant's top and bottom edges in opposite directions.
void Flag(Stage& s, double x, double base, double pole, const Rgba& colour, double wave = 0) {
    cairo_t* cr = s.cr;
    cairo_move_to(cr, x, base);
    cairo_line_to(cr, x, base - pole);
    Pen(cr, Darker(pal::Stone, 0.35), 1.6);
    Circle(cr, x, base - pole - 1, 1.8);
    Paint(cr, pal::Gold);
    const double fy = base - pole + 2;
    cairo_move_to(cr, x, fy);
    cairo_curve_to(cr, x + 8, fy - 3 - wave, x + 14, fy + 3 + wave, x + 22, fy + wave);
    cairo_line_to(cr, x + 22, fy + 12 + wave);
    cairo_curve_to(cr, x + 14, fy + 15 + wave, x + 8, fy + 9 - wave, x, fy + 12);
    cairo_close_path(cr);
    PaintVEdged(cr, fy, fy + 14, Lighter(colour, 0.2), colour, 1);
}

// The church on its hill: a square tower with the spire (or, after the storm,
// its broken top) and the nave to its right. x is the tower's left side.
void Church(Stage& s, double x, double base, bool spire, Era era) {
    // A tower 34 × 108 with the nave (66 × 52) 30 to its right. The nave is drawn first so that
    // the tower overlaps its left end. Windows light only in the Night era, and both Faded and
    // Wrecked count as worn here.
    cairo_t* cr = s.cr;
    const bool worn = era == Era::Faded || era == Era::Wrecked;
    const Rgba wall = worn ? Worn(Hex(0xF3E6CF)) : Hex(0xF3E6CF);
    const Rgba roof = worn ? Worn(pal::Azure) : pal::Azure;
    const double tw = 34, th = 108, top = base - th;
    DropShadow(s.cv, [&](cairo_t* k) {
        cairo_rectangle(k, x, top, tw, th);
        cairo_rectangle(k, x + 30, base - 52, 66, 52);
    });
    // The nave.
    Wall(s, x + 30, base - 52, 66, 52, wall, worn, 21);
    for (int i = 0; i < 3; ++i)
        Window(s, x + 38 + i * 19, base - 40, 9, 22, era == Era::Night ? Pane::Lit : Pane::Dark, pal::Cream, true);
    RoofOver(s, x + 30, base - 52, 66, 26, roof, Roof::Gable, era == Era::Wrecked ? 2 : 0, 23);
    // The tower.
    Wall(s, x, top, tw, th, wall, worn, 22);
    Window(s, x + 10, top + 18, 14, 22, era == Era::Night ? Pane::Lit : Pane::Dark, pal::Cream, true);
    Circle(cr, x + tw / 2, top + 62, 7);
    PaintEdged(cr, worn ? Worn(Hex(0xB9A7E0)) : Hex(0xB9A7E0), 1.2);
    Door(s, x + 9, base, 16, 24, worn ? Worn(pal::WoodDark) : pal::WoodDark);
    // Without the spire the tower ends in a ragged top, and the function returns before the belfry
    // and the cross.
    if (!spire) {
        // Broken masonry where the spire stood.
        Poly(cr, {x - 2, top + 1, x - 2, top - 8, x + 4, top - 8, x + 4, top - 4, x + 10, top - 4, x + 11, top - 10,
                  x + 18, top - 10, x + 19, top - 4, x + 26, top - 3, x + 27, top - 9, x + 36, top - 9, x + 36, top + 1});
        PaintEdged(cr, Darker(wall, 0.05), 1.3);
        return;
    }
    // The belfry, the spire and its gold cross.
    cairo_rectangle(cr, x - 3, top - 5, tw + 6, 5);
    PaintEdged(cr, Lighter(pal::Stone, 0.2), 1, 0.45);
    // The spire rises 69 above the belfry. The second polygon shades its right side, and the cross
    // stands 10 to 16 above its tip.
    Poly(cr, {x - 2, top - 5, x + tw / 2, top - 74, x + tw + 2, top - 5});
    PaintV(cr, top - 74, top - 5, Lighter(pal::Azure, 0.3), pal::Azure);
    Poly(cr, {x + tw / 2, top - 74, x + tw / 2 + 4, top - 5, x + tw + 2, top - 5});
    Paint(cr, WithAlpha(pal::Ink, 0.12));
    Poly(cr, {x - 2, top - 5, x + tw / 2, top - 74, x + tw + 2, top - 5});
    Pen(cr, Darker(pal::Azure, 0.5), 1.3);
    cairo_move_to(cr, x + tw / 2, top - 74);
    cairo_line_to(cr, x + tw / 2, top - 90);
    cairo_move_to(cr, x + tw / 2 - 5, top - 84);
    cairo_line_to(cr, x + tw / 2 + 5, top - 84);
    Pen(cr, pal::Gold, 2);
}

// The clock tower of the old town; x is its left side. At night the face glows.
void ClockTower(Stage& s, double x, double base, Era era) {
    // A 44-wide tower 186 tall on a 16-high stone plinth, with the clock face 26 below the top and
    // a pointed roof 62 high.
    cairo_t* cr = s.cr;
    const bool worn = era == Era::Faded;
    const double w = 44, top = base - 186;
    const Rgba wall = worn ? Worn(Hex(0xFFE9C9)) : Hex(0xFFE9C9);
    const Rgba roof = worn ? Worn(pal::Azure) : pal::Azure;
    DropShadow(s.cv, [&](cairo_t* k) { cairo_rectangle(k, x, top, w, base - top); });
    cairo_rectangle(cr, x - 5, base - 16, w + 10, 16);
    PaintVEdged(cr, base - 16, base, Lighter(pal::Stone, 0.3), pal::Stone, 1.2);
    Wall(s, x, top, w, base - top - 16, wall, worn, 31);
    Door(s, x + 14, base - 16, 16, 26, worn ? Worn(pal::WoodDark) : pal::WoodDark);
    // The lower window is boarded in Faded and lit in every other era; the upper window lights
    // only at Night.
    Window(s, x + 16, base - 84, 12, 20, era == Era::Faded ? Pane::Boarded : Pane::Lit, pal::Cream, true);
    Window(s, x + 16, base - 124, 12, 18, era == Era::Night ? Pane::Lit : Pane::Dark, pal::Cream, true);
    cairo_rectangle(cr, x - 3, top - 2, w + 6, 6);
    PaintEdged(cr, pal::Stone, 1.1, 0.45);
    const double fx = x + w / 2, fy = top + 26;
    // At Night the face is also recorded as a clockFace pane whose 30 × 30 box matches its radius
    // of 15, so LightPanes can redraw it glowing over the grade.
    if (era == Era::Night && s.lit) {
        double dx = fx - 15, dy = fy - 15, dw = 30, dh = 30;
        cairo_user_to_device(cr, &dx, &dy);
        cairo_user_to_device_distance(cr, &dw, &dh);
        s.lit->push_back({dx, dy, dw, dh, false, true});
    }
    Circle(cr, fx, fy, 15);
    PaintEdged(cr, era == Era::Night ? Hex(0xFFF1C4) : pal::White, 2, 0.3);
    Circle(cr, fx, fy, 15);
    Pen(cr, worn ? Worn(pal::Gold) : pal::Gold, 1.6);
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        cairo_move_to(cr, fx + 11 * std::cos(a), fy + 11 * std::sin(a));
        cairo_line_to(cr, fx + 13 * std::cos(a), fy + 13 * std::sin(a));
    }
    Pen(cr, pal::Ink, 1);
    cairo_move_to(cr, fx, fy);
    cairo_line_to(cr, fx, fy - 10);
    cairo_move_to(cr, fx, fy);
    cairo_line_to(cr, fx + 7, fy + 3);
    Pen(cr, pal::Ink, 1.6);
    Poly(cr, {x - 6, top, x + w / 2, top - 62, x + w + 6, top});
    PaintV(cr, top - 62, top, Lighter(roof, 0.25), roof);
    Poly(cr, {x + w / 2, top - 62, x + w / 2 + 6, top, x + w + 6, top});
    Paint(cr, WithAlpha(pal::Ink, 0.12));
    Poly(cr, {x - 6, top, x + w / 2, top - 62, x + w + 6, top});
    Pen(cr, Darker(roof, 0.5), 1.3);
    cairo_move_to(cr, x + w / 2, top - 62);
    cairo_line_to(cr, x + w / 2, top - 72);
    Pen(cr, pal::Gold, 1.5);
    Circle(cr, x + w / 2, top - 74, 3);
    PaintEdged(cr, pal::Gold, 1);
}

// The market hall on the quay: open arches, a red roof and a bell turret.
void MarketHall(Stage& s, double x, double base, Era era) {
    // A 168 × 62 hall with five arches 24 wide every 31, starting 12 in, so the last arch spans
    // 136 to 160. At Night each arch is recorded as an arched lit pane from 12 below the top to
    // the floor. In the Faded era each arch gets two boards across it.
    cairo_t* cr = s.cr;
    const bool worn = era == Era::Faded || era == Era::Wrecked;
    const double w = 168, h = 62, top = base - h;
    const Rgba wall = worn ? Worn(Hex(0xFFE2B8)) : Hex(0xFFE2B8);
    const Rgba roof = worn ? Worn(pal::Coral) : pal::Coral;
    DropShadow(s.cv, [&](cairo_t* k) {
        cairo_rectangle(k, x, top, w, h);
        Poly(k, {x - 8, top, x + 20, top - 30, x + w - 20, top - 30, x + w + 8, top});
    });
    Wall(s, x, top, w, h, wall, worn, 41);
    for (int i = 0; i < 5; ++i) {
        const double ax = x + 12 + i * 31;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, ax, base);
        cairo_line_to(cr, ax, top + 24);
        cairo_arc(cr, ax + 12, top + 24, 12, kPi, 2 * kPi);
        cairo_line_to(cr, ax + 24, base);
        cairo_close_path(cr);
        // The arch path is already built, and the pane is recorded before PaintVEdged uses the
        // path up.
        if (era == Era::Night && s.lit) {
            double dx = ax, dy = top + 12, dw = 24, dh = h - 12;
            cairo_user_to_device(cr, &dx, &dy);
            cairo_user_to_device_distance(cr, &dw, &dh);
            s.lit->push_back({dx, dy, dw, dh, true});
        }
        PaintVEdged(cr, top + 12, base, Mix(pal::PlumDeep, pal::Wood, 0.3), Darker(pal::Plum, 0.3), 1.2);
        if (era == Era::Faded) {
            cairo_rectangle(cr, ax - 1, top + 30, 26, 6);
            cairo_rectangle(cr, ax - 1, top + 44, 26, 6);
            PaintEdged(cr, Worn(pal::Wood), 0.9);
        }
    }
    RoofOver(s, x, top, w, 30, roof, Roof::Hip, era == Era::Wrecked ? 3 : 0, 43);
    // The bell turret: an 18-unit box standing on the hip roof's ridge, with its own little roof
    // and a gold bell.
    cairo_rectangle(cr, x + w / 2 - 9, top - 46, 18, 18);
    PaintVEdged(cr, top - 46, top - 28, Lighter(wall, 0.2), wall, 1.1);
    Poly(cr, {x + w / 2 - 12, top - 45, x + w / 2, top - 58, x + w / 2 + 12, top - 45});
    PaintEdged(cr, roof, 1.1);
    Circle(cr, x + w / 2, top - 38, 4);
    Paint(cr, worn ? Worn(pal::Gold) : pal::Gold);
}

// ---- the town ----
// One layout, drawn in the state the story has reached. Map units: the quay
// street is at y 0 and the town spans x 0..1000; the church's hill peaks near
// x 560. ox, oy place the street's left end on the canvas.

struct TownLook {
    Era era = Era::Summer;
    // False draws the tower's broken top instead of the spire.
    bool spire = true;
    // Strings flags along the front row.
    bool bunting = false;
    // False turns the hill row's tree slots into houses.
    bool trees = true;
    // Only a building lying wholly inside this range is drawn; one that is partly outside it is
    // left out.
    double from = -80, to = 1080;  // the houses drawn, in map units
};

// Height of the hill above the street, negative upward: a base of −95, the church's hill (130 at x
// 560) and two lower shoulders near 150 and 900. Example: TownHill(560) ≈ −95 − 130 − 0.01 − 0.2 ≈
// −225.
double TownHill(double x) {
    return -95 - 130 * Bump(x, 560, 260) - 50 * Bump(x, 150, 140) - 35 * Bump(x, 900, 150);
}

// Draws from back to front — hill, row C up the slope with the church, row B, row A on the quay
// with the market hall and clock tower, then bunting — all through a translate to (ox, oy) and a
// uniform scale.
void DrawTown(Stage& s, double ox, double oy, double scale, const TownLook& look) {
    cairo_t* cr = s.cr;
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, scale, scale);
    const Era era = look.era;
    const bool worn = era == Era::Faded;
    const Rgba grass = worn ? Mix(pal::Leaf, Hex(0x9AA36A), 0.55) : pal::Leaf;
    // The hill behind the houses.
    auto hill = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        // The hill eases down to the street level beyond the houses at each end.
        const double h0 = look.from - 320, h1 = look.to + 320;
        cairo_move_to(k, h0, 10);
        for (double x = h0; x <= h1; x += 8) {
            // The second Smooth is given its edges in reverse, so it falls from 1 at to + 40 to 0
            // at h1. The product flattens the hill down to street level 280 units beyond each end
            // of the drawn stretch.
            const double fade = Smooth(h0, look.from - 40, x) * Smooth(h1, look.to + 40, x);
            cairo_line_to(k, x, TownHill(x) * fade);
        }
        cairo_line_to(k, h1, 10);
        cairo_close_path(k);
    };
    Soft(s.cv, hill, 0, -4, 12, WithAlpha(pal::White, 0.35));
    hill(cr);
    // The gradient spans from 230 above the street down to the street, which contains the hill's
    // peak of about 225.
    PaintV(cr, -230, 0, Lighter(grass, 0.2), Darker(grass, 0.15));
    const Rgba walls[] = {pal::Cream, Hex(0xFFE2B8), Hex(0xF9D1C9), Hex(0xE9E1F7), Hex(0xD9F0E4)};
    const Rgba roofs[] = {pal::Coral, pal::Azure, pal::Tangerine, pal::Violet, pal::Teal};
    // The layout runs well beyond the old town at both ends and is the same
    // whatever stretch of it is drawn: every slot takes its random numbers first.
    SceneRng rng(311);
    // True only when the whole span x..x + w lies inside from..to.
    auto shown = [&](double x, double w) { return x >= look.from && x + w <= look.to; };
    // Row C: small houses up the hill, trees between; the church on top.
    for (double x = -500; x < 1800;) {
        const double w = rng.Range(40, 52), h = rng.Range(28, 36);
        // pick chooses the colours by index: a house takes its wall from one list and its roof
        // from a position two places further round the other.
        const int pick = static_cast<int>(rng.Next() * 5);
        const double treeRoll = rng.Next(), treeSize = rng.Range(38, 50), gap = rng.Range(4, 14);
        // The slots between 470 and 640 are left to the church. Their numbers are still drawn, and
        // then x jumps to 642.
        if (x > 470 && x < 640) {
            x = 642;
            continue;
        }
        // Each house stands 40 below the hill line at its centre, so the slope covers its foot.
        const double base = TownHill(x + w / 2) + 40;
        // Slots outside the range still use up their numbers and advance x (the empty branch).
        // This keeps the houses inside the range the same for any from and to.
        if (!shown(x, w)) {
        } else if (treeRoll < 0.25 && look.trees) {
            Tree(s, x + w / 2, base - 4, treeSize, treeRoll < 0.1 ? TreeKind::Poplar : TreeKind::Round, grass);
        } else {
            House hs;
            hs.x = x;
            hs.base = base;
            hs.w = w;
            hs.h = h;
            hs.roofH = 18;
            hs.wall = walls[pick % 5];
            hs.roof = roofs[(pick + 2) % 5];
            hs.cols = 2;
            hs.doorAt = -1;
            // Seeds follow position (x + 1000 here, + 2000 in row B and + 3000 in row A), so each
            // house keeps its windows and its damage across scenes.
            hs.seed = static_cast<unsigned>(x + 1000);
            DrawHouse(s, hs, era);
        }
        x += w + gap;
    }
    // The church and its two trees are drawn only when the whole span from 440 to 680 is shown.
    // The church stands at the hill's peak height plus 26.
    if (shown(440, 240)) {
        Tree(s, 470, TownHill(470) + 14, 46, TreeKind::Round, grass);
        Tree(s, 650, TownHill(650) + 14, 40, TreeKind::Poplar, grass);
        Church(s, 520, TownHill(560) + 26, look.spire, era);
    }
    // Row B.
    for (double x = -520; x < 1820;) {
        const double w = rng.Range(52, 64), h = rng.Range(40, 48);
        const int pick = static_cast<int>(rng.Next() * 5);
        const Roof kind = rng.Next() < 0.2 ? Roof::Step : Roof::Gable;
        const double gap = rng.Range(2, 10);
        if (shown(x, w)) {
            House hs;
            hs.x = x;
            // Row B stands 58 above the street and rises up to 14 more near the hill's middle at
            // 560.
            hs.base = -58 - 14 * Bump(x, 560, 300);
            hs.w = w;
            hs.h = h;
            hs.roofH = 24;
            hs.roofKind = kind;
            hs.wall = walls[(pick + 1) % 5];
            hs.roof = roofs[(pick + 3) % 5];
            hs.rows = 2;
            hs.doorAt = -1;
            hs.seed = static_cast<unsigned>(x + 2000);
            DrawHouse(s, hs, era);
        }
        x += w + gap;
    }
    // Row A along the quay, with the market hall and the clock tower.
    bool hall = false, tower = false;
    for (double x = -540; x < 1840;) {
        const double w = rng.Range(62, 76), h = rng.Range(54, 62);
        const int pick = static_cast<int>(rng.Next() * 5);
        const double shut = rng.Next(), gap = rng.Range(3, 8);
        // When x first passes 180, the market hall takes 224 to 392 and the row resumes at 404.
        // Likewise the clock tower takes 772 to 816 once x passes 720, and the row resumes at 828.
        // The flags keep either building from being placed twice.
        if (!hall && x > 180) {
            if (shown(224, 168))
                MarketHall(s, 224, 0, era);
            x = 404;
            hall = true;
            continue;
        }
        if (!tower && x > 720) {
            if (shown(772, 44))
                ClockTower(s, 772, 0, era);
            x = 828;
            tower = true;
            continue;
        }
        if (shown(x, w)) {
            House hs;
            hs.x = x;
            hs.base = 0;
            hs.w = w;
            hs.h = h;
            hs.roofH = 28;
            // Only pick 2 gets a hip roof. The quay houses whose shut number falls below 0.4 get
            // shutters in another colour of the palette.
            hs.roofKind = pick == 2 ? Roof::Hip : Roof::Gable;
            hs.wall = walls[pick % 5];
            hs.roof = roofs[(pick + 4) % 5];
            hs.rows = 2;
            hs.cols = 3;
            hs.shutters = shut < 0.4;
            hs.shutter = roofs[(pick + 1) % 5];
            hs.flowers = true;
            hs.doorAt = 0.5;
            hs.door = Mix(roofs[pick % 5], pal::WoodDark, 0.5);
            hs.seed = static_cast<unsigned>(x + 3000);
            DrawHouse(s, hs, era);
        }
        x += w + gap;
    }
    if (look.bunting) {
        const Rgba flags[] = {pal::Coral, pal::Sun, pal::Teal, pal::Berry, pal::Azure, pal::Leaf};
        int k = 0;
        // Cords of 130 units from −60 to 1000. Each is a cubic curve whose two control points sag
        // 14, so its middle dips 0.75 × 14 = 10.5.
        for (double x0 = -60; x0 < 1000; x0 += 130) {
            const double x1 = x0 + 130, y0 = -58, sag = 14;
            cairo_move_to(cr, x0, y0);
            cairo_curve_to(cr, x0 + 43, y0 + sag, x0 + 86, y0 + sag, x1, y0);
            Pen(cr, pal::PlumDeep, 0.9);
            // Flags every 12 units hang on a parabola through the same 10.5 dip. k runs on from
            // cord to cord, so the colours keep cycling.
            for (double x = x0 + 8; x < x1 - 6; x += 12, ++k) {
                const double t = (x - x0) / (x1 - x0);
                const double y = y0 + sag * 0.75 * 4 * t * (1 - t);
                Poly(cr, {x - 4.5, y, x + 4.5, y, x, y + 10});
                PaintEdged(cr, flags[k % 6], 0.7);
            }
        }
    }
    cairo_restore(cr);
}

// ---- the harbour ----

enum class Lamp { Day, Bright, Dying, Dark };

// The lighthouse, in map units: red and white bands, the gallery, the lantern
// room and its cap; cx its middle, base its foot. The lamp's light is drawn
// by Beam and Bloom over the finished scene.
void Lighthouse(Stage& s, double cx, double base, Lamp lamp) {
    // A tapering tower 158 tall, 42 wide at its foot and 28 at its top. Four red bands 19 tall,
    // one every 38, are clipped to the tower, and then come the gallery, the lantern room (28 to 4
    // above the top) and the cap. The lantern's middle is therefore 16 above the top, which
    // HeadlandView::LampPos relies on.
    cairo_t* cr = s.cr;
    const double top = base - 158;
    auto tower = [&](cairo_t* k) { Poly(k, {cx - 21, base, cx - 14, top, cx + 14, top, cx + 21, base}); };
    DropShadow(s.cv, tower);
    tower(cr);
    PaintV(cr, top, base, pal::White, Darker(pal::Cream, 0.05));
    cairo_save(cr);
    tower(cr);
    cairo_clip(cr);
    for (int i = 0; i < 4; ++i)
        cairo_rectangle(cr, cx - 30, top + 12 + i * 38, 60, 19);
    PaintV(cr, top, base, Lighter(pal::Coral, 0.15), Darker(pal::Coral, 0.1));
    cairo_rectangle(cr, cx + 5, top, 30, base - top);
    Paint(cr, WithAlpha(pal::Ink, 0.12));
    cairo_restore(cr);
    tower(cr);
    Pen(cr, Darker(pal::Coral, 0.5), 1.4);
    Door(s, cx - 6, base, 12, 20, pal::Azure);
    Window(s, cx - 3, top + 60, 6, 9, Pane::Dark, pal::Cream, true);
    // Gallery, lantern room and cap.
    cairo_rectangle(cr, cx - 20, top - 4, 40, 5);
    PaintEdged(cr, pal::PlumDeep, 1, 0.2);
    for (double x = cx - 18; x <= cx + 18; x += 6) {
        cairo_move_to(cr, x, top - 4);
        cairo_line_to(cr, x, top - 11);
    }
    cairo_move_to(cr, cx - 20, top - 11);
    cairo_line_to(cr, cx + 20, top - 11);
    Pen(cr, pal::PlumDeep, 1.2);
    cairo_rectangle(cr, cx - 10, top - 28, 20, 24);
    // The lantern glass shows the lamp's state: sky tones by day, white and gold when bright, warm
    // colours dulled toward dark when dying, and night colours when out.
    switch (lamp) {
        case Lamp::Day:
            PaintV(cr, top - 28, top - 4, Hex(0xE8F6FF), Mix(pal::Sky, pal::Azure, 0.3));
            break;
        case Lamp::Bright:
            PaintV(cr, top - 28, top - 4, pal::White, Lighter(pal::Sun, 0.3));
            break;
        case Lamp::Dying:
            PaintV(cr, top - 28, top - 4, Mix(pal::Tangerine, pal::PlumDeep, 0.3), Mix(pal::Coral, pal::Night, 0.5));
            break;
        case Lamp::Dark:
            PaintV(cr, top - 28, top - 4, Mix(pal::PlumDeep, pal::Night, 0.3), pal::Night);
            break;
    }
    cairo_rectangle(cr, cx - 10, top - 28, 20, 24);
    Pen(cr, pal::PlumDeep, 1.3);
    cairo_move_to(cr, cx, top - 28);
    cairo_line_to(cr, cx, top - 4);
    Pen(cr, pal::PlumDeep, 1);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 13, top - 27);
    cairo_curve_to(cr, cx - 12, top - 44, cx + 12, top - 44, cx + 13, top - 27);
    cairo_close_path(cr);
    PaintVEdged(cr, top - 42, top - 27, Lighter(pal::Coral, 0.25), pal::Coral, 1.3);
    Circle(cr, cx, top - 44, 2.6);
    PaintEdged(cr, pal::Gold, 1);
}

// A beam of light from (x, y) toward angle (radians, 0 = to the right), fading
// with distance; half is its half-opening in radians.
void Beam(Canvas& cv, double x, double y, double angle, double length, double half, const Rgba& c) {
    // Three passes under ADD, each wider and fainter: half-openings of 1, 1.55 and 2.1 times half,
    // at 55 %, 25 % and 25 % of c's alpha. Each wedge fades from its source to nothing at length.
    // Example: half 0.07 gives wedges of ±0.07, ±0.11 and ±0.15 radians.
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (int pass = 0; pass < 3; ++pass) {
        const double h = half * (1 + pass * 0.55), a = c.a * (pass == 0 ? 0.55 : 0.25);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + length * std::cos(angle - h), y + length * std::sin(angle - h));
        cairo_line_to(cr, x + length * std::cos(angle + h), y + length * std::sin(angle + h));
        cairo_close_path(cr);
        PaintRadial(cr, x, y, length, {{0, WithAlpha(c, a)}, {0.35, WithAlpha(c, a * 0.5)}, {1, WithAlpha(c, 0)}});
    }
    cairo_restore(cr);
}

// The rocky headland the lighthouse stands on: a rounded rock from x0 to x1
// with its crown at crownY and grass over the top, into the water at waterY.
void Headland(Stage& s, double x0, double x1, double crownY, double waterY, const Rgba& grass, unsigned seed) {
    // The rock rises from x0 − 40 at the water to its crown at mid-width and falls back to x1. Its
    // cracks, grass, outline and surf are all placed relative to crownY and waterY.
    cairo_t* cr = s.cr;
    const double w = x1 - x0;
    auto rock = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, x0 - 40, waterY + 10);
        cairo_curve_to(k, x0 - 10, crownY + 10, x0 + w * 0.25, crownY, x0 + w * 0.5, crownY);
        cairo_curve_to(k, x0 + w * 0.78, crownY, x1 - 10, crownY + (waterY - crownY) * 0.3, x1, waterY + 10);
        cairo_close_path(k);
    };
    DropShadow(s.cv, rock, 0.3, 1.5);
    rock(cr);
    PaintV(cr, crownY, waterY, Mix(pal::Stone, pal::Wood, 0.35), Darker(Mix(pal::Stone, pal::Wood, 0.2), 0.35));
    cairo_save(cr);
    rock(cr);
    cairo_clip(cr);
    SceneRng rng(seed);
    // 22 crack strokes in the lower three quarters of the rock, clipped to it so that none cross
    // its edge.
    for (int i = 0; i < 22; ++i) {
        const double x = x0 + rng.Range(-0.1, 1.0) * w, y = crownY + rng.Range(0.25, 1.0) * (waterY - crownY);
        const double l = rng.Range(10, 26), d = rng.Range(-6, 6);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + l, y + d);
    }
    Pen(cr, WithAlpha(Darker(pal::Stone, 0.55), 0.45), 1.4);
    // Grass over the crown.
    cairo_new_sub_path(cr);
    // The grass cap covers the crown and runs down to between about 45 % and 72 % of the way down
    // the left flank.
    cairo_move_to(cr, x0 - 40, crownY + (waterY - crownY) * 0.45);
    cairo_curve_to(cr, x0 - 10, crownY - 5, x0 + w * 0.25, crownY - 8, x0 + w * 0.5, crownY - 8);
    cairo_curve_to(cr, x0 + w * 0.78, crownY - 8, x1 - 20, crownY + 10, x1 - 8, crownY + (waterY - crownY) * 0.3);
    cairo_curve_to(cr, x0 + w * 0.7, crownY + (waterY - crownY) * 0.42, x0 + w * 0.3, crownY + (waterY - crownY) * 0.5,
                   x0 - 40, crownY + (waterY - crownY) * 0.72);
    cairo_close_path(cr);
    PaintV(cr, crownY - 8, crownY + (waterY - crownY) * 0.6, Lighter(grass, 0.15), Darker(grass, 0.2));
    cairo_restore(cr);
    rock(cr);
    Pen(cr, Darker(pal::Stone, 0.55), 1.6);
    // Surf along the foot.
    cairo_move_to(cr, x0 - 40, waterY + 8);
    for (double x = x0 - 40; x <= x1; x += 12)
        cairo_line_to(cr, x, waterY + 8 + 2.5 * std::sin(x * 0.15));
    Pen(cr, WithAlpha(pal::White, 0.7), 2.4);
}

// A boat hull floating at the waterline, bow to the right.
void Hull(Stage& s, double x, double water, double len, double h, const Rgba& c, bool worn = false) {
    // The bow (x + len) rises 1.25 h above the water and the stern h, and the keel lies 0.25 h
    // below the waterline.
    cairo_t* cr = s.cr;
    const Rgba hc = worn ? Worn(c) : c;
    auto hull = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, x, water - h);
        cairo_line_to(k, x + len, water - h * 1.25);
        cairo_curve_to(k, x + len * 0.93, water - h * 0.2, x + len * 0.78, water + h * 0.25, x + len * 0.55,
                       water + h * 0.25);
        cairo_line_to(k, x + len * 0.15, water + h * 0.25);
        cairo_curve_to(k, x + len * 0.05, water + h * 0.2, x, water - h * 0.3, x, water - h);
        cairo_close_path(k);
    };
    Oval(cr, x + len * 0.5, water + h * 0.3, len * 0.55, h * 0.3);
    Paint(cr, WithAlpha(pal::Night, 0.2));
    hull(cr);
    PaintVEdged(cr, water - h * 1.25, water + h * 0.25, Lighter(hc, 0.2), Darker(hc, 0.2), std::max(1.0, h * 0.1));
    cairo_save(cr);
    hull(cr);
    cairo_clip(cr);
    // A cream band along the top of the hull, clipped to the hull.
    cairo_rectangle(cr, x - 2, water - h * 1.3, len + 4, h * 0.35);
    Paint(cr, worn ? Worn(pal::Cream) : pal::Cream);
    cairo_restore(cr);
    // The water is laid over the hull's bottom 0.4 h in the stage's water colour at 60 %, so the
    // hull sits in it. Setting Stage::water lets night and storm scenes tint this band.
    cairo_rectangle(cr, x - 4, water, len + 8, h * 0.4);
    Paint(cr, WithAlpha(s.water, 0.6));
    cairo_move_to(cr, x - 3, water + 0.5);
    cairo_line_to(cr, x + len + 3, water + 0.5);
    Pen(cr, WithAlpha(pal::White, 0.6), std::max(1.0, h * 0.1));
}

// A triangular sail on a mast at x, from top to the boom at bottom, reaching w to the right (w < 0: left).
void Sail(Stage& s, double x, double top, double bottom, double w, const Rgba& colour) {
    cairo_t* cr = s.cr;
    // belly bows the sail's free edge outward by 12 % of w. The sail starts 1.5 units off the mast
    // on its own side so that the mast line stays visible, and a negative w mirrors it to the
    // left.
    const double belly = w * 0.12;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x + (w > 0 ? 1.5 : -1.5), top + 3);
    cairo_curve_to(cr, x + w * 0.5 + belly, top + (bottom - top) * 0.4, x + w + belly, bottom - (bottom - top) * 0.2,
                   x + w, bottom);
    cairo_line_to(cr, x + (w > 0 ? 1.5 : -1.5), bottom);
    cairo_close_path(cr);
    PaintVEdged(cr, top, bottom, Lighter(colour, 0.3), Darker(colour, 0.08), std::max(0.8, std::abs(w) * 0.03));
}

void Mast(Stage& s, double x, double top, double bottom, double width = 2) {
    // A plain wooden stroke from bottom to top; callers size its width to the boat.
    cairo_move_to(s.cr, x, bottom);
    cairo_line_to(s.cr, x, top);
    Pen(s.cr, pal::WoodDark, width);
}

// A little sailing boat: len long, sail colour and a pennant; bow to the right.
void Sailboat(Stage& s, double x, double water, double len, const Rgba& hull, const Rgba& sail) {
    // The mast stands at 0.45 of the length and is 1.25 lengths tall. The main sail reaches 0.45
    // len forward and a lighter one 0.36 len back. Example: len 100 at x 360 puts the mast at 405,
    // with its top 125 above the water.
    const double mx = x + len * 0.45, mh = len * 1.25;
    Hull(s, x, water, len, len * 0.16, hull);
    Mast(s, mx, water - mh, water - len * 0.17, std::max(1.2, len * 0.035));
    Sail(s, mx, water - mh, water - len * 0.22, len * 0.45, sail);
    Sail(s, mx, water - mh * 0.85, water - len * 0.22, -len * 0.36, Lighter(sail, 0.15));
    Poly(s.cr, {mx, water - mh, mx + len * 0.14, water - mh + len * 0.04, mx, water - mh + len * 0.08});
    Paint(s.cr, pal::Coral);
}

// A fishing boat with a little wheelhouse and a short mast; bow to the right.
void FishingBoat(Stage& s, double x, double water, double len, const Rgba& hull, const Rgba& cabin, bool worn = false,
                 bool lit = false) {
    // The wheelhouse, windows, mast, stays and pennant come first and the hull last, so the hull
    // covers the bottom of the cabin (drawn 2 deeper than its walls) and the foot of the mast.
    cairo_t* cr = s.cr;
    const double h = len * 0.16;
    const double cx = x + len * 0.22, cw = len * 0.3, ch = len * 0.26, ctop = water - h - ch;
    const Rgba cc = worn ? Worn(cabin) : cabin;
    cairo_rectangle(cr, cx, ctop, cw, ch + 2);
    PaintVEdged(cr, ctop, ctop + ch, Lighter(cc, 0.25), cc, std::max(1.0, len * 0.012));
    RoundedRect(cr, cx - len * 0.025, ctop - len * 0.035, cw + len * 0.05, len * 0.05, len * 0.02);
    PaintEdged(cr, worn ? Worn(pal::Coral) : pal::Coral, std::max(1.0, len * 0.012));
    // These windows go through Window, so lit ones join the light pass when the stage records
    // them.
    Window(s, cx + cw * 0.18, ctop + ch * 0.22, cw * 0.28, ch * 0.36, lit ? Pane::Lit : Pane::Dark, pal::Cream);
    Window(s, cx + cw * 0.56, ctop + ch * 0.22, cw * 0.28, ch * 0.36, lit ? Pane::Lit : Pane::Dark, pal::Cream);
    Mast(s, x + len * 0.66, water - len * 0.7, water - h, std::max(1.2, len * 0.025));
    cairo_move_to(cr, x + len * 0.66, water - len * 0.7);
    cairo_line_to(cr, x + len * 0.97, water - h * 1.2);
    cairo_move_to(cr, x + len * 0.66, water - len * 0.7);
    cairo_line_to(cr, x + len * 0.2, water - h - ch);
    Pen(cr, WithAlpha(pal::PlumDeep, 0.6), std::max(0.6, len * 0.006));
    Poly(cr, {x + len * 0.66, water - len * 0.7, x + len * 0.8, water - len * 0.66, x + len * 0.66, water - len * 0.62});
    Paint(cr, worn ? Worn(pal::Sun) : pal::Sun);
    Hull(s, x, water, len, h, hull, worn);
}

// A rowing boat: a low hull with a seat and oars.
void RowingBoat(Stage& s, double x, double water, double len, const Rgba& hull, bool worn = false) {
    cairo_t* cr = s.cr;
    // A low hull 0.13 len high and one oar laid across it.
    Hull(s, x, water, len, len * 0.13, hull, worn);
    cairo_move_to(cr, x + len * 0.3, water - len * 0.15);
    cairo_line_to(cr, x + len * 0.75, water + len * 0.05);
    Pen(cr, worn ? Worn(pal::Wood) : pal::Wood, std::max(1.0, len * 0.03));
}

// The quay seen from the water: the paved top from y0 to y1 and the stone face
// down to the water at y2. Broken ground: gaps in the face and cracked stones.
void Quay(Stage& s, double x0, double x1, double y0, double y1, double y2, bool worn, unsigned seed) {
    // Three parts: the paving from y0 to y1, the stone face from y1 to y2 with its weed line, and
    // a light lip along y1 drawn last over both.
    cairo_t* cr = s.cr;
    const Rgba paving = worn ? Worn(Mix(pal::Stone, pal::Cream, 0.45)) : Mix(pal::Stone, pal::Cream, 0.5);
    const Rgba stone = worn ? Worn(pal::Stone) : pal::Stone;
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    PaintV(cr, y0, y1, Lighter(paving, 0.1), Darker(paving, 0.08));
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    // Three courses of paving with joints every 36, staggered by 18 on alternate rows. The joints
    // lean by 2 for a little perspective.
    const double step = (y1 - y0) / 3;
    for (double y = y0 + step; y < y1; y += step) {
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
    }
    int row = 0;
    for (double y = y0; y < y1 - 1; y += step, ++row)
        for (double x = x0 + (row % 2) * 18; x < x1; x += 36) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - 2, y + step);
        }
    Pen(cr, WithAlpha(Darker(paving, 0.3), 0.35), 1);
    cairo_restore(cr);
    cairo_rectangle(cr, x0, y1, x1 - x0, y2 - y1);
    PaintV(cr, y1, y2, Darker(stone, 0.1), Darker(stone, 0.32));
    cairo_save(cr);
    cairo_rectangle(cr, x0, y1, x1 - x0, y2 - y1);
    cairo_clip(cr);
    // The face is three courses of blocks 44 long, staggered by 22.
    const double bh = (y2 - y1) / 3;
    row = 0;
    for (double y = y1; y < y2 - 1; y += bh, ++row) {
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        for (double x = x0 + (row % 2) * 22; x < x1; x += 44) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + bh);
        }
    }
    Pen(cr, WithAlpha(Darker(stone, 0.55), 0.45), 1.1);
    // Green weed and damp along the waterline.
    cairo_rectangle(cr, x0, y2 - bh * 0.6, x1 - x0, bh * 0.6);
    PaintV(cr, y2 - bh * 0.6, y2, WithAlpha(Mix(pal::Teal, pal::Leaf, 0.4), 0), WithAlpha(Mix(pal::Teal, pal::Ink, 0.4), 0.5));
    // Eight cracks in the face when worn, seeded so that a quay drawn with the same seed cracks in
    // the same places.
    if (worn) {
        SceneRng rng(seed);
        for (int i = 0; i < 8; ++i) {
            const double cx = rng.Range(x0, x1), cy = rng.Range(y1, y2);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + 6, cy + 7);
            cairo_line_to(cr, cx + 2, cy + 14);
        }
        Pen(cr, WithAlpha(pal::Ink, 0.4), 1.2);
    }
    cairo_restore(cr);
    cairo_move_to(cr, x0, y1);
    cairo_line_to(cr, x1, y1);
    Pen(cr, Lighter(stone, 0.45), 2.2);
}

// size is about the post's height: its cap reaches 1.14 size above base. The horizontal gradient
// keeps the post's left side lit and its right side shaded.
void Bollard(Stage& s, double x, double base, double size, bool worn = false) {
    cairo_t* cr = s.cr;
    const Rgba c = worn ? Worn(pal::PlumDeep) : pal::PlumDeep;
    Oval(cr, x + size * 0.1, base, size * 0.7, size * 0.16);
    Paint(cr, WithAlpha(pal::Ink, 0.3));
    auto post = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, x - size * 0.42, base);
        cairo_line_to(k, x - size * 0.36, base - size * 0.75);
        cairo_curve_to(k, x - size * 0.62, base - size * 0.85, x - size * 0.62, base - size * 1.12, x, base - size * 1.14);
        cairo_curve_to(k, x + size * 0.62, base - size * 1.12, x + size * 0.62, base - size * 0.85, x + size * 0.36,
                       base - size * 0.75);
        cairo_line_to(k, x + size * 0.42, base);
        cairo_close_path(k);
    };
    post(cr);
    PaintLinear(cr, x - size * 0.5, 0, x + size * 0.5, 0,
                {{0, Lighter(c, 0.45)}, {0.35, Lighter(c, 0.15)}, {1, Darker(c, 0.3)}});
    post(cr);
    Pen(cr, Darker(c, 0.5), std::max(1.0, size * 0.05));
    Oval(cr, x - size * 0.15, base - size * 1.02, size * 0.2, size * 0.06);
    Paint(cr, WithAlpha(pal::White, 0.35));
}

// A street lamp on a post; lit ones glow (add the glow with LampGlow over a grade).
void LampPost(Stage& s, double x, double base, double h, bool lit) {
    // Everything is drawn at k = h / 60, so 60 is the design height, and the head takes the top 8
    // k of the post. No glow is drawn here; Scene10 adds blooms at the lamp heads after its grade.
    cairo_t* cr = s.cr;
    const double k = h / 60;
    cairo_move_to(cr, x, base);
    cairo_line_to(cr, x, base - h + 6 * k);
    Pen(cr, pal::PlumDeep, 2.4 * k);
    cairo_rectangle(cr, x - 3.5 * k, base - 5 * k, 7 * k, 5 * k);
    Paint(cr, pal::PlumDeep);
    Poly(cr, {x - 5 * k, base - h + 8 * k, x - 4 * k, base - h, x + 4 * k, base - h, x + 5 * k, base - h + 8 * k});
    if (lit)
        PaintV(cr, base - h, base - h + 8 * k, pal::White, Lighter(pal::Sun, 0.3));
    else
        PaintV(cr, base - h, base - h + 8 * k, Lighter(pal::Stone, 0.3), pal::Stone);
    Poly(cr, {x - 5 * k, base - h + 8 * k, x - 4 * k, base - h, x + 4 * k, base - h, x + 5 * k, base - h + 8 * k});
    Pen(cr, pal::PlumDeep, 1.2 * k);
    Poly(cr, {x - 6.5 * k, base - h, x, base - h - 5 * k, x + 6.5 * k, base - h});
    PaintEdged(cr, pal::PlumDeep, 1.1 * k, 0.3);
}

// A lattice harbour crane standing on (0, 0) of its own frame, reaching to the
// left: the tower, the cab and the boom with its hook. Drawn through the
// current transform (the storm scenes turn it about its foot).
void Crane(Stage& s, bool worn) {
    // The tower's lattice and the boom are each stroked twice, dark and wide and then
    // steel-coloured and narrow, which gives an outlined girder. Worn steel is mixed toward dark
    // wood, and the cab's window is broken.
    cairo_t* cr = s.cr;
    const Rgba steel = worn ? Mix(pal::Tangerine, pal::WoodDark, 0.55) : Mix(pal::Sun, pal::Tangerine, 0.45);
    // Two legs tapering to 70 % of their width, with n panels of crossing diagonals between them.
    auto lattice = [&](double x0, double y0, double x1, double y1, double w, int n) {
        cairo_move_to(cr, x0 - w, y0);
        cairo_line_to(cr, x1 - w * 0.7, y1);
        cairo_move_to(cr, x0 + w, y0);
        cairo_line_to(cr, x1 + w * 0.7, y1);
        for (int i = 0; i < n; ++i) {
            const double t0 = double(i) / n, t1 = double(i + 1) / n;
            const double ax = x0 + (x1 - x0) * t0, ay = y0 + (y1 - y0) * t0, wa = w * (1 - 0.3 * t0);
            const double bx = x0 + (x1 - x0) * t1, by = y0 + (y1 - y0) * t1, wb = w * (1 - 0.3 * t1);
            cairo_move_to(cr, ax - wa, ay);
            cairo_line_to(cr, bx + wb, by);
            cairo_move_to(cr, ax + wa, ay);
            cairo_line_to(cr, bx - wb, by);
        }
    };
    // The foot.
    cairo_rectangle(cr, -22, -8, 44, 8);
    PaintVEdged(cr, -8, 0, Lighter(pal::Stone, 0.2), Darker(pal::Stone, 0.2), 1.2);
    lattice(0, -8, 0, -130, 13, 9);
    Pen(cr, Darker(steel, 0.45), 3.4);
    lattice(0, -8, 0, -130, 13, 9);
    Pen(cr, steel, 1.8);
    // The boom reaching over the water, with its counterweight arm behind.
    auto boom = [&]() {
        cairo_move_to(cr, -6, -142);
        cairo_line_to(cr, -118, -176);
        cairo_line_to(cr, -112, -182);
        cairo_line_to(cr, 26, -146);
    };
    boom();
    Pen(cr, Darker(steel, 0.4), 4);
    boom();
    Pen(cr, steel, 2.2);
    // Six braces along the boom.
    for (int i = 1; i < 7; ++i) {
        const double t = i / 7.0;
        cairo_move_to(cr, -6 - 112 * t, -142 - 34 * t);
        cairo_line_to(cr, -6 - 106 * t + 3, -148 - 34 * t);
    }
    Pen(cr, steel, 1.4);
    // The counterweight on the boom's back arm.
    cairo_rectangle(cr, 18, -150, 16, 12);
    PaintEdged(cr, worn ? Worn(pal::Stone) : Darker(pal::Stone, 0.2), 1.1);
    // The cab.
    cairo_rectangle(cr, -16, -152, 34, 22);
    PaintVEdged(cr, -152, -130, worn ? Worn(Lighter(pal::Sun, 0.1)) : Lighter(pal::Sun, 0.2),
                worn ? Worn(pal::Tangerine) : pal::Tangerine, 1.3);
    Window(s, -10, -147, 12, 9, worn ? Pane::Broken : Pane::Dark, pal::Cream);
    // The hook on its cable.
    cairo_move_to(cr, -115, -178);
    cairo_line_to(cr, -115, -108);
    Pen(cr, Darker(pal::Stone, 0.5), 1);
    cairo_arc(cr, -115, -102, 5, -kPi / 2, kPi * 0.9);
    Pen(cr, Darker(steel, 0.3), 2);
}

// One of the townsfolk in the crowd, seen from afar: no face, just clothes,
// hair and a hat now and then; size is the figure's height. Some wave.
void Person(Stage& s, double x, double base, double size, unsigned seed, bool wave = false, bool fromBehind = false) {
    // All the numbers are drawn up front in a fixed order (shirt, skin, hair, legs, skirt, hat),
    // so a seed always gives the same person. u = size / 10 is the unit of every part: a figure 34
    // tall has u 3.4 and its head about 30 above base.
    cairo_t* cr = s.cr;
    SceneRng rng(seed);
    const Rgba shirts[] = {pal::Coral, pal::Azure, pal::Sun, pal::Teal, pal::Berry, pal::Violet, pal::Tangerine,
                           pal::Leaf, pal::Cream};
    const Rgba skins[] = {Hex(0xF4CDB0), Hex(0xE3A77C), Hex(0xB47C55), Hex(0xF2D0AA), Hex(0x8E5B3C)};
    const Rgba hairs[] = {pal::WoodDark, Hex(0x3A2A2E), Mix(pal::Coral, pal::WoodDark, 0.5), Hex(0xC9C5D2),
                          Mix(pal::Sun, pal::Wood, 0.4)};
    // The modulo keeps each pick inside its array.
    const Rgba shirt = shirts[static_cast<int>(rng.Next() * 9) % 9];
    const Rgba skin = skins[static_cast<int>(rng.Next() * 5) % 5];
    const Rgba hair = hairs[static_cast<int>(rng.Next() * 5) % 5];
    const Rgba legs = rng.Next() < 0.5 ? Mix(pal::PlumDeep, pal::Azure, 0.3) : Mix(pal::WoodDark, pal::Ink, 0.2);
    const bool skirt = rng.Next() < 0.4;
    const double hat = rng.Next();
    const double u = size / 10;
    Oval(cr, x + u * 0.5, base, u * 2.2, u * 0.5);
    Paint(cr, WithAlpha(pal::Ink, 0.25));
    // Legs, then body.
    if (skirt) {
        Poly(cr, {x - u * 1.6, base - u * 1.4, x - u * 1.0, base - u * 4.6, x + u * 1.0, base - u * 4.6, x + u * 1.6,
                  base - u * 1.4});
        PaintEdged(cr, Lighter(shirt, 0.2), u * 0.25);
        cairo_move_to(cr, x - u * 0.6, base - u * 1.4);
        cairo_line_to(cr, x - u * 0.6, base);
        cairo_move_to(cr, x + u * 0.6, base - u * 1.4);
        cairo_line_to(cr, x + u * 0.6, base);
        Pen(cr, skin, u * 0.6);
    } else {
        cairo_move_to(cr, x - u * 0.6, base - u * 4.2);
        cairo_line_to(cr, x - u * 0.7, base);
        cairo_move_to(cr, x + u * 0.6, base - u * 4.2);
        cairo_line_to(cr, x + u * 0.7, base);
        Pen(cr, legs, u * 1.0);
    }
    RoundedRect(cr, x - u * 1.5, base - u * 7.6, u * 3.0, u * 3.8, u * 1.2);
    PaintVEdged(cr, base - u * 7.6, base - u * 3.8, Lighter(shirt, 0.2), Darker(shirt, 0.1), u * 0.25);
    // Arms: one raised to wave, or both down.
    if (wave) {
        cairo_move_to(cr, x + u * 1.2, base - u * 7.0);
        cairo_line_to(cr, x + u * 2.6, base - u * 9.6);
        Pen(cr, shirt, u * 0.8);
        Circle(cr, x + u * 2.7, base - u * 10.0, u * 0.55);
        Paint(cr, skin);
    } else {
        cairo_move_to(cr, x + u * 1.3, base - u * 7.0);
        cairo_line_to(cr, x + u * 1.7, base - u * 4.4);
        Pen(cr, Darker(shirt, 0.1), u * 0.8);
    }
    cairo_move_to(cr, x - u * 1.3, base - u * 7.0);
    cairo_line_to(cr, x - u * 1.7, base - u * 4.4);
    Pen(cr, Darker(shirt, 0.1), u * 0.8);
    // Head and hair (all hair when seen from behind).
    Circle(cr, x, base - u * 8.8, u * 1.25);
    PaintEdged(cr, fromBehind ? hair : skin, u * 0.2, 0.4);
    if (fromBehind) {
        Oval(cr, x - u * 0.3, base - u * 9.3, u * 0.5, u * 0.3, -0.5);
        Paint(cr, WithAlpha(pal::White, 0.2));
    }
    // One in four wear a hat (below 0.12 a gold-and-wood mix, otherwise plum); the rest get a cap
    // of hair over the top half of the head.
    if (hat < 0.25) {
        Oval(cr, x, base - u * 9.4, u * 1.9, u * 0.4);
        Circle(cr, x, base - u * 9.6, u * 1.0);
        PaintEdged(cr, hat < 0.12 ? Mix(pal::GoldLight, pal::Wood, 0.25) : pal::PlumDeep, u * 0.2);
    } else {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, base - u * 8.9, u * 1.32, kPi * 1.0, kPi * 2.0);
        cairo_close_path(cr);
        PaintEdged(cr, hair, u * 0.2);
    }
}

// A market stall: a counter with goods under a striped awning on two posts.
void Stall(Stage& s, double x, double base, double w, const Rgba& a, const Rgba& b, int goods, unsigned seed) {
    // Posts, then the goods, then the counter over their lower parts, then the awning at the
    // posts' top; h is 0.8 w. goods chooses one of three kinds: tilted grey-teal ovals (1), round
    // fruit with a leaf (2) or gold-brown ovals (any other value).
    cairo_t* cr = s.cr;
    const double h = w * 0.8;
    for (double px : {x + 3, x + w - 3}) {
        cairo_move_to(cr, px, base);
        cairo_line_to(cr, px, base - h);
        Pen(cr, pal::WoodDark, std::max(1.5, w * 0.035));
    }
    // Goods on the counter.
    SceneRng rng(seed);
    const Rgba fruit[] = {pal::Coral, pal::Sun, pal::Leaf, pal::Tangerine, pal::Berry};
    for (double gx = x + w * 0.1; gx < x + w * 0.9; gx += w * 0.08) {
        const double gy = base - w * 0.36 - rng.Range(0, w * 0.05);
        if (goods == 1) {
            Oval(cr, gx, gy, w * 0.06, w * 0.025, -0.3);
            PaintEdged(cr, Mix(pal::Teal, pal::Stone, 0.4), 0.8);
        } else if (goods == 2) {
            Circle(cr, gx, gy, w * 0.04);
            // The fruit's colour follows its position rather than the stream, so neighbouring
            // fruit differ in a fixed pattern.
            PaintEdged(cr, fruit[(static_cast<int>(gx) / 7) % 5], 0.8);
            Leaf(cr, gx + w * 0.02, gy - w * 0.05, w * 0.03, 20);
            Paint(cr, pal::Leaf);
        } else {
            Oval(cr, gx, gy, w * 0.05, w * 0.032);
            PaintEdged(cr, Mix(pal::Gold, pal::Wood, 0.45), 0.8);
        }
    }
    cairo_rectangle(cr, x, base - w * 0.34, w, w * 0.34);
    PaintVEdged(cr, base - w * 0.34, base, Lighter(pal::Wood, 0.2), Darker(pal::Wood, 0.15), std::max(1.0, w * 0.015));
    cairo_move_to(cr, x + 2, base - w * 0.17);
    cairo_line_to(cr, x + w - 2, base - w * 0.17);
    Pen(cr, WithAlpha(pal::WoodDark, 0.5), 1);
    Awning(s, x - 4, base - h, w + 8, w * 0.2, a, b, 6);
}

// String lights: a sagging wire between two points with glowing bulbs.
void StringLights(Canvas& cv, double x0, double y0, double x1, double y1, double sag, double spacing, bool glow,
                  std::vector<LitPane>* bulbs = nullptr) {
    // The wire follows a parabola that dips sag at its middle. The bulbs hang 3 below it at n − 1
    // evenly spaced points, skipping both ends. Example: posts 155 apart with spacing 16 give n =
    // 9 and so 8 bulbs.
    cairo_t* cr = cv.cr();
    auto at = [&](double t, double& x, double& y) {
        x = x0 + (x1 - x0) * t;
        y = y0 + (y1 - y0) * t + sag * 4 * t * (1 - t);
    };
    for (double t = 0; t <= 1.001; t += 0.02) {
        double x, y;
        at(t, x, y);
        cairo_line_to(cr, x, y);
    }
    Pen(cr, WithAlpha(pal::PlumDeep, 0.8), 1.2);
    const double len = std::hypot(x1 - x0, y1 - y0);
    const int n = std::max(2, static_cast<int>(len / spacing));
    const Rgba colours[] = {Hex(0xFFE38A), Hex(0xFFB36B), Hex(0xFF8FA8), Hex(0xA8E0FF), Hex(0xB9F0A0)};
    for (int i = 1; i < n; ++i) {
        double x, y;
        at(double(i) / n, x, y);
        const Rgba c = colours[i % 5];
        if (glow)
            Bloom(cr, x, y + 3, 12, WithAlpha(c, 0.55), true);
        Circle(cr, x, y + 3, 2.8);
        Paint(cr, glow ? Lighter(c, 0.5) : c);
        // Each bulb is also recorded as a zero-size pane at its centre, so Reflections can mirror
        // it in the water.
        if (bulbs)
            bulbs->push_back({x, y + 3, 0, 0, false});
    }
}

// Bunting: a sagging cord with triangle flags in the pack's colours.
void Bunting(Canvas& cv, double x0, double y0, double x1, double y1, double sag, double flag, int first = 0) {
    // flag is a flag's height, and flags are spaced 1.35 flag apart. Each triangle spans ±0.35 of
    // a slot along the cord and hangs 1.05 flag below it, its tip pushed a little sideways by the
    // cord's slope. first shifts the colour cycle so that two cords meeting at one point do not
    // start alike.
    cairo_t* cr = cv.cr();
    auto at = [&](double t, double& x, double& y) {
        x = x0 + (x1 - x0) * t;
        y = y0 + (y1 - y0) * t + sag * 4 * t * (1 - t);
    };
    for (double t = 0; t <= 1.001; t += 0.02) {
        double x, y;
        at(t, x, y);
        cairo_line_to(cr, x, y);
    }
    Pen(cr, pal::PlumDeep, std::max(1.0, flag * 0.07));
    const Rgba flags[] = {pal::Coral, pal::Sun, pal::Teal, pal::Berry, pal::Azure, pal::Leaf, pal::Tangerine};
    const double len = std::hypot(x1 - x0, y1 - y0);
    const int n = std::max(2, static_cast<int>(len / (flag * 1.35)));
    for (int i = 1; i < n; ++i) {
        double x, y, xa, ya, xb, yb;
        at(double(i) / n, x, y);
        at(double(i) / n - 0.35 / n, xa, ya);
        at(double(i) / n + 0.35 / n, xb, yb);
        const Rgba c = flags[(i + first) % 7];
        Poly(cr, {xa, ya, xb, yb, x + (yb - ya) * 0.1, y + flag * 1.05});
        PaintVEdged(cr, y, y + flag, Lighter(c, 0.2), c, std::max(0.7, flag * 0.05));
    }
}

// ---- the film look ----

// Writes straight colour and alpha into every pixel of a canvas.
void FillPixels(Canvas& cv, const std::function<Rgba(int x, int y)>& colour) {
    // Calls colour once per pixel and stores the result premultiplied, each channel times alpha
    // and capped at alpha. Example: Rgba{1, 0.95, 0.84, 0.5} becomes alpha 128 with red 128, green
    // 121 and blue 107.
    cairo_surface_t* sf = cv.Surface();
    cairo_surface_flush(sf);
    std::uint8_t* data = cairo_image_surface_get_data(sf);
    const int stride = cairo_image_surface_get_stride(sf);
    for (int y = 0; y < cv.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < cv.Width(); ++x) {
            const Rgba c = colour(x, y);
            const double a = std::clamp(c.a, 0.0, 1.0);
            const auto A = static_cast<std::uint32_t>(std::lround(a * 255));
            auto ch = [&](double v) {
                return std::min(A, static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255)));
            };
            row[x] = (A << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    }
    cairo_surface_mark_dirty(sf);
}

// A film scratch: pale grey-white, its strength wandering along its length and
// now and then breaking off; across is the alpha of each column.
void FilmLine(Pack& pack, const std::string& name, const std::vector<double>& across, unsigned seed) {
    // The canvas is as wide as across and as tall as a scene. Each column's alpha is scaled by its
    // across value, which gives the scratch a soft profile across its width.
    const int w = static_cast<int>(across.size());
    Canvas cv(w, kH);
    SceneRng rng(seed);
    double p[4], f[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = rng.Range(0, 2 * kPi);
        f[i] = rng.Range(0.004, 0.05) * (i + 1);
    }
    // A few short gaps where the scratch fades away.
    std::vector<std::pair<double, double>> gaps;
    for (int i = 0; i < 4; ++i) {
        const double at = rng.Range(40, kH - 40), len = rng.Range(10, 46);
        gaps.emplace_back(at, len);
    }
    std::vector<double> flicker(kH);
    for (double& v : flicker)
        v = rng.Range(0.8, 1.0);
    FillPixels(cv, [&](int x, int y) {
        // Four sine waves with random phases and frequencies wobble the strength around 0.62.
        // Their amplitudes add up to 0.38, so before the gaps and fades it stays between 0.24 and
        // 1.
        double a = 0.62 + 0.16 * std::sin(y * f[0] + p[0]) + 0.1 * std::sin(y * f[1] + p[1]) +
                   0.07 * std::sin(y * f[2] + p[2]) + 0.05 * std::sin(y * f[3] + p[3]);
        // Each gap cuts the strength to 10 % at its centre, easing back over about half its length
        // on either side.
        for (const auto& g : gaps)
            a *= 1 - 0.9 * Bump(y, g.first, g.second * 0.5);
        // Both ends fade so that the line never starts with a hard edge.
        a *= Smooth(0, 40, y) * Smooth(0, 40, kH - 1 - y);
        // A fixed per-row flicker between 0.8 and 1 breaks up the line's smoothness.
        a *= flicker[static_cast<std::size_t>(y)] * across[static_cast<std::size_t>(x)];
        return Rgba{0.93, 0.92, 0.89, a};
    });
    pack.SavePng(kStory + name, cv, SheetBackdrop::Dark);
}

// Saves the overlays laid over the slideshow. 512 × 288 and 683 × 384 keep a scene's 16:9 shape
// (683 × 384 is exactly half of 1366 × 768), and the caption bar is a single column 120 tall.
void MakeFilmLook(Pack& pack) {
    // Dark corners: clear in the middle, about 0.9 at the corners.
    {
        Canvas cv(512, 288);
        FillPixels(cv, [](int x, int y) {
            // Coordinates are normalised to −1..1 on each axis, and dividing the distance by √2
            // makes a corner 1. Example: the middle of a side has d ≈ 0.71 and alpha 0.9 ×
            // Smooth(0.36, 1, 0.71) ≈ 0.51; everything within d 0.36 stays clear.
            const double nx = (x + 0.5 - 256) / 256, ny = (y + 0.5 - 144) / 144;
            const double d = std::sqrt(nx * nx + ny * ny) / std::sqrt(2.0);
            return Rgba{0, 0, 0, 0.9 * Smooth(0.36, 1.0, d)};
        });
        pack.SavePng(kStory + "StoryDarkCorners.png", cv);
    }
    // The warm light: warm white in the middle fading out well inside the edges.
    {
        Canvas cv(683, 384);
        FillPixels(cv, [](int x, int y) {
            const double nx = (x + 0.5 - 341.5) / 341.5, ny = (y + 0.5 - 192) / 192;
            const double d2 = nx * nx + ny * ny;
            // (1 − d²)² falls to 0 on the ellipse that touches the edges, so the edge pixels are
            // almost clear; EdgesClear checks this before the file is saved.
            const double a = d2 >= 1 ? 0 : (1 - d2) * (1 - d2);
            return Rgba{1.0, 0.95, 0.84, a};
        });
        if (!EdgesClear(cv))
            throw std::runtime_error("MovieEffectMask.png must fade out inside its edges");
        pack.SavePng(kStory + "MovieEffectMask.png", cv, SheetBackdrop::Dark);
    }
    // Scratches four and two columns wide, each with its own alpha profile and seed.
    FilmLine(pack, "MovieLine1.png", {0.3, 0.95, 0.8, 0.25}, 71);
    FilmLine(pack, "MovieLine2.png", {0.85, 0.4}, 73);
    // The caption bar: clear at the top, about 0.85 black at the bottom.
    {
        Canvas cv(1, 120);
        FillPixels(cv, [](int, int y) {
            // Alpha rises from 0 at the top row to about 0.85 at the bottom; the 0.85 power makes
            // it rise a little sooner than a plain smoothstep.
            const double t = (y + 0.5) / 120;
            return Rgba{0, 0, 0, 0.85 * Smooth(0, 1, std::pow(t, 0.85))};
        });
        pack.SavePng(kStory + "bar.png", cv);
    }
}

// ---- the scenes ----

// A summer sky: deep blue at the top to a pale horizon, with the sun up at the
// left where the pack's light comes from.
void SummerSky(Canvas& cv, double horizon, double sunX, double sunY) {
    // A sun of radius 40 with a soft glow 520 wide.
    SkyGradient(cv, 0, horizon, {{0, pal::SkyTop}, {0.6, pal::Sky}, {1, pal::SkyLow}});
    Sun(cv, sunX, sunY, 40, Hex(0xFFF8DC), Rgba{1, 0.93, 0.7, 0.6}, 520);
}

// Each entry is x, y and size for Cloud; all are lit white with a faint blue shadow.
void DayClouds(Canvas& cv, std::initializer_list<std::array<double, 3>> clouds) {
    for (const auto& c : clouds)
        Cloud(cv, c[0], c[1], c[2], pal::White, Hex(0xDDEBF5), WithAlpha(pal::Azure, 0.22));
}

// Scene 1: Velmora long ago on a bright summer day, the harbour full of boats.
void Scene01(Pack& pack) {
    // Drawn from back to front: sky, clouds, sea, far hills, the town clipped at x 280, quay,
    // headland and lighthouse, bollards, stalls, crane, crowd, then the water's ripples, the boats
    // and the gulls. Scene04 repeats this frame so that the storm's damage lines up with this
    // summer view.
    Canvas cv(kW, kH);
    Stage s = On(cv);
    cairo_t* cr = cv.cr();
    const double horizon = 330;
    SummerSky(cv, horizon, 390, 92);
    DayClouds(cv, {{{560, 130, 50}}, {{760, 70, 36}}, {{1010, 135, 58}}, {{1230, 80, 40}}, {{90, 170, 34}}});
    SeaBody(cv, horizon, Mix(pal::Teal, pal::SkyLow, 0.35), Mix(pal::Azure, pal::Teal, 0.45));
    Ridge far{horizon + 6, {{{900, 220, 60}}, {{1200, 180, 80}}, {{1400, 200, 50}}}};
    Hills(cv, far, Mix(pal::Leaf, pal::Sky, 0.6), Mix(pal::Teal, pal::Sky, 0.45), horizon + 40);
    TownLook look;
    look.era = Era::Summer;
    look.from = 0;
    // The headland hides where the town's hill ends on the left.
    cairo_save(cr);
    cairo_rectangle(cr, 280, 0, kW, kH);
    cairo_clip(cr);
    // The street line is at y 452, the quay's top edge. At scale 0.98, 1000 map units span about
    // 980 pixels.
    DrawTown(s, 330, 452, 0.98, look);
    cairo_restore(cr);
    // The quay with the market along it.
    Quay(s, 300, kW + 10, 452, 474, 512, false, 3);
    Headland(s, 60, 380, 262, 430, pal::Leaf, 17);
    Lighthouse(s, 200, 268, Lamp::Day);
    Tree(s, 300, 292, 46, TreeKind::Round);
    for (double x = 380; x < 1340; x += 120)
        Bollard(s, x, 478, 12);
    const Rgba aw[][2] = {{pal::Coral, pal::Cream}, {pal::Azure, pal::Cream}, {pal::Leaf, pal::Cream},
                          {pal::Berry, pal::Cream}, {pal::Tangerine, pal::Cream}};
    int stall = 0;
    // stall also chooses the goods (stall % 3) and the seed, so each stall differs from the
    // others.
    for (double x : {470.0, 560.0, 655.0, 880.0, 975.0}) {
        Stall(s, x, 466, 70, aw[stall][0], aw[stall][1], stall % 3, 40 + stall);
        ++stall;
    }
    // The crane over the fishing boats.
    cairo_save(cr);
    cairo_translate(cr, 1268, 470);
    cairo_scale(cr, 0.85, 0.85);
    Crane(s, false);
    cairo_restore(cr);
    SceneRng rng(5);
    // People stand between 462 and 474 on the paving, and about 15 % wave. Each gets its own seed
    // for its look, so rng only decides place, size and wave.
    for (int i = 0; i < 26; ++i) {
        const double x = rng.Range(360, 1300), size = rng.Range(30, 36);
        const unsigned seed = 100 + i;
        const bool wave = rng.Next() < 0.15;
        Person(s, x, rng.Range(462, 474), size, seed, wave);
    }
    // The harbour water: boats moored at the quay and others coming and going.
    Ripples(cv, 0, kW, 515, kH, 11, 260, WithAlpha(pal::White, 0.55), horizon);
    FishingBoat(s, 560, 540, 120, pal::Azure, pal::Cream);
    FishingBoat(s, 760, 538, 110, pal::Coral, Hex(0xFFE2B8));
    FishingBoat(s, 1000, 540, 124, pal::Teal, pal::Cream);
    RowingBoat(s, 930, 552, 56, pal::Sun);
    Sailboat(s, 360, 590, 90, pal::Cream, pal::White);
    Sailboat(s, 1180, 610, 100, pal::Azure, Lighter(pal::Berry, 0.35));
    Sailboat(s, 120, 470, 60, pal::Coral, pal::White);
    FishingBoat(s, 700, 640, 170, pal::Berry, pal::Cream);
    RowingBoat(s, 300, 700, 90, pal::Leaf);
    for (const auto& g : {std::array<double, 3>{520, 230, 14}, std::array<double, 3>{560, 250, 11},
                          std::array<double, 3>{880, 190, 12}, std::array<double, 3>{1130, 250, 16},
                          std::array<double, 3>{640, 300, 9}, std::array<double, 3>{1280, 180, 10},
                          std::array<double, 3>{300, 420, 18}, std::array<double, 3>{960, 420, 22}})
        Gull(cr, g[0], g[1], g[2], 0.1);
    pack.SaveJpeg(kStory + "Scene-01/Layer-0.jpg", cv);
}

// Storm waves: a row of crests along base, each about len wide and amp high,
// rising gently and falling steeply so that they lean toward the right, filled
// from the crest colour down to the trough colour, with a curling white lip,
// foam down their faces and spray over the tallest.
void WaveRow(Canvas& cv, double base, double amp, double len, double phase, const Rgba& crest, const Rgba& trough,
             double foam, unsigned seed) {
    // The row's outline is a function of x: which wave x falls in picks one of 40 random height
    // factors, and where it falls inside that wave picks the slope. The fill, the foam, the lips
    // and the spray all sample this same function.
    cairo_t* cr = cv.cr();
    SceneRng rng(seed);
    std::vector<double> heights;
    for (int i = 0; i < 40; ++i)
        heights.push_back(rng.Range(0.55, 1.15));
    const double peak = 0.62;
    auto height = [&](double x) {
        const double u = (x - phase) / len;
        const double fl = std::floor(u), f = u - fl;
        // Wave index 0 maps to table slot 20 and the index is clamped, so waves −20 to 19 get
        // their own factors and any beyond reuse the end ones.
        const double h = heights[static_cast<std::size_t>(std::clamp(static_cast<int>(fl) + 20, 0, 39))];
        // Rises as a square up to the crest at 62 % of the wave and falls as a 1.5 power after it.
        // Example: f 0.31 gives 0.25 and f 0.81 gives 0.5^1.5 ≈ 0.35.
        const double p = f < peak ? std::pow(f / peak, 2.0) : std::pow((1 - f) / (1 - peak), 1.5);
        return amp * h * p;
    };
    auto shape = [&](cairo_t* k) {
        cairo_move_to(k, -20, kH + 10);
        for (double x = -20; x <= kW + 20; x += 2)
            cairo_line_to(k, x, base - height(x));
        cairo_line_to(k, kW + 20, kH + 10);
        cairo_close_path(k);
    };
    Soft(cv, shape, 0, -6, 14, WithAlpha(trough, 0.5));
    shape(cr);
    PaintV(cr, base - amp * 1.1, base + amp * 0.8, crest, trough);
    const double lw = std::max(1.2, amp * 0.05);
    // w0 steps through the start of each wave, beginning with the first wave that reaches x = −20,
    // until it is past the right edge.
    for (double w0 = std::floor((-20 - phase) / len) * len + phase; w0 < kW + len; w0 += len) {
        // The crest height is sampled a hair before the peak, so the sample stays inside the wave
        // that starts at w0.
        const double xc = w0 + peak * len, h = height(xc - 0.01), yc = base - h;
        // Low crests, under 30 % of amp, get no foam, lip or spray.
        if (h < amp * 0.3)
            continue;
        // Foam along the back of the crest.
        cairo_move_to(cr, xc - len * 0.3, base - height(xc - len * 0.3) + 2);
        for (double x = xc - len * 0.3; x <= xc; x += 2)
            cairo_line_to(cr, x, base - height(x) + 2);
        Pen(cr, WithAlpha(pal::White, foam * 0.55), lw);
        // The lip curling over the front.
        const double ls = h / amp;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, xc - len * 0.1, base - height(xc - len * 0.1));
        cairo_curve_to(cr, xc - len * 0.04, yc - amp * 0.12 * ls, xc + len * 0.06, yc - amp * 0.1 * ls,
                       xc + len * 0.1, yc + amp * 0.2 * ls);
        cairo_curve_to(cr, xc + len * 0.06, yc + amp * 0.06 * ls, xc + len * 0.02, yc + amp * 0.02 * ls,
                       xc - len * 0.02, yc + amp * 0.12 * ls);
        cairo_close_path(cr);
        PaintV(cr, yc - amp * 0.12, yc + amp * 0.2, WithAlpha(pal::White, foam), WithAlpha(Hex(0xDDE6F0), foam * 0.8));
        // Streaks of foam down the steep face.
        for (int i = 0; i < 5; ++i) {
            const double fx = xc + rng.Range(0.0, 0.2) * len, fl = rng.Range(0.2, 0.6) * h;
            const double fy = base - height(fx) + rng.Range(2, 6);
            cairo_move_to(cr, fx, fy);
            cairo_curve_to(cr, fx + fl * 0.15, fy + fl * 0.4, fx - fl * 0.05, fy + fl * 0.7, fx + fl * 0.12, fy + fl);
            Pen(cr, WithAlpha(pal::White, foam * 0.35), std::max(0.8, amp * 0.025));
        }
        // Only crests above 80 % of amp throw spray: a glow and 22 droplets.
        if (h > amp * 0.8) {
            Bloom(cr, xc + len * 0.04, yc - amp * 0.15, amp * 0.7, WithAlpha(Hex(0xDDE6F0), foam * 0.35));
            for (int i = 0; i < 22; ++i) {
                const double sx = xc + rng.Range(-0.1, 0.22) * len;
                const double sy = yc - rng.Range(0, amp * 0.55);
                const double r = rng.Range(0.5, 1.6) * std::max(1.0, amp / 60);
                Circle(cr, sx, sy, r);
                Paint(cr, WithAlpha(pal::White, foam * rng.Range(0.35, 0.85)));
            }
        }
    }
}

// A gull sitting with its feet at (x, feet), facing right, size about its
// height; yawning it shuts its eyes, tips its head back and opens its beak wide.
void SittingGull(Stage& s, double x, double feet, double u, bool yawn) {
    // u is the bird's overall size: its back reaches about 0.76 u above the feet and its head 0.92
    // u. Legs, body, wing and wing tip come first, then the neck and head, and last either the
    // beak and eye or, when yawning, the open beak, shut eye and three marks.
    cairo_t* cr = s.cr;
    const Rgba white = Hex(0xFAF8F4), shade = Hex(0xD5D3DD), grey = Mix(pal::Stone, pal::Azure, 0.25);
    const Rgba beak = Mix(pal::Sun, pal::Tangerine, 0.25), line = Darker(grey, 0.45);
    // Legs and webbed feet.
    for (double lx : {x - u * 0.1, x + u * 0.08}) {
        cairo_move_to(cr, lx, feet - u * 0.24);
        cairo_line_to(cr, lx, feet - u * 0.02);
        Pen(cr, pal::Tangerine, u * 0.035);
        Poly(cr, {lx - u * 0.05, feet, lx + u * 0.1, feet, lx + u * 0.02, feet - u * 0.04});
        PaintEdged(cr, pal::Tangerine, u * 0.012);
    }
    auto body = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, x - u * 0.92, feet - u * 0.56);
        cairo_curve_to(k, x - u * 0.6, feet - u * 0.66, x - u * 0.2, feet - u * 0.76, x + u * 0.18, feet - u * 0.74);
        cairo_curve_to(k, x + u * 0.5, feet - u * 0.72, x + u * 0.52, feet - u * 0.3, x + u * 0.2, feet - u * 0.2);
        cairo_curve_to(k, x - u * 0.1, feet - u * 0.12, x - u * 0.5, feet - u * 0.3, x - u * 0.92, feet - u * 0.56);
        cairo_close_path(k);
    };
    // The shadow's offset and blur scale with u / 80.
    DropShadow(s.cv, body, 0.22, u / 80);
    body(cr);
    FillLit(cr, x + u * 0.1, feet - u * 0.5, u * 0.55, pal::White, white, shade);
    body(cr);
    Pen(cr, line, u * 0.018);
    // The folded grey wing with black tips spotted white.
    auto wing = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, x + u * 0.22, feet - u * 0.68);
        cairo_curve_to(k, x + u * 0.12, feet - u * 0.42, x - u * 0.4, feet - u * 0.36, x - u * 0.98, feet - u * 0.54);
        cairo_curve_to(k, x - u * 0.5, feet - u * 0.64, x - u * 0.1, feet - u * 0.76, x + u * 0.22, feet - u * 0.68);
        cairo_close_path(k);
    };
    wing(cr);
    PaintV(cr, feet - u * 0.76, feet - u * 0.38, Lighter(grey, 0.25), grey);
    wing(cr);
    Pen(cr, line, u * 0.016);
    Poly(cr, {x - u * 0.6, feet - u * 0.47, x - u * 1.0, feet - u * 0.54, x - u * 0.66, feet - u * 0.58});
    PaintEdged(cr, Mix(pal::Ink, grey, 0.2), u * 0.01);
    for (double t : {0.3, 0.6}) {
        Circle(cr, x - u * (0.66 + 0.3 * t), feet - u * (0.53 + 0.01 * t), u * 0.012);
        Paint(cr, pal::White);
    }
    cairo_move_to(cr, x - u * 0.1, feet - u * 0.5);
    cairo_curve_to(cr, x - u * 0.3, feet - u * 0.49, x - u * 0.5, feet - u * 0.5, x - u * 0.7, feet - u * 0.54);
    Pen(cr, WithAlpha(line, 0.5), u * 0.012);
    // Neck and head, tipped back when it yawns.
    const double hx = x + u * (yawn ? 0.3 : 0.34), hy = feet - u * (yawn ? 0.93 : 0.92), hr = u * 0.21;
    auto neck = [&](cairo_t* k) {
        Oval(k, x + u * 0.27, feet - u * 0.74, u * 0.17, u * 0.16);
        Circle(k, hx, hy, hr);
    };
    neck(cr);
    Pen(cr, line, u * 0.036);
    neck(cr);
    FillLit(cr, hx, hy, hr * 1.3, pal::White, white, shade);
    cairo_new_path(cr);
    if (yawn) {
        const double bx = hx + hr * 0.8, by = hy + hr * 0.05;
        // The mouth, then the two halves of the beak wide apart.
        Poly(cr, {bx - hr * 0.1, by, bx + u * 0.3, by - u * 0.18, bx + u * 0.28, by + u * 0.14});
        PaintEdged(cr, Mix(pal::Coral, pal::Berry, 0.35), u * 0.012);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, bx - hr * 0.15, by - hr * 0.3);
        cairo_curve_to(cr, bx + u * 0.1, by - u * 0.16, bx + u * 0.22, by - u * 0.22, bx + u * 0.34, by - u * 0.2);
        cairo_curve_to(cr, bx + u * 0.3, by - u * 0.16, bx + u * 0.2, by - u * 0.12, bx - hr * 0.05, by);
        cairo_close_path(cr);
        PaintEdged(cr, beak, u * 0.014, 0.45);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, bx - hr * 0.05, by + hr * 0.05);
        cairo_curve_to(cr, bx + u * 0.1, by + u * 0.08, bx + u * 0.2, by + u * 0.12, bx + u * 0.3, by + u * 0.14);
        cairo_curve_to(cr, bx + u * 0.26, by + u * 0.18, bx + u * 0.1, by + u * 0.16, bx - hr * 0.2, by + hr * 0.35);
        cairo_close_path(cr);
        PaintEdged(cr, beak, u * 0.014, 0.45);
        Circle(cr, bx + u * 0.22, by + u * 0.145, u * 0.018);
        Paint(cr, pal::Coral);
        // The eye squeezed shut.
        cairo_move_to(cr, hx + hr * 0.05, hy - hr * 0.3);
        cairo_line_to(cr, hx + hr * 0.35, hy - hr * 0.2);
        cairo_line_to(cr, hx + hr * 0.08, hy - hr * 0.06);
        Pen(cr, pal::Ink, u * 0.02);
        // Little marks of a big yawn.
        for (int i = 0; i < 3; ++i) {
            const double a = -0.75 + i * 0.4;
            cairo_move_to(cr, bx + u * 0.42 * std::cos(a), by + u * 0.42 * std::sin(a));
            cairo_line_to(cr, bx + u * 0.52 * std::cos(a), by + u * 0.52 * std::sin(a));
        }
        Pen(cr, WithAlpha(pal::Ink, 0.55), u * 0.02);
    } else {
        Poly(cr, {hx + hr * 0.8, hy, hx + hr * 2.0, hy + hr * 0.25, hx + hr * 0.8, hy + hr * 0.45});
        PaintEdged(cr, beak, u * 0.014, 0.45);
        Circle(cr, hx + hr * 0.3, hy - hr * 0.2, hr * 0.14);
        Paint(cr, pal::Ink);
    }
}

// The little kiosk on the quay; boarded up in the quiet years. x is its left
// side; it is w wide and stands on base.
void Kiosk(Stage& s, Fonts& fonts, double x, double base, double w, bool boarded) {
    // h is 0.8 w. When boarded, the sign and its text are both turned by 0.16 rad about the sign's
    // centre, so they stay together.
    cairo_t* cr = s.cr;
    const double h = w * 0.8, top = base - h;
    const Rgba wall = boarded ? Worn(Hex(0xCDE9F2)) : Hex(0xCDE9F2);
    const Rgba roof = boarded ? Worn(pal::Teal) : pal::Teal;
    DropShadow(s.cv, [&](cairo_t* k) { cairo_rectangle(k, x, top, w, h); }, 0.3, w / 100);
    Wall(s, x, top, w, h, wall, boarded, 811);
    // Vertical boards of the walls.
    for (double bx = x + w / 10; bx < x + w; bx += w / 10) {
        cairo_move_to(cr, bx, top + 2);
        cairo_line_to(cr, bx, base - 1);
    }
    Pen(cr, WithAlpha(Darker(wall, 0.4), 0.35), w * 0.006);
    // The serving hatch and its counter.
    const double hx = x + w * 0.14, hy = top + h * 0.18, hw = w * 0.72, hh = h * 0.4;
    cairo_rectangle(cr, hx, hy, hw, hh);
    PaintVEdged(cr, hy, hy + hh, Mix(pal::PlumDeep, pal::Wood, 0.3), Darker(pal::Plum, 0.35), w * 0.012);
    if (boarded) {
        // A fixed seed, so the boards lie the same way in every use.
        SceneRng rng(77);
        for (int i = 0; i < 4; ++i) {
            const double rot = rng.Range(-0.12, 0.12);
            cairo_save(cr);
            cairo_translate(cr, hx + hw / 2, hy + hh * (0.14 + 0.24 * i));
            cairo_rotate(cr, rot);
            RoundedRect(cr, -hw * 0.56, -hh * 0.1, hw * 1.12, hh * 0.2, 2);
            cairo_restore(cr);
            PaintEdged(cr, Worn(i % 2 ? pal::Wood : Lighter(pal::Wood, 0.15)), w * 0.008);
        }
        for (int i = 0; i < 8; ++i) {
            // Two nails per board, one at each end of the hatch.
            const double nx = hx + hw * (i % 2 ? 0.06 : 0.92), ny = hy + hh * (0.14 + 0.24 * (i / 2));
            Circle(cr, nx, ny, w * 0.006);
            Paint(cr, pal::Ink);
        }
    }
    cairo_rectangle(cr, hx - w * 0.03, hy + hh, hw + w * 0.06, h * 0.05);
    PaintEdged(cr, boarded ? Worn(pal::Wood) : pal::Wood, w * 0.008);
    // The roof and the sign.
    Poly(cr, {x - w * 0.1, top + 2, x + w / 2, top - h * 0.38, x + w * 1.1, top + 2});
    PaintVEdged(cr, top - h * 0.38, top, Lighter(roof, 0.2), roof, w * 0.012);
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, top - h * 0.12);
    cairo_rotate(cr, boarded ? 0.16 : 0);
    RoundedRect(cr, -w * 0.26, -h * 0.08, w * 0.52, h * 0.16, w * 0.02);
    PaintEdged(cr, boarded ? Worn(pal::Cream) : pal::Cream, w * 0.01);
    cairo_restore(cr);
    TextStyle st;
    st.font = "font.ttf";
    st.size = w * 0.11;
    st.fill = boarded ? WithAlpha(Worn(pal::Coral), 0.8) : pal::Coral;
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, top - h * 0.12);
    cairo_rotate(cr, boarded ? 0.16 : 0);
    // Turns about the sign's centre by moving there, rotating and moving back, because DrawText is
    // given the centre in the unturned coordinates.
    cairo_translate(cr, -(x + w / 2), -(top - h * 0.12));
    DrawText(s.cv, fonts, "Tea", x + w / 2, top - h * 0.12, Align::Centre, st);
    cairo_restore(cr);
    if (boarded) {
        // A torn poster on the wall.
        cairo_save(cr);
        cairo_translate(cr, x + w * 0.82, top + h * 0.75);
        cairo_rotate(cr, -0.08);
        Poly(cr, {-w * 0.08, -h * 0.1, w * 0.08, -h * 0.1, w * 0.07, h * 0.06, w * 0.01, h * 0.1, -w * 0.08, h * 0.08});
        PaintEdged(cr, Worn(Hex(0xF9D1C9)), w * 0.006);
        cairo_restore(cr);
    }
}

// Scene 2: the old town seen from the hill at sunset, roofs below, the church
// spire and the clock tower against the sky, the sun going down in the sea.
void Scene02(Pack& pack) {
    // The sky and sea are drawn straight onto the picture. The town and then the hill we stand on
    // are drawn on their own layers, graded warm and laid over, so the evening tint falls on the
    // land but not on the sky.
    Canvas cv(kW, kH);
    cairo_t* cr = cv.cr();
    const double horizon = 318;
    SkyGradient(cv, 0, horizon,
                {{0, Mix(pal::PlumDeep, pal::Night, 0.25)}, {0.3, pal::Plum}, {0.6, Mix(pal::Coral, pal::Berry, 0.35)},
                 {0.84, pal::Tangerine}, {1, pal::GoldLight}});
    Sun(cv, 300, horizon - 10, 46, Hex(0xFFF3C0), Rgba{1, 0.78, 0.45, 0.7}, 620);
    CloudBand(cv, 470, 118, 330, 26, Mix(pal::Plum, pal::Berry, 0.45), Mix(pal::Coral, pal::Gold, 0.55), 3);
    CloudBand(cv, 900, 190, 300, 20, Mix(pal::Plum, pal::Berry, 0.55), Mix(pal::Tangerine, pal::Gold, 0.5), 4);
    CloudBand(cv, 60, 200, 160, 16, Mix(pal::Plum, pal::Berry, 0.6), Mix(pal::Tangerine, pal::Gold, 0.6), 5);
    CloudBand(cv, 1120, 80, 220, 22, Mix(pal::Plum, pal::PlumDeep, 0.4), Mix(pal::Berry, pal::Coral, 0.5), 6);
    SeaBody(cv, horizon, Mix(pal::GoldLight, pal::Coral, 0.35), Mix(pal::Plum, pal::Teal, 0.4));
    Glitter(cv, 300, horizon, 70, WithAlpha(pal::GoldLight, 0.9), 9, 170);
    // The town below, on its own layer so that the evening light falls on it.
    Canvas town(kW, kH);
    Stage ts = On(town);
    std::vector<LitPane> lit;
    ts.lit = &lit;
    cairo_t* tc = town.cr();
    auto shore = [&](cairo_t* k) {
        cairo_move_to(k, -10, kH + 10);
        cairo_line_to(k, -10, 408);
        for (double x = -10; x <= kW + 10; x += 8)
            cairo_line_to(k, x, 400 + 10 * std::sin(x * 0.006) - 18 * Bump(x, 1200, 200));
        cairo_line_to(k, kW + 10, kH + 10);
        cairo_close_path(k);
    };
    Soft(town, shore, 0, -3, 8, WithAlpha(pal::White, 0.4));
    shore(tc);
    PaintV(tc, 380, kH, Mix(pal::Leaf, pal::Sun, 0.25), Mix(pal::Leaf, pal::Teal, 0.35));
    // A far headland with its little lighthouse.
    Headland(ts, 10, 200, 352, 400, pal::Leaf, 23);
    // The lighthouse at 0.42 scale stands on the far headland's crown.
    cairo_save(tc);
    cairo_translate(tc, 110, 356);
    cairo_scale(tc, 0.42, 0.42);
    Lighthouse(ts, 0, 0, Lamp::Day);
    cairo_restore(tc);
    const Rgba walls[] = {pal::Cream, Hex(0xFFE2B8), Hex(0xF9D1C9), Hex(0xE9E1F7), Hex(0xD9F0E4)};
    const Rgba roofs[] = {pal::Coral, pal::Azure, pal::Tangerine, pal::Violet, pal::Teal, Mix(pal::Coral, pal::Wood, 0.4)};
    SceneRng rng(202);
    // Five rows of houses, the farther ones higher and smaller: scale 0.5 at y 418 up to 1.22 at y
    // 672.
    const double bases[] = {418, 470, 528, 596, 672};
    const double scales[] = {0.5, 0.64, 0.8, 1.0, 1.22};
    for (int r = 0; r < 5; ++r) {
        const double sc = scales[r], base = bases[r];
        // Haze is laid before each row after the first and coats every row already drawn, so row 0
        // gets four coats, row 3 one and row 4 none.
        if (r > 0)
            HazeOver(town, WithAlpha(Mix(pal::Tangerine, pal::Berry, 0.4), 0.13));
        for (double x = rng.Range(-60, -10); x < kW + 40;) {
            const double w = rng.Range(54, 70), h = rng.Range(34, 42);
            const int pick = static_cast<int>(rng.Next() * 30);
            const double roll = rng.Next();
            const double lift = rng.Range(0, 6);
            const double size = rng.Range(50, 64);
            // Room for the church (row 1) and the clock tower (row 2).
            if (r == 1 && x > 800 && x < 960) {
                cairo_save(tc);
                cairo_translate(tc, 820, base + 6);
                Church(ts, 0, 0, true, Era::Summer);
                cairo_restore(tc);
                x = 960;
                continue;
            }
            if (r == 2 && x > 380 && x < 470) {
                cairo_save(tc);
                cairo_translate(tc, 410, base + 4);
                cairo_scale(tc, 0.92, 0.92);
                ClockTower(ts, 0, 0, Era::Summer);
                cairo_restore(tc);
                x = 470;
                continue;
            }
            // Houses and trees are drawn at the origin of a frame moved to (x, base − lift) and
            // scaled by the row's scale, so the same house description serves every distance.
            cairo_save(tc);
            cairo_translate(tc, x, base - lift);
            cairo_scale(tc, sc, sc);
            // Row 0 never gets trees. Other rows put a tree in about 14 % of their slots, a poplar
            // in about 5 %.
            if (roll < 0.14 && r > 0) {
                Tree(ts, w / 2, 4, size, roll < 0.05 ? TreeKind::Poplar : TreeKind::Round);
            } else {
                House hs;
                hs.x = 0;
                hs.base = 0;
                hs.w = w;
                hs.h = h;
                hs.roofH = h * 0.9;
                hs.roofKind = pick % 4 == 0 ? Roof::Hip : Roof::Gable;
                hs.wall = walls[pick % 5];
                hs.roof = roofs[pick % 6];
                hs.cols = 2;
                hs.rows = r >= 3 ? 2 : 1;
                hs.doorAt = r >= 3 ? 0.5 : -1;
                hs.flowers = r >= 3;
                hs.seed = static_cast<unsigned>(r * 1000 + x + 500);
                DrawHouse(ts, hs, Era::Summer);
            }
            cairo_restore(tc);
            // The step is scaled too, so rows of smaller houses pack more closely.
            x += (w + rng.Range(-4, 6)) * sc;
        }
    }
    // The evening light: warm, rosy, the shadows toward plum.
    ApplyGrade(town, {Rgba{1.0, 0.8, 0.72, 1}, 0.95, WithAlpha(pal::Coral, 0.06)});
    Lay(cv, town);
    // The recorded windows are lit again over the grade, at 70 % glow.
    LightPanes(cv, lit, 0.7);
    // A warm glow of the low sun across the whole view.
    Bloom(cr, 300, horizon, 900, Rgba{1, 0.7, 0.4, 0.22}, true);
    // The hilltop we stand on: grass, bushes and a tree at the right.
    Canvas near(kW, kH);
    Stage ns = On(near);
    cairo_t* nc = near.cr();
    auto hill = [&](cairo_t* k) {
        cairo_move_to(k, -10, kH + 10);
        cairo_line_to(k, -10, 700);
        cairo_curve_to(k, 300, 670, 700, 700, 1000, 680);
        cairo_curve_to(k, 1150, 670, 1300, 640, kW + 10, 630);
        cairo_line_to(k, kW + 10, kH + 10);
        cairo_close_path(k);
    };
    Soft(near, hill, 0, -4, 10, WithAlpha(pal::GoldLight, 0.5));
    hill(nc);
    PaintV(nc, 630, kH, Mix(pal::Leaf, pal::Sun, 0.3), Darker(pal::Leaf, 0.3));
    Tree(ns, 1270, 690, 300, TreeKind::Round, Mix(pal::Leaf, pal::Teal, 0.25));
    Bush(ns, 1080, 690, 60, pal::Leaf, true, 9);
    Bush(ns, 140, 712, 70, Mix(pal::Leaf, pal::Teal, 0.3), true, 10);
    ApplyGrade(near, {Rgba{1.0, 0.86, 0.78, 1}, 1.0, WithAlpha(pal::Plum, 0.05)});
    Lay(cv, near);
    pack.SaveJpeg(kStory + "Scene-02/Layer-0.jpg", cv);
}

// The lighthouse's place in the storm and the night scenes.
struct HeadlandView {
    // The rock's span, crown and waterline.
    double x0, x1, crownY, waterY;  // the rock
    // The lighthouse's middle and its scale.
    double cx, scale;               // the lighthouse on it
    // The lighthouse's foot sits 6 below the crown, sunk into the grass.
    double Base() const { return crownY + 6; }
    // The lamp is 158 + 16 lighthouse units above the foot: the tower's top plus half of the
    // lantern room. Example: crownY 340 and scale 1.4 give 346 − 243.6 = 102.4.
    void LampPos(double& x, double& y) const {
        x = cx;
        y = Base() - (158 + 16) * scale;
    }
};

void DrawHeadlandView(Stage& s, const HeadlandView& v, Lamp lamp, const Rgba& grass) {
    // Uses the same rock seed whatever the view, with the lighthouse placed at Base() and scaled,
    // so it always stands on the crown.
    cairo_t* cr = s.cr;
    Headland(s, v.x0, v.x1, v.crownY, v.waterY, grass, 31);
    cairo_save(cr);
    cairo_translate(cr, v.cx, v.Base());
    cairo_scale(cr, v.scale, v.scale);
    Lighthouse(s, 0, 0, lamp);
    cairo_restore(cr);
}

// Scene 3: one stormy autumn night; the lighthouse lamp going dark.
void Scene03(Pack& pack) {
    // Sky, lightning and sea are drawn straight onto the picture; only the headland is a separate
    // layer, graded to night. The lamp's glow and beam go on after the grade so they stay bright,
    // and the wave rows are painted from far to near, each over the last.
    Canvas cv(kW, kH);
    cairo_t* cr = cv.cr();
    const double horizon = 430;
    SkyGradient(cv, 0, horizon,
                {{0, Darker(pal::Night, 0.2)}, {0.55, Mix(pal::Night, pal::PlumDeep, 0.6)},
                 {1, Mix(pal::PlumDeep, pal::Teal, 0.3)}});
    // The flash behind the clouds.
    Bloom(cr, 1010, 160, 520, WithAlpha(Hex(0x9AA8F0), 0.45), true);
    const Rgba cloudTop = Mix(pal::PlumDeep, pal::Stone, 0.2), cloudLow = Mix(pal::Night, pal::PlumDeep, 0.5);
    CloudBand(cv, -40, 90, 560, 60, cloudTop, cloudLow, 31);
    CloudBand(cv, 700, 70, 720, 70, Mix(cloudTop, Hex(0xB9C4FF), 0.3), cloudLow, 32);
    CloudBand(cv, 300, 210, 520, 46, cloudTop, Mix(cloudLow, pal::Night, 0.3), 33);
    CloudBand(cv, 900, 250, 500, 40, Mix(cloudTop, Hex(0xB9C4FF), 0.2), cloudLow, 34);
    Lightning(cv, 1010, 120, 1080, horizon + 6, 7);
    SeaBody(cv, horizon, Mix(pal::Night, pal::Teal, 0.35), Mix(pal::Night, pal::Teal, 0.2));
    // The headland and the lighthouse, seen in the dark.
    Canvas land(kW, kH);
    Stage ls = On(land);
    // The rock runs from 110 to 560 with its crown at 330 and water at 470; the lighthouse at 330,
    // scale 1.3, puts the lamp at about (330, 110).
    const HeadlandView view{110, 560, 330, 470, 330, 1.3};
    DrawHeadlandView(ls, view, Lamp::Dying, pal::Leaf);
    ApplyGrade(land, {Rgba{0.42, 0.46, 0.7, 1}, 0.55, WithAlpha(pal::Night, 0.15)});
    Lay(cv, land);
    double lx, ly;
    view.LampPos(lx, ly);
    // The last of the lamp: a small red-orange glow and a broken, fading beam.
    Bloom(cr, lx, ly, 70, WithAlpha(Mix(pal::Tangerine, pal::Coral, 0.4), 0.45), true);
    Bloom(cr, lx, ly, 22, WithAlpha(pal::Tangerine, 0.5), true);
    // A narrow beam aimed slightly above the horizontal (−0.1 rad), starting 8 right of the lamp.
    Beam(cv, lx + 8, ly, -0.1, 260, 0.045, WithAlpha(Mix(pal::Tangerine, pal::Coral, 0.4), 0.16));
    // The sea: rows of waves, growing toward us; surf bursting on the rocks.
    const Rgba crest = Mix(pal::Teal, pal::Stone, 0.3), deep = Mix(pal::Night, pal::Teal, 0.25);
    WaveRow(cv, horizon + 24, 12, 90, 10, Darker(crest, 0.45), deep, 0.35, 1);
    WaveRow(cv, horizon + 58, 24, 160, 60, Darker(crest, 0.35), deep, 0.45, 2);
    // Surf bursting on the rocks.
    Bloom(cr, 540, 440, 120, WithAlpha(Hex(0xDDE6F0), 0.35));
    Bloom(cr, 150, 450, 90, WithAlpha(Hex(0xDDE6F0), 0.25));
    {
        SceneRng rng(900);
        // 120 spray drops thrown upward (angles from −2.7 to −0.5 rad) from the rock's foot near
        // (530, 470).
        for (int i = 0; i < 120; ++i) {
            const double a = rng.Range(-2.7, -0.5), d = rng.Range(10, 150);
            const double sx = 530 + std::cos(a) * d, sy = 470 + std::sin(a) * d * 0.9;
            const double r = rng.Range(0.8, 3.2);
            Circle(cr, sx, sy, r);
            Paint(cr, WithAlpha(Hex(0xDDE6F0), rng.Range(0.3, 0.8)));
        }
    }
    WaveRow(cv, horizon + 125, 52, 300, 150, Darker(crest, 0.25), deep, 0.55, 3);
    WaveRow(cv, horizon + 225, 95, 520, 330, Darker(crest, 0.15), Darker(deep, 0.1), 0.7, 4);
    // This last row's base lies 60 below the picture, so only its crests rise into view along the
    // bottom.
    WaveRow(cv, kH + 60, 200, 900, 980, Darker(crest, 0.05), Darker(deep, 0.2), 0.8, 5);
    Rain(cv, 13, 1100, -0.3, WithAlpha(Hex(0xC9D2F0), 0.5));
    pack.SaveJpeg(kStory + "Scene-03/Back.jpg", cv);
}

// Breaks a stretch of quay: the paving and the wall between x0 and x1 fall
// into the water, leaving ragged edges and a heap of stones.
void QuayBreach(Stage& s, double x0, double x1, double y0, double y1, double y2, unsigned seed) {
    // The top edge runs from x0 to x1 in six steps, each dipping 4 to 14 below y0 to look broken;
    // the outline then drops to 2 below the water line on slightly narrower sides. The hole is
    // filled and outlined, and a heap of stones is laid at its foot.
    cairo_t* cr = s.cr;
    SceneRng rng(seed);
    std::vector<double> edge;
    const double w = x1 - x0;
    edge.insert(edge.end(), {x0, y0 - 1});
    for (int i = 1; i < 6; ++i) {
        const double t = i / 6.0;
        const double ey = y0 + rng.Range(4, 14);
        edge.insert(edge.end(), {x0 + w * t, ey});
    }
    edge.insert(edge.end(), {x1, y0 - 1, x1 - w * 0.05, y2 + 2, x0 + w * 0.05, y2 + 2});
    // The hole: dark wet stone inside, the sea showing at the bottom.
    PolyV(cr, edge);
    PaintV(cr, y0, y2, Mix(pal::PlumDeep, pal::Stone, 0.3), Mix(pal::Night, pal::Teal, 0.4));
    PolyV(cr, edge);
    Pen(cr, Darker(pal::Stone, 0.5), 1.6);
    // The heap is nine tenths as tall as the quay face.
    Rubble(s, x0 + w * 0.05, x1 - w * 0.05, y2 + 6, (y2 - y1) * 0.9, seed + 1, 9);
}

// Scene 4: the morning after: a broken quay, a sunken boat's mast, the crane
// fallen over, the church spire gone.
void Scene04(Pack& pack) {
    // The same frame as Scene01 (horizon 330, town at 330, 452 at scale 0.98, quay, headland and
    // lighthouse) in the wrecked era, with no spire and a dark lamp. All the land and water detail
    // goes on one layer so that a single grey grade covers it.
    Canvas cv(kW, kH);
    cairo_t* cr = cv.cr();
    const double horizon = 330;
    SkyGradient(cv, 0, horizon,
                {{0, Mix(pal::SkyTop, pal::Stone, 0.65)}, {0.65, Mix(pal::Sky, pal::Stone, 0.55)},
                 {1, Mix(pal::SkyLow, Hex(0xF9D1C9), 0.4)}});
    Sun(cv, 390, 100, 30, Hex(0xFFF6E3), Rgba{1, 0.95, 0.85, 0.35}, 380);
    for (const auto& c : {std::array<double, 3>{520, 150, 64}, std::array<double, 3>{860, 90, 48},
                          std::array<double, 3>{1120, 160, 70}, std::array<double, 3>{60, 120, 40}})
        Cloud(cv, c[0], c[1], c[2], Hex(0xEDEFF5), Hex(0xB9B8CC), WithAlpha(pal::PlumDeep, 0.15));
    SeaBody(cv, horizon, Mix(pal::Teal, pal::Stone, 0.55), Mix(pal::Azure, pal::Stone, 0.5));
    Canvas town(kW, kH);
    Stage s = On(town);
    s.water = Mix(pal::Teal, pal::Stone, 0.4);
    cairo_t* tc = town.cr();
    Ridge far{horizon + 6, {{{900, 220, 60}}, {{1200, 180, 80}}, {{1400, 200, 50}}}};
    Hills(town, far, Mix(pal::Leaf, pal::Sky, 0.6), Mix(pal::Teal, pal::Sky, 0.45), horizon + 40);
    TownLook look;
    look.era = Era::Wrecked;
    look.spire = false;
    look.from = 0;
    cairo_save(tc);
    cairo_rectangle(tc, 280, 0, kW, kH);
    cairo_clip(tc);
    DrawTown(s, 330, 452, 0.98, look);
    cairo_restore(tc);
    Quay(s, 300, kW + 10, 452, 474, 512, true, 3);
    QuayBreach(s, 560, 700, 452, 474, 512, 41);
    QuayBreach(s, 1200, 1270, 452, 474, 512, 42);
    Headland(s, 60, 380, 262, 430, pal::Leaf, 17);
    Lighthouse(s, 200, 268, Lamp::Dark);
    // Rubble and planks on what is left of the quay; a boat thrown up on it.
    Rubble(s, 400, 520, 470, 30, 43, 8);
    cairo_save(tc);
    cairo_translate(tc, 820, 462);
    cairo_rotate(tc, -0.42);
    // The boat is drawn around the origin of a frame tilted 0.42 rad, lying across the quay.
    FishingBoat(s, -70, 0, 140, pal::Teal, pal::Cream, true);
    cairo_restore(tc);
    Rubble(s, 870, 930, 472, 26, 44, 8);
    // The crane lies across the quay with its boom in the water; its stump stands.
    cairo_save(tc);
    cairo_translate(tc, 1180, 466);
    // Turned −1.36 rad (about 78°) about its foot, the tower lies toward the left and the boom
    // reaches down over the water; the crane is scaled 1.35.
    cairo_rotate(tc, -1.36);
    cairo_scale(tc, 1.35, 1.35);
    Crane(s, true);
    cairo_restore(tc);
    // The stump: a worn block where the crane's foot stood.
    cairo_rectangle(tc, 1160, 452, 40, 16);
    PaintVEdged(tc, 452, 468, Worn(pal::Stone), Worn(Darker(pal::Stone, 0.2)), 1.3);
    Rubble(s, 1120, 1210, 472, 20, 45, 7);
    // The water: the sunken boat's mast and wreckage floating.
    Ripples(town, 0, kW, 520, kH, 12, 200, WithAlpha(pal::White, 0.4), horizon);
    {
        // The sunken boat's frame is tilted 0.3 rad about the mast's foot at the waterline. Only
        // the bow's tip, the mast, its spar, a torn sail and two slack ropes show.
        const double mx = 440, wy = 612;
        cairo_save(tc);
        cairo_translate(tc, mx, wy);
        cairo_rotate(tc, 0.3);
        // The tip of the bow just breaking the water.
        cairo_new_sub_path(tc);
        cairo_move_to(tc, -70, 6);
        cairo_curve_to(tc, -50, -6, -30, -16, -12, -18);
        cairo_curve_to(tc, -4, -10, 4, 0, 8, 6);
        cairo_close_path(tc);
        PaintVEdged(tc, -18, 6, Worn(Lighter(pal::Berry, 0.1)), Worn(Darker(pal::Berry, 0.3)), 1.4);
        cairo_move_to(tc, -62, 1);
        cairo_curve_to(tc, -44, -8, -26, -13, -12, -14);
        Pen(tc, Worn(pal::Cream), 3);
        cairo_move_to(tc, 0, 0);
        cairo_line_to(tc, 0, -170);
        Pen(tc, Darker(pal::WoodDark, 0.1), 7);
        cairo_move_to(tc, 0, 0);
        cairo_line_to(tc, 0, -170);
        Pen(tc, Worn(pal::Wood), 3.5);
        cairo_move_to(tc, -26, -130);
        cairo_line_to(tc, 26, -136);
        Pen(tc, Worn(pal::WoodDark), 4);
        // A torn sail and slack ropes.
        Poly(tc, {2, -128, 40, -110, 30, -92, 44, -80, 14, -70, 2, -74});
        PaintVEdged(tc, -128, -70, Worn(pal::Cream), Worn(Darker(pal::Cream, 0.15)), 1.2);
        cairo_move_to(tc, 0, -168);
        cairo_curve_to(tc, -30, -120, -50, -60, -70, 6);
        cairo_move_to(tc, 0, -150);
        cairo_curve_to(tc, 30, -100, 56, -40, 80, 4);
        Pen(tc, WithAlpha(pal::PlumDeep, 0.6), 1.2);
        Poly(tc, {0, -170, 22, -164, 4, -158});
        Paint(tc, Worn(pal::Sun));
        cairo_restore(tc);
        // Three rings spreading on the water around the mast, wider and fainter outward.
        for (int i = 0; i < 3; ++i) {
            Oval(tc, mx - 10, wy + 4 + i * 5, 60 + i * 26, 5 + i * 2.5);
            Pen(tc, WithAlpha(pal::White, 0.45 - i * 0.12), 1.6);
        }
    }
    SceneRng rng(46);
    // Nine floating planks (two in three wooden, the rest coral), each with a pale waterline below
    // it.
    for (int i = 0; i < 9; ++i) {
        const double x = rng.Range(120, 1250), y = rng.Range(540, 700), l = rng.Range(30, 70), rot = rng.Range(-0.3, 0.3);
        cairo_save(tc);
        cairo_translate(tc, x, y);
        cairo_rotate(tc, rot);
        RoundedRect(tc, -l / 2, -4, l, 8, 2);
        cairo_restore(tc);
        PaintEdged(tc, Worn(i % 3 ? pal::Wood : pal::Coral), 1.2);
        cairo_move_to(tc, x - l * 0.6, y + 6);
        cairo_line_to(tc, x + l * 0.6, y + 6);
        Pen(tc, WithAlpha(pal::White, 0.35), 1.2);
    }
    // Two floating wooden ovals, each with a dark band across it.
    for (const auto& b : {std::array<double, 2>{300, 640}, std::array<double, 2>{1000, 610}}) {
        Oval(tc, b[0], b[1], 16, 11, 0.5);
        PaintEdged(tc, Worn(pal::Wood), 1.3);
        cairo_move_to(tc, b[0] - 8, b[1] - 9);
        cairo_line_to(tc, b[0] + 8, b[1] + 9);
        Pen(tc, Darker(pal::Stone, 0.3), 1.5);
    }
    // A cool, muted morning: saturation 0.7 and a 10 % pale wash.
    ApplyGrade(town, {Rgba{0.97, 0.97, 1.02, 1}, 0.7, WithAlpha(Hex(0xC9C3D6), 0.1)});
    Lay(cv, town);
    // Gulls back already, picking over the wreck.
    Gull(cr, 780, 260, 13, 0.1);
    Gull(cr, 820, 280, 10, 0.2);
    pack.SaveJpeg(kStory + "Scene-04/Back.jpg", cv);
}

// Scene 5: years later, the sleepy town: the boarded-up kiosk, weeds, faded
// houses and a gull yawning on a bollard, in grey-blue light.
void Scene05(Pack& pack) {
    // The town is drawn large (scale 1.38, from map x 120) and graded grey-blue. The quay in front
    // is a second layer with perspective flagstones, weeds, the kiosk, a bollard and the yawning
    // gull.
    Fonts& fonts = pack.GetFonts();
    Canvas cv(kW, kH);
    const double horizon = 420;
    SkyGradient(cv, 0, horizon, {{0, Mix(pal::Azure, pal::Stone, 0.55)}, {1, Mix(pal::SkyLow, pal::Stone, 0.5)}});
    for (const auto& c : {std::array<double, 3>{140, 110, 60}, std::array<double, 3>{560, 70, 48},
                          std::array<double, 3>{920, 130, 72}, std::array<double, 3>{1250, 90, 50}})
        Cloud(cv, c[0], c[1], c[2], Hex(0xE4E6EE), Hex(0xB8BACB), WithAlpha(pal::PlumDeep, 0.12));
    Canvas town(kW, kH);
    Stage ts = On(town);
    TownLook look;
    look.era = Era::Faded;
    look.spire = false;
    look.from = 120;
    DrawTown(ts, -170, 478, 1.38, look);
    ApplyGrade(town, {Rgba{0.92, 0.95, 1.02, 1}, 0.55, WithAlpha(Mix(pal::Stone, pal::Azure, 0.2), 0.18)});
    Lay(cv, town);
    // The quay we stand on: worn flagstones with weeds in the joints.
    Canvas near(kW, kH);
    Stage s = On(near);
    cairo_t* cr = near.cr();
    cairo_rectangle(cr, 0, 462, kW, kH - 462);
    PaintV(cr, 462, kH, Worn(Mix(pal::Stone, pal::Cream, 0.4)), Worn(Darker(pal::Stone, 0.15)));
    // Each joint line lies further from the last by a step that grows 1.3 times, so the paving
    // rows widen toward us.
    for (double y = 470, step = 10; y < kH; step *= 1.3, y += step) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kW, y);
    }
    // Lines from the bottom edge every 150 run up to the far edge squeezed toward x 683 (to 12 %
    // of their spread), giving the flagstones their perspective.
    for (double x = -2000; x < 3400; x += 150) {
        cairo_move_to(cr, 683 + (x - 683) * 0.12, 462);
        cairo_line_to(cr, x, kH);
    }
    Pen(cr, WithAlpha(Darker(pal::Stone, 0.4), 0.4), 1.4);
    SceneRng rng(55);
    for (int i = 0; i < 40; ++i) {
        const double y = rng.Range(480, kH), x = rng.Range(0, kW);
        // Weed height grows with y, from 6 at the far edge to 6 + 24.5 = 30.5 at the bottom.
        const double h = 6 + (y - 462) * 0.08;
        Weeds(s, x, x + h * 2.5, y, h, 500 + i);
    }
    Weeds(s, 0, kW, 466, 14, 71);
    Kiosk(s, fonts, 860, 600, 300, true);
    Weeds(s, 840, 1180, 602, 30, 72);
    Bollard(s, 430, 640, 84, true);
    cairo_move_to(cr, 380, 600);
    cairo_curve_to(cr, 330, 630, 250, 650, 150, 640);
    Pen(cr, Worn(Mix(pal::Wood, pal::Cream, 0.4)), 5);
    // The bollard's cap reaches 640 − 84 × 1.14 ≈ 544, so the gull's feet at 548 rest on it.
    SittingGull(s, 436, 548, 170, true);
    ApplyGrade(near, {Rgba{0.95, 0.97, 1.02, 1}, 0.7, WithAlpha(Mix(pal::Stone, pal::Azure, 0.2), 0.08)});
    Lay(cv, near);
    pack.SaveJpeg(kStory + "Scene-05/Back.jpg", cv);
}

// ---- the townsfolk's portraits ----

// A portrait of the story dialogs, read back from the pack (300 x 420, the
// bust standing on the middle of the bottom edge).
class Portrait {
public:
    // Loads OutDir/gfx/Characters/<name>.png, so the portraits must already be in the output
    // folder. A failed load destroys the error surface and throws, so a Portrait always holds a
    // readable image.
    Portrait(Pack& pack, const std::string& name) {
        const std::string path =
            (std::filesystem::path(pack.OutDir()) / "gfx/Characters" / (name + ".png")).string();
        surface_ = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface_);
            throw std::runtime_error("story scenes: cannot read the portrait " + path);
        }
    }
    // The class owns its surface, so copying is deleted to rule out a second destroy.
    ~Portrait() { cairo_surface_destroy(surface_); }
    Portrait(const Portrait&) = delete;
    Portrait& operator=(const Portrait&) = delete;

    // Draws it with the middle of its bottom edge at (x, bottom).
    void Place(cairo_t* cr, double x, double bottom, double scale, double alpha = 1) const {
        cairo_save(cr);
        // Moves to where the 300 × 420 picture's top-left must be for its bottom centre to land on
        // (x, bottom); the offsets assume that size.
        cairo_translate(cr, x - 150 * scale, bottom - 420 * scale);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, surface_, 0, 0);
        // GOOD filtering smooths the portrait as it is scaled.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

private:
    cairo_surface_t* surface_ = nullptr;
};

// What a portrait's raised arm is made of: its sleeve and skin, and where the
// shoulders are in the portrait (the top of the torso and its half width).
struct ArmLook {
    // halfWidth and top place the shoulders in the portrait's own 300 × 420 units, and WavingArm
    // builds the arm from them.
    Rgba sleeve, skin;
    double top = 290, halfWidth = 120;
};

// An open hand, palm toward us, fingers up, at (x, y) in portrait units.
void OpenHand(cairo_t* cr, double x, double y, double r, const Rgba& skin, double tilt) {
    // The palm is an oval with four finger capsules fanned ±0.18 rad about the middle (the outer
    // two shorter) and a thumb to the lower left. Outline first and then the lit fill, as with
    // Tree; tilt turns the whole hand.
    const Rgba line = Mix(Darker(skin, 0.45), pal::WoodDark, 0.25);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    auto hand = [&](cairo_t* k) {
        Oval(k, 0, 0, r * 0.95, r * 1.0);
        for (int i = 0; i < 4; ++i) {
            const double fx = -r * 0.6 + i * r * 0.4, len = r * (i == 0 || i == 3 ? 0.85 : 1.05);
            const double spread = (i - 1.5) * 0.12;
            Capsule(k, fx, -r * 0.5, fx + std::sin(spread) * len, -r * 0.5 - std::cos(spread) * len, r * 0.2, r * 0.18);
        }
        Capsule(k, -r * 0.7, r * 0.1, -r * 1.35, -r * 0.45, r * 0.24, r * 0.2);
    };
    hand(cr);
    Pen(cr, line, r * 0.16);
    hand(cr);
    FillLit(cr, 0, -r * 0.3, r * 1.6, Lighter(skin, 0.2), skin, Darker(skin, 0.12));
    cairo_new_path(cr);
    cairo_move_to(cr, -r * 0.3, r * 0.2);
    cairo_curve_to(cr, 0, r * 0.4, r * 0.3, r * 0.3, r * 0.5, 0);
    Pen(cr, WithAlpha(line, 0.5), r * 0.08);
    cairo_restore(cr);
}

// The raised, waving arm of a portrait placed at (x, bottom, scale), on its
// own side (1: the picture's right, -1: its left). Drawn before the portrait
// so that the shoulder covers where the arm starts.
void WavingArm(Canvas& cv, double x, double bottom, double scale, int side, const ArmLook& arm, double reach = 1) {
    // Works in the portrait's own units through the same transform as Portrait::Place, so arm and
    // bust line up. Example with Bill (halfWidth 128, top 286, side 1, reach 1): shoulder (239.6,
    // 326), elbow (316, 256), hand (308, 136).
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_translate(cr, x - 150 * scale, bottom - 420 * scale);
    cairo_scale(cr, scale, scale);
    const double sx = 150 + side * arm.halfWidth * 0.7, sy = arm.top + 40;
    const double ex = 150 + side * (arm.halfWidth + 38 * reach), ey = arm.top - 30;
    const double hx = 150 + side * (arm.halfWidth + 30 * reach), hy = arm.top - 150;
    const PathFn upper = [&](cairo_t* k) { Capsule(k, sx, sy, ex, ey, 30, 25); };
    const PathFn fore = [&](cairo_t* k) { Capsule(k, ex, ey, hx, hy + 34, 25, 21); };
    // The upper arm and the forearm each get a soft shadow, an outline and a fill lit from one
    // point near the elbow.
    for (const PathFn* limb : {&upper, &fore}) {
        Soft(cv, *limb, 3, 4, 8, WithAlpha(pal::Ink, 0.25));
        (*limb)(cr);
        Pen(cr, Darker(arm.sleeve, 0.5), 5);
        (*limb)(cr);
        FillLit(cr, ex - side * 10, ey - 20, 90, Lighter(arm.sleeve, 0.25), arm.sleeve, Darker(arm.sleeve, 0.25));
        cairo_new_path(cr);
    }
    // A cuff at the wrist, then the open hand just above it.
    Capsule(cr, hx, hy + 40, hx, hy + 24, 23, 23);
    Pen(cr, Darker(arm.sleeve, 0.5), 5);
    Capsule(cr, hx, hy + 40, hx, hy + 24, 23, 23);
    Paint(cr, Lighter(arm.sleeve, 0.1));
    OpenHand(cr, hx + side * 2, hy, 24, arm.skin, side * 0.25);
    cairo_restore(cr);
}

// ---- indoor things ----

// A fist holding a quill pen, knuckles up, at (x, y); the nib points to (nx, ny).
void QuillHand(Canvas& cv, double x, double y, double r, double nx, double ny, const Rgba& skin, const Rgba& sleeve) {
    // (ux, uy) is the unit direction from the nib to the hand, so the feather grows 4.4 r beyond
    // the hand, away from the nib. The nib and the hand must be at different points, or that
    // direction divides by zero.
    cairo_t* cr = cv.cr();
    const Rgba line = Mix(Darker(skin, 0.45), pal::WoodDark, 0.25);
    // The quill: a long feather from beyond the hand down to the nib.
    const double dx = x - nx, dy = y - ny, l = std::hypot(dx, dy);
    const double ux = dx / l, uy = dy / l;
    const double fx = x + ux * r * 4.4, fy = y + uy * r * 4.4;
    auto feather = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, x + ux * r * 0.5, y + uy * r * 0.5);
        cairo_curve_to(k, x + ux * r * 2 - uy * r * 1.1, y + uy * r * 2 + ux * r * 1.1, fx - uy * r * 0.8,
                       fy + ux * r * 0.8, fx + ux * r * 0.6, fy + uy * r * 0.6);
        cairo_curve_to(k, fx + uy * r * 0.5, fy - ux * r * 0.5, x + ux * r * 2 + uy * r * 0.7, y + uy * r * 2 - ux * r * 0.7,
                       x + ux * r * 0.5, y + uy * r * 0.5);
        cairo_close_path(k);
    };
    Soft(cv, feather, 6, 8, 10, WithAlpha(pal::Ink, 0.3));
    feather(cr);
    PaintLinear(cr, x, y, fx, fy, {{0, pal::Cream}, {1, Mix(pal::Cream, pal::Coral, 0.35)}});
    feather(cr);
    Pen(cr, Darker(pal::Cream, 0.45), 1.6);
    cairo_move_to(cr, nx, ny);
    cairo_line_to(cr, fx, fy);
    Pen(cr, Darker(pal::Cream, 0.5), 1.4);
    cairo_move_to(cr, nx, ny);
    cairo_line_to(cr, x, y);
    Pen(cr, Mix(pal::Ink, pal::Gold, 0.3), r * 0.14);
    // The sleeve from beyond the desk's far edge, then the hand.
    auto cuff = [&](cairo_t* k) { Capsule(k, x + r * 0.6, y - r * 2.6, x + r * 0.4, y - r * 0.5, r * 0.95, r * 0.85); };
    Soft(cv, cuff, 5, 6, 10, WithAlpha(pal::Ink, 0.35));
    cuff(cr);
    PaintEdged(cr, sleeve, 2, 0.5);
    Oval(cr, x + r * 0.4, y - r * 0.55, r * 0.85, r * 0.3);
    PaintEdged(cr, pal::Cream, 1.5, 0.4);
    auto palm = [&](cairo_t* k) { Oval(k, x, y, r, r * 0.82, -0.4); };
    palm(cr);
    FillLit(cr, x, y, r, Lighter(skin, 0.2), skin, Darker(skin, 0.15));
    palm(cr);
    Pen(cr, line, 2.2);
    // Three knuckle creases along the fist.
    for (double k : {-0.35, 0.05, 0.45}) {
        cairo_move_to(cr, x + r * 0.1 + k * r * 0.6, y + r * 0.35);
        cairo_curve_to(cr, x + r * 0.3 + k * r * 0.6, y + r * 0.6, x + r * 0.5 + k * r * 0.6, y + r * 0.6,
                       x + r * 0.6 + k * r * 0.6, y + r * 0.45);
    }
    Pen(cr, WithAlpha(line, 0.7), 1.6);
    Oval(cr, x - r * 0.75, y + r * 0.1, r * 0.45, r * 0.26, 0.8);
    FillLit(cr, x - r * 0.75, y + r * 0.1, r * 0.5, Lighter(skin, 0.2), skin, Darker(skin, 0.1));
    Oval(cr, x - r * 0.75, y + r * 0.1, r * 0.45, r * 0.26, 0.8);
    Pen(cr, line, 2);
}

// Scene 6: the mayor's study at night: the mayor writing by lamplight, the
// letter reading "Help wanted".
void Scene06(Pack& pack) {
    // Everything goes straight onto one canvas, back to front: wallpaper and panelling, the
    // window, the shelves, the framed picture, the mayor's portrait, the desk over his lower half,
    // papers, inkwell, the letter, his arm and hand, the lamp, and last a vignette centred near
    // the lamp.
    Fonts& fonts = pack.GetFonts();
    Canvas cv(kW, kH);
    Stage s = On(cv);
    cairo_t* cr = cv.cr();
    const double lampX = 1030, lampY = 330;
    // Walls: plum paper with a gold pattern above, wood panels below.
    cairo_rectangle(cr, 0, 0, kW, kH);
    PaintV(cr, 0, 420, Mix(pal::Plum, pal::PlumDeep, 0.4), Mix(pal::Plum, pal::Wood, 0.25));
    for (double y = 30; y < 400; y += 60)
        for (double x = (static_cast<int>(y) / 60 % 2) * 45; x < kW; x += 90) {
            Star(cr, x, y, 7, 3, 4, 0);
            Paint(cr, WithAlpha(pal::GoldLight, 0.16));
        }
    cairo_rectangle(cr, 0, 380, kW, 60);
    PaintV(cr, 380, 440, Mix(pal::Wood, pal::WoodDark, 0.3), pal::WoodDark);
    for (double x = 20; x < kW; x += 170) {
        RoundedRect(cr, x, 392, 150, 40, 6);
        Pen(cr, WithAlpha(Lighter(pal::Wood, 0.2), 0.4), 2);
    }
    cairo_rectangle(cr, 0, 376, kW, 8);
    PaintV(cr, 376, 384, Lighter(pal::Wood, 0.3), pal::Wood);
    // The window onto the sleeping town under the moon.
    {
        const double wx = 110, wy = 70, ww = 300, wh = 280;
        auto pane = [&](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_move_to(k, wx, wy + wh);
            cairo_line_to(k, wx, wy + ww / 2);
            cairo_arc(k, wx + ww / 2, wy + ww / 2, ww / 2, kPi, 2 * kPi);
            cairo_line_to(k, wx + ww, wy + wh);
            cairo_close_path(k);
        };
        Soft(cv, pane, 8, 8, 16, WithAlpha(pal::Ink, 0.5));
        cairo_save(cr);
        pane(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, wx, wy, ww, wh);
        PaintV(cr, wy, wy + wh, Mix(pal::Night, pal::PlumDeep, 0.4), Mix(pal::PlumDeep, pal::Azure, 0.35));
        // Stars and moon are clipped to the pane; yMax of wy + 200 keeps the stars above the hill
        // line.
        Stars(cv, 61, 60, wy + 200, 0.9);
        Moon(cv, wx + 210, wy + 80, 26);
        Ridge hill{wy + 240, {{{wx + 60, 90, 40}}, {{wx + 220, 120, 60}}}};
        RidgePath(cr, hill, wx - 10, wx + ww + 10, wy + wh + 10);
        Paint(cr, Mix(pal::Night, pal::Teal, 0.3));
        SceneRng rng(62);
        // Houses along the hill every 26; about three in ten have a lit window.
        for (double hx = wx; hx < wx + ww; hx += 26) {
            const double hh = rng.Range(24, 44), top = hill.At(hx + 12) + 20 - hh;
            Poly(cr, {hx, top + 30 + hh, hx, top + 8, hx + 12, top - 4, hx + 24, top + 8, hx + 24, top + 30 + hh});
            Paint(cr, Mix(pal::Night, pal::PlumDeep, 0.5));
            if (rng.Next() < 0.3) {
                cairo_rectangle(cr, hx + 9, top + 16, 6, 7);
                Paint(cr, WithAlpha(pal::GoldLight, 0.8));
            }
        }
        cairo_restore(cr);
        pane(cr);
        Pen(cr, pal::WoodDark, 16);
        pane(cr);
        Pen(cr, pal::Wood, 9);
        cairo_move_to(cr, wx + ww / 2, wy);
        cairo_line_to(cr, wx + ww / 2, wy + wh);
        cairo_move_to(cr, wx, wy + 170);
        cairo_line_to(cr, wx + ww, wy + 170);
        Pen(cr, pal::Wood, 7);
        cairo_rectangle(cr, wx - 24, wy + wh, ww + 48, 16);
        PaintVEdged(cr, wy + wh, wy + wh + 16, Lighter(pal::Wood, 0.25), pal::Wood, 2);
        // A little plant on the sill.
        cairo_rectangle(cr, wx + 30, wy + wh - 26, 30, 26);
        PaintVEdged(cr, wy + wh - 26, wy + wh, pal::Coral, Darker(pal::Coral, 0.2), 1.5);
        for (int i = 0; i < 5; ++i) {
            Leaf(cr, wx + 45 + (i - 2) * 8, wy + wh - 40 - (i % 2) * 8, 12, (i - 2) * 25.0);
            PaintEdged(cr, pal::Leaf, 1.2);
        }
    }
    // Shelves of books on the right.
    {
        const double bx = 1130, by = 50, bw = 220, bh = 330;
        cairo_rectangle(cr, bx, by, bw, bh);
        PaintVEdged(cr, by, by + bh, Mix(pal::WoodDark, pal::Ink, 0.3), Mix(pal::WoodDark, pal::Ink, 0.5), 3);
        const Rgba spines[] = {pal::Coral, pal::Azure, pal::Teal, pal::Gold, pal::Berry, pal::Violet, pal::Leaf,
                               pal::Tangerine, pal::Cream};
        SceneRng rng(63);
        // Four shelves. Books are packed left to right with random widths, and about one in ten
        // leans and leaves a wider gap.
        for (int shelf = 0; shelf < 4; ++shelf) {
            const double sy = by + 20 + shelf * 80;
            for (double x = bx + 12; x < bx + bw - 20;) {
                const double w = rng.Range(12, 22), h = rng.Range(48, 62);
                const Rgba c = spines[static_cast<int>(rng.Next() * 9) % 9];
                const double lean = rng.Next() < 0.1 ? 0.15 : 0;
                cairo_save(cr);
                cairo_translate(cr, x, sy + 64);
                cairo_rotate(cr, lean);
                cairo_rectangle(cr, 0, -h, w, h);
                cairo_restore(cr);
                PaintEdged(cr, c, 1.2, 0.5);
                cairo_rectangle(cr, x + 2, sy + 64 - h + 8, w - 4, 3);
                Paint(cr, WithAlpha(pal::GoldLight, 0.7));
                x += w + (lean > 0 ? 8 : 1);
            }
            cairo_rectangle(cr, bx, sy + 64, bw, 10);
            PaintVEdged(cr, sy + 64, sy + 74, Lighter(pal::Wood, 0.1), pal::WoodDark, 1.5);
        }
    }
    // A picture of the lighthouse in its golden frame.
    {
        const double fx = 870, fy = 80, fw = 150, fh = 190;
        Soft(cv, [&](cairo_t* k) { cairo_rectangle(k, fx, fy, fw, fh); }, 6, 8, 12, WithAlpha(pal::Ink, 0.5));
        cairo_rectangle(cr, fx, fy, fw, fh);
        PaintVEdged(cr, fy, fy + fh, pal::GoldLight, pal::Gold, 2);
        cairo_rectangle(cr, fx + 14, fy + 14, fw - 28, fh - 28);
        PaintV(cr, fy + 14, fy + fh - 14, pal::Sky, pal::SkyLow);
        cairo_save(cr);
        cairo_rectangle(cr, fx + 14, fy + 14, fw - 28, fh - 28);
        cairo_clip(cr);
        cairo_rectangle(cr, fx, fy + 130, fw, 60);
        Paint(cr, Mix(pal::Teal, pal::Azure, 0.3));
        Oval(cr, fx + 70, fy + 140, 60, 18);
        Paint(cr, pal::Leaf);
        // The lighthouse at half scale, clipped to the picture's inner area.
        cairo_translate(cr, fx + 75, fy + 138);
        cairo_scale(cr, 0.5, 0.5);
        Lighthouse(s, 0, 0, Lamp::Day);
        cairo_restore(cr);
    }
    // The mayor behind his desk.
    const Portrait mayor(pack, "Costello");
    const Rgba coat = Mix(pal::PlumDeep, pal::Ink, 0.15);
    // The portrait is 420 × 1.05 = 441 tall, so with its bottom at 470 its top is near 29. The
    // desk top drawn next starts at 440 and hides what lies below.
    mayor.Place(cr, 640, 470, 1.05);
    // The desk: its top from the far edge at y 440 to the near edge, its front below.
    auto top = [&](cairo_t* k) { Poly(k, {170, 440, 1196, 440, 1320, 660, 46, 660}); };
    Soft(cv, top, 0, -6, 12, WithAlpha(pal::Ink, 0.45));
    top(cr);
    PaintV(cr, 440, 660, Mix(pal::Wood, pal::WoodDark, 0.35), Mix(pal::Wood, pal::WoodDark, 0.1));
    cairo_save(cr);
    top(cr);
    cairo_clip(cr);
    SceneRng grain(64);
    for (int i = 0; i < 26; ++i) {
        const double y = grain.Range(446, 656), x = grain.Range(40, 1200), l = grain.Range(80, 260);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + l * 0.3, y - 2, x + l * 0.6, y + 2, x + l, y);
        Pen(cr, WithAlpha(pal::WoodDark, 0.3), 1.5);
    }
    cairo_restore(cr);
    cairo_rectangle(cr, 40, 660, 1286, 120);
    PaintV(cr, 660, 780, Mix(pal::WoodDark, pal::Ink, 0.15), Mix(pal::WoodDark, pal::Ink, 0.45));
    cairo_move_to(cr, 46, 661);
    cairo_line_to(cr, 1320, 661);
    Pen(cr, Lighter(pal::Wood, 0.3), 4);
    for (double x : {200.0, 683.0, 1166.0}) {
        RoundedRect(cr, x - 140, 690, 280, 100, 8);
        Pen(cr, WithAlpha(Lighter(pal::Wood, 0.1), 0.5), 3);
        Circle(cr, x, 720, 6);
        PaintEdged(cr, pal::Gold, 1.5);
    }
    // Things on the desk: a pile of papers, the inkwell, the stamp.
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 210, 530 - i * 5);
        cairo_rotate(cr, -0.08 + i * 0.07);
        cairo_rectangle(cr, -80, -50, 160, 100);
        cairo_restore(cr);
        PaintEdged(cr, Mix(pal::Cream, pal::Stone, 0.2 - i * 0.05), 1.4, 0.3);
    }
    const double iw = 350;
    Oval(cr, iw, 600, 34, 14);
    Paint(cr, WithAlpha(pal::Ink, 0.35));
    auto well = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, iw - 30, 595);
        cairo_curve_to(k, iw - 34, 560, iw - 20, 550, iw, 550);
        cairo_curve_to(k, iw + 20, 550, iw + 34, 560, iw + 30, 595);
        cairo_close_path(k);
    };
    well(cr);
    PaintLinear(cr, iw - 30, 0, iw + 30, 0,
                {{0, Lighter(pal::Violet, 0.3)}, {0.4, pal::Violet}, {1, Darker(pal::Violet, 0.4)}});
    well(cr);
    Pen(cr, Darker(pal::Violet, 0.5), 2);
    Oval(cr, iw, 550, 14, 5);
    PaintEdged(cr, pal::Ink, 1.5, 0.2);
    // The letter, turned toward us.
    {
        cairo_save(cr);
        cairo_translate(cr, 580, 552);
        cairo_rotate(cr, -0.035);
        auto sheet = [](cairo_t* k) { cairo_rectangle(k, -190, -88, 380, 180); };
        Soft(cv, sheet, 6, 8, 12, WithAlpha(pal::Ink, 0.4));
        sheet(cr);
        PaintV(cr, -88, 92, pal::Cream, Mix(pal::Cream, pal::GoldLight, 0.35));
        sheet(cr);
        Pen(cr, Darker(pal::Cream, 0.35), 1.5);
        TextStyle st;
        st.font = "font.ttf";
        st.size = 46;
        st.fill = Mix(pal::PlumDeep, pal::Ink, 0.3);
        DrawText(cv, fonts, "Help wanted", 0, -44, Align::Centre, st);
        cairo_move_to(cr, -120, -14);
        cairo_line_to(cr, 120, -14);
        Pen(cr, WithAlpha(pal::Coral, 0.7), 2.5);
        // Lines of handwriting below.
        SceneRng ink(65);
        // Three lines of scribble, the last one shorter; on every other step the pen rises higher.
        for (int line = 0; line < 3; ++line) {
            const double ly = 14 + line * 24, x1 = line == 2 ? 96 : 160;
            cairo_move_to(cr, -160, ly);
            for (double x = -160; x < x1; x += 6)
                cairo_line_to(cr, x + 3, ly - ink.Range(2, 7) * (static_cast<int>(x) % 4 == 0 ? 1 : 0.4));
            Pen(cr, WithAlpha(Mix(pal::PlumDeep, pal::Ink, 0.3), 0.75), 1.8);
        }
        cairo_restore(cr);
    }
    // His arm along the desk from the shoulder to the hand writing the last line.
    {
        auto sleeve = [&](cairo_t* k) { Capsule(k, 770, 430, 776, 575, 38, 30); };
        Soft(cv, sleeve, 8, 10, 14, WithAlpha(pal::Ink, 0.4));
        sleeve(cr);
        Pen(cr, Darker(coat, 0.5), 4);
        sleeve(cr);
        FillLit(cr, 740, 460, 120, Lighter(coat, 0.3), coat, Darker(coat, 0.3));
        cairo_new_path(cr);
    }
    // The hand at (770, 592) with the nib at (734, 614), so the quill leans up and to the right
    // from the paper.
    QuillHand(cv, 770, 592, 30, 734, 614, Hex(0xF3D2B8), coat);
    // The lamp: brass stand and a glowing shade, lighting the desk.
    {
        // Two added glows for the lamp's light on the wall and on the desk, then the stand, the
        // shade and a bright rim under the shade.
        Bloom(cr, lampX, lampY + 60, 520, Rgba{1, 0.78, 0.42, 0.42}, true);
        Bloom(cr, lampX, 560, 320, Rgba{1, 0.8, 0.45, 0.35}, true);
        Oval(cr, lampX, 590, 60, 14);
        Paint(cr, WithAlpha(pal::Ink, 0.35));
        Oval(cr, lampX, 580, 50, 14);
        PaintEdged(cr, pal::Gold, 2);
        cairo_move_to(cr, lampX, 580);
        cairo_line_to(cr, lampX, lampY + 40);
        Pen(cr, Mix(pal::Gold, pal::WoodDark, 0.6), 10);
        cairo_move_to(cr, lampX - 1.5, 580);
        cairo_line_to(cr, lampX - 1.5, lampY + 40);
        Pen(cr, Mix(pal::Gold, pal::WoodDark, 0.25), 4);
        Poly(cr, {lampX - 80, lampY + 60, lampX - 46, lampY - 10, lampX + 46, lampY - 10, lampX + 80, lampY + 60});
        PaintVEdged(cr, lampY - 10, lampY + 60, Mix(pal::Teal, pal::Leaf, 0.4), Darker(Mix(pal::Teal, pal::Leaf, 0.4), 0.3),
                    2.5);
        Oval(cr, lampX, lampY + 60, 80, 10);
        PaintV(cr, lampY + 50, lampY + 70, pal::White, pal::GoldLight);
        Bloom(cr, lampX, lampY + 66, 90, Rgba{1, 0.9, 0.6, 0.7}, true);
    }
    // Lamplight: the room falls away into warm shadow.
    cairo_rectangle(cr, 0, 0, kW, kH);
    // A vignette from clear near the desk to 60 % night at the far edges, centred 150 left of the
    // lamp.
    PaintRadial(cr, lampX - 150, 480, 1000,
                {{0, WithAlpha(pal::Night, 0)}, {0.45, WithAlpha(pal::Night, 0.08)}, {1, WithAlpha(pal::Night, 0.6)}});
    pack.SaveJpeg(kStory + "Scene-06/Back.jpg", cv);
}

// A little ferry steaming to the right: white and blue, a red funnel with its
// smoke, a row of round windows; x is the stern at the waterline.
void Ferry(Stage& s, double x, double water, double len) {
    // u is a hundredth of the length, and every part is placed in those units from the stern at
    // the waterline. The smoke goes first, from the oldest puff (i = 5, largest and faintest) to
    // the newest just above the funnel.
    cairo_t* cr = s.cr;
    const double u = len / 100;
    // Smoke drifting back from the funnel.
    for (int i = 5; i >= 0; --i) {
        const double px = x + u * (46 - i * 9), py = water - u * (49 + i * 3.5), r = u * (3 + i * 1.3);
        Bloom(cr, px, py, r * 2.2, WithAlpha(Mix(pal::White, pal::Stone, 0.3), 0.75 - i * 0.1));
    }
    // The deck house and the wheelhouse.
    cairo_rectangle(cr, x + u * 18, water - u * 24, u * 56, u * 12);
    PaintVEdged(cr, water - u * 24, water - u * 12, pal::White, Darker(pal::Cream, 0.05), u * 0.6);
    // Round windows every 8 units along the deck house.
    for (double wx = x + u * 23; wx < x + u * 70; wx += u * 8) {
        Circle(cr, wx, water - u * 18, u * 2);
        PaintEdged(cr, Mix(pal::Azure, pal::Sky, 0.4), u * 0.4);
    }
    cairo_rectangle(cr, x + u * 60, water - u * 33, u * 16, u * 10);
    PaintVEdged(cr, water - u * 33, water - u * 23, pal::White, pal::Cream, u * 0.6);
    cairo_rectangle(cr, x + u * 62, water - u * 31, u * 12, u * 4);
    Paint(cr, Mix(pal::Azure, pal::PlumDeep, 0.3));
    cairo_rectangle(cr, x + u * 58, water - u * 35, u * 20, u * 2.5);
    PaintEdged(cr, pal::Coral, u * 0.5);
    // The funnel.
    Poly(cr, {x + u * 40, water - u * 24, x + u * 42, water - u * 44, x + u * 52, water - u * 44, x + u * 54, water - u * 24});
    PaintVEdged(cr, water - u * 44, water - u * 24, Lighter(pal::Coral, 0.2), pal::Coral, u * 0.6);
    cairo_rectangle(cr, x + u * 41.5, water - u * 38, u * 11, u * 4);
    Paint(cr, pal::Cream);
    cairo_rectangle(cr, x + u * 42, water - u * 45, u * 10, u * 3);
    Paint(cr, pal::PlumDeep);
    // A mast with a string of little flags to bow and stern.
    cairo_move_to(cr, x + u * 66, water - u * 33);
    cairo_line_to(cr, x + u * 66, water - u * 56);
    Pen(cr, pal::WoodDark, u * 0.8);
    // Two strings of flags from the masthead down to the bow and the stern; the second starts
    // three colours further on.
    Bunting(s.cv, x + u * 66, water - u * 56, x + u * 99, water - u * 16, u * 2, u * 3.2, 0);
    Bunting(s.cv, x + u * 66, water - u * 56, x + u * 3, water - u * 16, u * 2, u * 3.2, 3);
    // The hull: white above, blue below, a red stripe at the waterline.
    auto hull = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, x, water - u * 12);
        cairo_line_to(k, x + u * 100, water - u * 15);
        cairo_curve_to(k, x + u * 96, water - u * 4, x + u * 90, water + u * 3, x + u * 80, water + u * 4);
        cairo_line_to(k, x + u * 8, water + u * 4);
        cairo_curve_to(k, x + u * 3, water + u * 3, x, water - u * 4, x, water - u * 12);
        cairo_close_path(k);
    };
    hull(cr);
    PaintV(cr, water - u * 15, water + u * 4, pal::White, Darker(pal::Cream, 0.08));
    cairo_save(cr);
    hull(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, x - 2, water - u * 5, u * 104, u * 10);
    PaintV(cr, water - u * 5, water + u * 4, pal::Azure, Darker(pal::Azure, 0.25));
    cairo_rectangle(cr, x - 2, water - u * 6.5, u * 104, u * 1.6);
    Paint(cr, pal::Coral);
    cairo_restore(cr);
    hull(cr);
    Pen(cr, Darker(pal::Azure, 0.5), u * 0.7);
    cairo_move_to(cr, x + u * 4, water - u * 12.5);
    cairo_line_to(cr, x + u * 98, water - u * 15.5);
    Pen(cr, pal::PlumDeep, u * 0.5);
}

// Scene 7: the little ferry crossing the sunny bay toward the town in the morning.
void Scene07(Pack& pack) {
    // The far shore (hills, the faded town at 0.4 scale, the headland and the lighthouse) is one
    // layer, graded with a 35 % sky-tinted wash so that it recedes.
    Canvas cv(kW, kH);
    Stage s = On(cv);
    cairo_t* cr = cv.cr();
    const double horizon = 396;
    SkyGradient(cv, 0, horizon,
                {{0, Mix(pal::SkyTop, pal::Azure, 0.1)}, {0.55, pal::Sky}, {0.85, Mix(pal::SkyLow, pal::GoldLight, 0.3)},
                 {1, Mix(pal::GoldLight, pal::Cream, 0.4)}});
    Sun(cv, 250, 210, 44, Hex(0xFFF8DC), Rgba{1, 0.9, 0.6, 0.6}, 620);
    DayClouds(cv, {{{520, 120, 46}}, {{880, 80, 34}}, {{1120, 150, 54}}, {{90, 90, 30}}});
    SeaBody(cv, horizon, Mix(pal::Teal, pal::SkyLow, 0.45), Mix(pal::Azure, pal::Teal, 0.5));
    Glitter(cv, 250, horizon, 90, WithAlpha(pal::White, 0.9), 71, 220);
    // Across the bay: hills, the town, the headland and its lighthouse.
    Canvas far(kW, kH);
    Stage fs = On(far);
    cairo_t* fc = far.cr();
    Ridge back{horizon - 6, {{{900, 260, 80}}, {{1250, 200, 60}}, {{640, 200, 30}}}};
    Hills(far, back, Mix(pal::Leaf, pal::Sky, 0.55), Mix(pal::Teal, pal::Sky, 0.45), horizon + 20);
    TownLook look;
    look.era = Era::Faded;
    look.spire = false;
    look.from = 0;
    DrawTown(fs, 760, horizon - 6, 0.4, look);
    Headland(fs, 600, 760, horizon - 48, horizon, pal::Leaf, 72);
    cairo_save(fc);
    cairo_translate(fc, 680, horizon - 44);
    cairo_scale(fc, 0.4, 0.4);
    Lighthouse(fs, 0, 0, Lamp::Day);
    cairo_restore(fc);
    ApplyGrade(far, {Rgba{1, 1, 1, 1}, 0.75, WithAlpha(Mix(pal::SkyLow, pal::Sky, 0.4), 0.35)});
    Lay(cv, far);
    Ripples(cv, 0, kW, horizon + 8, kH, 72, 320, WithAlpha(pal::White, 0.55), horizon);
    // The wake spreading behind the ferry, then the ferry.
    const double fx = 470, fw = 260, wl = 560;
    for (int side : {-1, 1}) {
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, fx + 10, wl + 2);
            cairo_curve_to(cr, fx - 120, wl + side * (6 + i * 6) + 10, fx - 260, wl + side * (14 + i * 12) + 18,
                           fx - 420 + i * 40, wl + side * (20 + i * 16) + 28);
            Pen(cr, WithAlpha(pal::White, 0.55 - i * 0.15), 3 - i * 0.6);
        }
    }
    // The bow wave, just at the bow near 470 + 0.96 × 260.
    Oval(cr, fx + fw * 0.96, wl + 2, 26, 6);
    Paint(cr, WithAlpha(pal::White, 0.7));
    Ferry(s, fx, wl, fw);
    for (const auto& g : {std::array<double, 3>{560, 400, 14}, std::array<double, 3>{620, 380, 11},
                          std::array<double, 3>{400, 430, 12}, std::array<double, 3>{1000, 260, 10}})
        Gull(cr, g[0], g[1], g[2], 0.15);
    pack.SaveJpeg(kStory + "Scene-07/Back.jpg", cv);
}

// A travelling suitcase standing on its side: brown leather, straps, brass
// corners and a luggage label. x is its left side; it is w wide, on base.
void Suitcase(Canvas& cv, double x, double base, double w) {
    // h is 0.68 w. The shadow, handle, body, seam, straps with gold buckles, four gold corners,
    // stickers and the label on its string follow in that order.
    cairo_t* cr = cv.cr();
    const double h = w * 0.68, top = base - h;
    const Rgba leather = Mix(pal::Wood, pal::Coral, 0.2);
    Oval(cr, x + w / 2 + 10, base, w * 0.6, w * 0.05);
    Paint(cr, WithAlpha(pal::Ink, 0.35));
    // The handle.
    RoundedRect(cr, x + w * 0.36, top - w * 0.1, w * 0.28, w * 0.14, w * 0.06);
    Pen(cr, Darker(leather, 0.45), w * 0.035);
    RoundedRect(cr, x + w * 0.36, top - w * 0.1, w * 0.28, w * 0.14, w * 0.06);
    Pen(cr, leather, w * 0.02);
    auto body = [&](cairo_t* k) { RoundedRect(k, x, top, w, h, w * 0.06); };
    Soft(cv, body, w * 0.03, w * 0.02, w * 0.05, WithAlpha(pal::Ink, 0.35));
    body(cr);
    PaintV(cr, top, base, Lighter(leather, 0.2), Darker(leather, 0.15));
    body(cr);
    Pen(cr, Darker(leather, 0.5), w * 0.012);
    // The lid's seam, two straps and brass corners.
    cairo_move_to(cr, x + w * 0.02, top + h * 0.18);
    cairo_line_to(cr, x + w * 0.98, top + h * 0.18);
    Pen(cr, Darker(leather, 0.35), w * 0.008);
    for (double sx : {0.22, 0.72}) {
        cairo_rectangle(cr, x + w * sx, top, w * 0.07, h);
        PaintVEdged(cr, top, base, Mix(pal::WoodDark, pal::Wood, 0.3), pal::WoodDark, w * 0.005);
        cairo_rectangle(cr, x + w * (sx - 0.01), top + h * 0.28, w * 0.09, h * 0.1);
        Pen(cr, pal::Gold, w * 0.012);
    }
    for (double cx : {x, x + w})
        for (double cy : {top, base}) {
            // Each corner stud is set 0.03 w in from its corner.
            Circle(cr, cx + (cx == x ? 1 : -1) * w * 0.03, cy + (cy == top ? 1 : -1) * w * 0.03, w * 0.035);
            PaintEdged(cr, pal::Gold, w * 0.006);
        }
    // Travel stickers.
    const Rgba sticks[] = {pal::Teal, pal::Sun, pal::Berry};
    for (int i = 0; i < 3; ++i) {
        const double sx = x + w * (0.42 + i * 0.09), sy = top + h * (0.5 + (i % 2) * 0.22);
        Circle(cr, sx, sy, w * 0.055);
        PaintEdged(cr, sticks[i], w * 0.006);
        Star(cr, sx, sy, w * 0.03, w * 0.013, 5, i * 20.0);
        Paint(cr, WithAlpha(pal::White, 0.8));
    }
    // The luggage label on its string.
    cairo_move_to(cr, x + w * 0.6, top - w * 0.04);
    cairo_curve_to(cr, x + w * 0.75, top + h * 0.1, x + w * 0.85, top + h * 0.2, x + w * 0.88, top + h * 0.3);
    Pen(cr, pal::Cream, w * 0.006);
    cairo_save(cr);
    cairo_translate(cr, x + w * 0.9, top + h * 0.42);
    cairo_rotate(cr, 0.2);
    RoundedRect(cr, -w * 0.07, -w * 0.1, w * 0.14, w * 0.2, w * 0.02);
    PaintEdged(cr, pal::Cream, w * 0.006, 0.35);
    cairo_restore(cr);
}

// Wooden boards running away from us to a far edge at y0, seen from above:
// planks between x-lines converging on (vx, vy).
void Boards(Canvas& cv, double y0, double vx, double vy, const Rgba& wood, unsigned seed) {
    // Plank lines run from the bottom edge up to y0, squeezed toward vx by t = (y0 − vy) / (kH −
    // vy), which is where a line aimed at (vx, vy) crosses y0. Example in Scene08: y0 440 and vy
    // 150 give t ≈ 0.47.
    cairo_t* cr = cv.cr();
    cairo_rectangle(cr, 0, y0, kW, kH - y0);
    PaintV(cr, y0, kH, Mix(wood, pal::Stone, 0.2), Darker(wood, 0.1));
    SceneRng rng(seed);
    for (double x = -3000; x < 4400; x += 90) {
        const double t = (y0 - vy) / (kH - vy);
        cairo_move_to(cr, vx + (x - vx) * t, y0);
        cairo_line_to(cr, x, kH);
        Pen(cr, WithAlpha(Darker(wood, 0.5), 0.55), 2);
    }
    // Plank ends and nails, more spread out nearer.
    for (int i = 0; i < 70; ++i) {
        const double y = y0 + (kH - y0) * std::pow(rng.Next(), 0.8), x = rng.Range(0, kW);
        const double k = (y - vy) / (kH - vy);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 80 * k, y);
        Pen(cr, WithAlpha(Darker(wood, 0.45), 0.45), 1.5);
        Circle(cr, x + 6 * k, y + 5 * k, 1.5 * k + 0.5);
        Paint(cr, WithAlpha(pal::Ink, 0.4));
    }
}

// Scene 8: the quay on arrival: Bill, the harbour master, waving; a suitcase
// on the boards; the sleepy town behind.
void Scene08(Pack& pack) {
    // The town is a graded layer behind; the boards, bollard and rope, suitcase, Bill and the
    // gulls go straight onto the picture.
    Canvas cv(kW, kH);
    Stage s = On(cv);
    cairo_t* cr = cv.cr();
    const double horizon = 380;
    SummerSky(cv, horizon, 1180, 90);
    DayClouds(cv, {{{260, 110, 50}}, {{640, 70, 36}}, {{930, 150, 44}}});
    SeaBody(cv, horizon, Mix(pal::Teal, pal::SkyLow, 0.35), Mix(pal::Azure, pal::Teal, 0.45));
    Canvas town(kW, kH);
    Stage ts = On(town);
    TownLook look;
    look.era = Era::Faded;
    look.spire = false;
    look.from = 200;
    DrawTown(ts, -40, 440, 1.1, look);
    ApplyGrade(town, {Rgba{0.98, 0.98, 1.0, 1}, 0.7, WithAlpha(pal::SkyLow, 0.15)});
    Lay(cv, town);
    // The quay's edge and the water on the left, a bollard with the ferry's rope.
    Boards(cv, 440, 683, 150, Mix(pal::Wood, pal::Cream, 0.25), 81);
    cairo_rectangle(cr, 0, 440, kW, 6);
    Paint(cr, WithAlpha(pal::Ink, 0.25));
    Bollard(s, 1180, 560, 56, true);
    cairo_move_to(cr, 1160, 520);
    cairo_curve_to(cr, 1220, 560, 1300, 580, kW + 10, 560);
    Pen(cr, Mix(pal::Wood, pal::Cream, 0.5), 6);
    Suitcase(cv, 800, 636, 230);
    // Bill, waving from the quay.
    const Portrait bill(pack, "Bill");
    // bb lies 6 below the picture, so Bill's bust runs off the bottom; at scale 1.22 the portrait
    // is about 512 tall.
    const double bx = 420, bb = kH + 6, bs = 1.22;
    // The arm is drawn before the portrait so that his shoulder covers where it starts.
    WavingArm(cv, bx, bb, bs, 1, ArmLook{Mix(pal::Night, pal::Azure, 0.3), Hex(0xF4CDB0), 286, 128});
    bill.Place(cr, bx, bb, bs);
    Gull(cr, 700, 260, 14, 0.1);
    Gull(cr, 740, 240, 10, 0.2);
    pack.SaveJpeg(kStory + "Scene-08/Back.jpg", cv);
}

// ---- the map on the table ----

// A little house as drawn on an old map: a coloured block with a roof.
void MapHouse(cairo_t* cr, double x, double y, double s, const Rgba& roof) {
    // A cream block s wide and 0.6 s tall with a coloured roof rising to 1.05 s, all outlined in
    // ink.
    const Rgba ink = Mix(pal::WoodDark, pal::Ink, 0.3);
    cairo_rectangle(cr, x - s * 0.5, y - s * 0.6, s, s * 0.6);
    PaintEdged(cr, pal::Cream, s * 0.08);
    cairo_rectangle(cr, x - s * 0.5, y - s * 0.6, s, s * 0.6);
    Pen(cr, ink, s * 0.08);
    Poly(cr, {x - s * 0.62, y - s * 0.58, x, y - s * 1.05, x + s * 0.62, y - s * 0.58});
    SetColour(cr, roof);
    cairo_fill_preserve(cr);
    Pen(cr, ink, s * 0.08);
}

void MapTree(cairo_t* cr, double x, double y, double s) {
    const Rgba ink = Mix(pal::WoodDark, pal::Ink, 0.3);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - s * 0.5);
    Pen(cr, ink, s * 0.1);
    Circle(cr, x, y - s * 0.75, s * 0.4);
    SetColour(cr, Mix(pal::Leaf, pal::Cream, 0.25));
    cairo_fill_preserve(cr);
    Pen(cr, ink, s * 0.08);
}

// The town's map on parchment between (x0, y0) and (x1, y1): sea and coast,
// the river, roads, little pictures of the places and the title.
void MapSheet(Canvas& cv, Fonts& fonts, double x0, double y0, double x1, double y1) {
    // Positions are canvas coordinates tuned to the sheet that Scene09 passes (240, 110 to 1126,
    // 600). Coast, sea, river, roads, trees, houses, landmarks, boats, compass, pencil rings and
    // the title are clipped to the sheet, and its border is drawn last.
    cairo_t* cr = cv.cr();
    Stage s = On(cv);
    const Rgba ink = Mix(pal::WoodDark, pal::Ink, 0.3);
    const Rgba paper = Mix(pal::Cream, pal::GoldLight, 0.35);
    auto sheet = [&](cairo_t* k) { cairo_rectangle(k, x0, y0, x1 - x0, y1 - y0); };
    Soft(cv, sheet, 10, 14, 18, WithAlpha(pal::Ink, 0.45));
    sheet(cr);
    PaintRadial(cr, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) * 0.6,
                {{0, Lighter(paper, 0.3)}, {0.7, paper}, {1, Mix(paper, pal::Wood, 0.3)}});
    cairo_save(cr);
    sheet(cr);
    cairo_clip(cr);
    // The sea along the bottom, below a winding coast.
    auto coast = [&](cairo_t* k, double grow) {
        cairo_move_to(k, x0 - 10, y1 + 10);
        cairo_line_to(k, x0 - 10, 330 - grow);
        cairo_curve_to(k, 300, 335 - grow, 330, 350 - grow, 315, 395 - grow);
        cairo_curve_to(k, 300, 440 - grow, 360, 470 - grow, 420, 440 - grow);
        cairo_curve_to(k, 470, 470 - grow, 560, 480 - grow, 640, 468 - grow);
        cairo_curve_to(k, 720, 458 - grow, 800, 470 - grow, 860, 462 - grow);
        cairo_curve_to(k, 930, 455 - grow, 1000, 470 - grow, 1060, 450 - grow);
        cairo_curve_to(k, 1100, 440 - grow, 1130, 445 - grow, x1 + 10, 440 - grow);
        cairo_line_to(k, x1 + 10, y1 + 10);
        cairo_close_path(k);
    };
    coast(cr, 6);
    Paint(cr, WithAlpha(Mix(pal::Teal, pal::Sky, 0.4), 0.35));
    coast(cr, 0);
    Paint(cr, Mix(Mix(pal::Sky, pal::Teal, 0.3), paper, 0.35));
    coast(cr, 0);
    Pen(cr, ink, 2.2);
    SceneRng rng(91);
    // Wave marks only below y 490, under the coast.
    for (int i = 0; i < 40; ++i) {
        const double wx = rng.Range(x0 + 10, x1 - 40), wy = rng.Range(490, y1 - 10);
        cairo_move_to(cr, wx, wy);
        cairo_curve_to(cr, wx + 5, wy - 4, wx + 9, wy - 4, wx + 14, wy);
        cairo_curve_to(cr, wx + 19, wy - 4, wx + 23, wy - 4, wx + 28, wy);
        Pen(cr, WithAlpha(Mix(pal::Azure, ink, 0.3), 0.6), 1.4);
    }
    // The river from the hills down to the sea.
    cairo_move_to(cr, 960, y0 - 10);
    cairo_curve_to(cr, 900, 220, 1010, 280, 940, 350);
    cairo_curve_to(cr, 890, 400, 900, 430, 880, 470);
    Pen(cr, ink, 16);
    cairo_move_to(cr, 960, y0 - 10);
    cairo_curve_to(cr, 900, 220, 1010, 280, 940, 350);
    cairo_curve_to(cr, 890, 400, 900, 430, 880, 470);
    Pen(cr, Mix(Mix(pal::Sky, pal::Teal, 0.3), paper, 0.3), 12);
    // Roads between the places.
    cairo_move_to(cr, 340, 400);
    cairo_curve_to(cr, 420, 380, 480, 420, 560, 410);
    cairo_curve_to(cr, 640, 400, 700, 330, 640, 290);
    cairo_move_to(cr, 560, 410);
    cairo_curve_to(cr, 700, 420, 820, 400, 1000, 410);
    cairo_curve_to(cr, 1060, 400, 1080, 380, 1110, 360);
    cairo_move_to(cr, 640, 290);
    cairo_curve_to(cr, 720, 230, 860, 250, 1000, 230);
    double dash[] = {7, 6};
    // Dashed roads; the dash is cleared right after so that later strokes are solid.
    cairo_set_dash(cr, dash, 2, 0);
    Pen(cr, WithAlpha(pal::WoodDark, 0.7), 2);
    cairo_set_dash(cr, nullptr, 0, 0);
    // Woods and fields.
    for (const auto& t : {std::array<double, 2>{330, 230}, std::array<double, 2>{360, 260}, std::array<double, 2>{300, 270},
                          std::array<double, 2>{1060, 200}, std::array<double, 2>{1090, 240},
                          std::array<double, 2>{1030, 250}, std::array<double, 2>{480, 230},
                          std::array<double, 2>{510, 260}, std::array<double, 2>{790, 230},
                          std::array<double, 2>{1060, 320}, std::array<double, 2>{440, 300}})
        MapTree(cr, t[0], t[1], 22);
    // The town: houses round the harbour and up to the church.
    const Rgba roofs[] = {pal::Coral, pal::Azure, pal::Tangerine, pal::Violet, pal::Teal};
    int k = 0;
    // Four rows of houses from y 360 to 450, each row's range narrowing as it descends; the slots
    // between 580 and 700 on the upper rows are left for the church.
    for (double hy = 360; hy <= 450; hy += 30)
        for (double hx = 470 + (hy - 360) * 0.3; hx < 860 - (hy - 360) * 0.2; hx += 36, ++k) {
            if (hx > 580 && hx < 700 && hy < 400)
                continue;
            MapHouse(cr, hx + (k % 3) * 3, hy, 22, roofs[k % 5]);
        }
    cairo_save(cr);
    cairo_translate(cr, 620, 318);
    cairo_scale(cr, 0.55, 0.55);
    // The landmarks reuse the scene drawing code at small scale: the church at 0.55, the clock
    // tower at 0.42 and the lighthouse at 0.5.
    Church(s, -50, 0, true, Era::Morning);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 790, 372);
    cairo_scale(cr, 0.42, 0.42);
    ClockTower(s, -22, 0, Era::Morning);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 340, 405);
    cairo_scale(cr, 0.5, 0.5);
    Lighthouse(s, 0, 0, Lamp::Day);
    cairo_restore(cr);
    // The mill by the river.
    MapHouse(cr, 990, 300, 28, pal::Tangerine);
    Circle(cr, 965, 296, 10);
    Pen(cr, pal::WoodDark, 3);
    // Boats in the bay.
    for (const auto& b : {std::array<double, 2>{520, 510}, std::array<double, 2>{610, 530},
                          std::array<double, 2>{720, 505}}) {
        Poly(cr, {b[0] - 14, b[1], b[0] + 14, b[1], b[0] + 9, b[1] + 7, b[0] - 9, b[1] + 7});
        SetColour(cr, pal::Coral);
        cairo_fill_preserve(cr);
        Pen(cr, ink, 1.5);
        Poly(cr, {b[0], b[1] - 2, b[0], b[1] - 24, b[0] + 12, b[1] - 4});
        SetColour(cr, pal::Cream);
        cairo_fill_preserve(cr);
        Pen(cr, ink, 1.5);
    }
    // The compass rose out at sea.
    {
        const double cx = 1020, cy = 530;
        Circle(cr, cx, cy, 34);
        Pen(cr, WithAlpha(ink, 0.7), 1.5);
        Star(cr, cx, cy, 46, 8, 4, 0);
        SetColour(cr, WithAlpha(pal::Gold, 0.9));
        cairo_fill_preserve(cr);
        Pen(cr, ink, 1.6);
        Star(cr, cx, cy, 24, 6, 4, 45);
        SetColour(cr, WithAlpha(pal::Cream, 0.9));
        cairo_fill_preserve(cr);
        Pen(cr, ink, 1.2);
        TextStyle nst;
        nst.font = "font.ttf";
        nst.size = 16;
        nst.fill = ink;
        DrawText(cv, fonts, "N", cx, cy - 58, Align::Centre, nst);
    }
    // Pencil marks of the plans: rings round what needs mending.
    for (const auto& m : {std::array<double, 4>{640, 300, 46, 38}, std::array<double, 4>{560, 470, 80, 26},
                          std::array<double, 4>{340, 380, 40, 52}}) {
        cairo_new_sub_path(cr);
        for (double a = 0; a < 2 * kPi + 0.4; a += 0.1)
            cairo_line_to(cr, m[0] + m[2] * std::cos(a) * (1 + 0.04 * std::sin(a * 3)),
                          m[1] + m[3] * std::sin(a) * (1 + 0.05 * std::cos(a * 2)));
        Pen(cr, WithAlpha(pal::Coral, 0.85), 3);
    }
    // A tick mark by the mill.
    cairo_move_to(cr, 960, 300);
    cairo_line_to(cr, 968, 310);
    cairo_line_to(cr, 985, 286);
    Pen(cr, WithAlpha(pal::Coral, 0.85), 3);
    // The title on its ribbon.
    {
        const double tx = (x0 + x1) / 2, ty = y0 + 62;
        auto ribbon = [&](cairo_t* kk) {
            cairo_new_sub_path(kk);
            cairo_move_to(kk, tx - 190, ty - 30);
            cairo_curve_to(kk, tx - 60, ty - 44, tx + 60, ty - 44, tx + 190, ty - 30);
            cairo_line_to(kk, tx + 190, ty + 22);
            cairo_curve_to(kk, tx + 60, ty + 8, tx - 60, ty + 8, tx - 190, ty + 22);
            cairo_close_path(kk);
        };
        // The ribbon's two tails go first, so that the ribbon covers their inner ends.
        for (int side : {-1, 1}) {
            Poly(cr, {tx + side * 170, ty - 18, tx + side * 240, ty - 14, tx + side * 220, ty + 6, tx + side * 240,
                      ty + 28, tx + side * 170, ty + 30});
            SetColour(cr, Darker(pal::Coral, 0.2));
            cairo_fill_preserve(cr);
            Pen(cr, ink, 2);
        }
        ribbon(cr);
        SetColour(cr, pal::Coral);
        cairo_fill_preserve(cr);
        Pen(cr, ink, 2.2);
        TextStyle st;
        st.font = "font.ttf";
        st.size = 40;
        st.fill = pal::Cream;
        st.outline = Darker(pal::Coral, 0.5);
        st.outlineWidth = 1.5;
        DrawText(cv, fonts, "Velmora", tx, ty - 12, Align::Centre, st);
    }
    cairo_restore(cr);
    sheet(cr);
    Pen(cr, Mix(paper, pal::Wood, 0.5), 2);
}

// A paper roll at the end of the map: a cylinder standing from y0 to y1 at x.
void MapRoll(Canvas& cv, double x, double y0, double y1, double r) {
    // An upright cylinder: a rounded body shaded across its width and a ring at its top showing
    // the rolled end.
    cairo_t* cr = cv.cr();
    const Rgba paper = Mix(pal::Cream, pal::GoldLight, 0.35);
    auto roll = [&](cairo_t* k) { RoundedRect(k, x - r, y0 - r * 0.3, 2 * r, y1 - y0 + r * 0.6, r * 0.9); };
    Soft(cv, roll, 10, 12, 14, WithAlpha(pal::Ink, 0.45));
    roll(cr);
    PaintLinear(cr, x - r, 0, x + r, 0,
                {{0, Mix(paper, pal::Wood, 0.35)}, {0.3, Lighter(paper, 0.4)}, {0.7, paper}, {1, Mix(paper, pal::Wood, 0.45)}});
    roll(cr);
    Pen(cr, Mix(paper, pal::Wood, 0.6), 2);
    Oval(cr, x, y0 - r * 0.05, r * 0.85, r * 0.3);
    PaintEdged(cr, Mix(paper, pal::Wood, 0.25), 1.5, 0.4);
    Oval(cr, x, y0 - r * 0.05, r * 0.35, r * 0.12);
    Pen(cr, Mix(paper, pal::Wood, 0.6), 1.2);
}

// Scene 9: the big map of Velmora unrolled on the table, with tea, coins and a
// pencil: the rebuilding begins.
void Scene09(Pack& pack) {
    // The table, the map between its rolls, the coins, the pencil and the teacup are all drawn
    // straight onto one canvas.
    Fonts& fonts = pack.GetFonts();
    Canvas cv(kW, kH);
    cairo_t* cr = cv.cr();
    // The table: wide planks, lit from the top-left.
    cairo_rectangle(cr, 0, 0, kW, kH);
    PaintV(cr, 0, kH, Mix(pal::Wood, pal::Tangerine, 0.15), Mix(pal::Wood, pal::WoodDark, 0.45));
    SceneRng rng(92);
    // Planks 128 tall, each with seven grain strokes.
    for (double y = 0; y < kH; y += 128) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kW, y);
        Pen(cr, WithAlpha(pal::WoodDark, 0.7), 3);
        for (int i = 0; i < 7; ++i) {
            const double gy = y + rng.Range(10, 118), gx = rng.Range(-100, kW), l = rng.Range(200, 500);
            cairo_move_to(cr, gx, gy);
            cairo_curve_to(cr, gx + l * 0.3, gy - 3, gx + l * 0.6, gy + 3, gx + l, gy);
            Pen(cr, WithAlpha(pal::WoodDark, 0.25), 1.6);
        }
    }
    cairo_rectangle(cr, 0, 0, kW, kH);
    // A warm light toward the top left, fading out and darkening toward the far edges.
    PaintRadial(cr, 380, 160, 1200, {{0, Rgba{1, 0.92, 0.75, 0.25}}, {0.6, Rgba{1, 0.9, 0.7, 0}}, {1, WithAlpha(pal::Night, 0.35)}});
    // The map between its two rolls.
    MapSheet(cv, fonts, 240, 110, 1126, 600);
    MapRoll(cv, 226, 104, 606, 26);
    MapRoll(cv, 1140, 104, 606, 26);
    // Coins: a little stack and a few spread out.
    for (const auto& c : {std::array<double, 2>{250, 570}, std::array<double, 2>{372, 586}}) {
        Soft(cv, [&](cairo_t* k) { Circle(k, c[0], c[1], 30); }, 4, 6, 6, WithAlpha(pal::Ink, 0.4));
        DrawGoldCoin(cr, c[0], c[1], 30);
    }
    Soft(cv, [](cairo_t* k) { Circle(k, 310, 566, 34); }, 5, 7, 8, WithAlpha(pal::Ink, 0.45));
    // The stack's coins are drawn bottom first, each 9 higher, so each lies over the one below it.
    for (int i = 0; i < 5; ++i)
        DrawGoldCoin(cr, 310, 566 - i * 9, 34);
    // The pencil across the corner of the map.
    {
        cairo_save(cr);
        cairo_translate(cr, 960, 640);
        cairo_rotate(cr, -0.5);
        auto body = [](cairo_t* k) { cairo_rectangle(k, -150, -11, 280, 22); };
        Soft(cv, body, 8, 10, 10, WithAlpha(pal::Ink, 0.45));
        body(cr);
        PaintV(cr, -11, 11, Lighter(pal::Sun, 0.3), Darker(pal::Sun, 0.15));
        cairo_move_to(cr, -150, -3.5);
        cairo_line_to(cr, 130, -3.5);
        cairo_move_to(cr, -150, 3.5);
        cairo_line_to(cr, 130, 3.5);
        Pen(cr, WithAlpha(Darker(pal::Sun, 0.4), 0.5), 1.2);
        body(cr);
        Pen(cr, Darker(pal::Sun, 0.5), 1.6);
        Poly(cr, {130, -11, 178, 0, 130, 11});
        PaintEdged(cr, Mix(pal::Cream, pal::Wood, 0.3), 1.4);
        Poly(cr, {164, -4, 178, 0, 164, 4});
        Paint(cr, pal::Ink);
        cairo_rectangle(cr, -176, -11, 26, 22);
        PaintEdged(cr, Mix(pal::Berry, pal::Coral, 0.4), 1.4);
        cairo_rectangle(cr, -156, -12, 12, 24);
        PaintEdged(cr, pal::Stone, 1.2);
        cairo_restore(cr);
    }
    // The cup of tea on its saucer, holding the map flat, steam rising.
    {
        // The saucer, the cup and the tea, with three rising strokes of steam.
        const double cx = 1100, cy = 196;
        Soft(cv, [&](cairo_t* k) { Circle(k, cx, cy, 100); }, 10, 14, 16, WithAlpha(pal::Ink, 0.45));
        Circle(cr, cx, cy, 100);
        PaintRadial(cr, cx - 30, cy - 30, 140, {{0, pal::White}, {0.7, Hex(0xEDE8F4)}, {1, Hex(0xC9C3D6)}});
        Circle(cr, cx, cy, 100);
        Pen(cr, pal::Azure, 4);
        Circle(cr, cx, cy, 86);
        Pen(cr, WithAlpha(pal::Azure, 0.5), 2);
        Capsule(cr, cx + 62, cy + 20, cx + 92, cy + 38, 13, 11);
        PaintEdged(cr, pal::White, 2, 0.25);
        Soft(cv, [&](cairo_t* k) { Circle(k, cx, cy, 66); }, 5, 7, 8, WithAlpha(pal::Ink, 0.35));
        Circle(cr, cx, cy, 66);
        PaintRadial(cr, cx - 20, cy - 20, 90, {{0, pal::White}, {0.8, Hex(0xF3EFF8)}, {1, Hex(0xD5D0E0)}});
        Circle(cr, cx, cy, 66);
        Pen(cr, pal::Azure, 3);
        Circle(cr, cx, cy, 54);
        PaintRadial(cr, cx - 16, cy - 16, 70,
                    {{0, Mix(pal::Tangerine, pal::Wood, 0.4)}, {0.7, Mix(pal::Wood, pal::WoodDark, 0.3)}, {1, pal::WoodDark}});
        Oval(cr, cx - 18, cy - 20, 18, 8, -0.6);
        Paint(cr, WithAlpha(pal::White, 0.45));
        for (int i = 0; i < 3; ++i) {
            const double sx = cx - 26 + i * 24;
            cairo_move_to(cr, sx, cy - 40);
            cairo_curve_to(cr, sx - 16, cy - 70, sx + 16, cy - 90, sx, cy - 130);
            Pen(cr, WithAlpha(pal::White, 0.35), 7);
        }
    }
    pack.SaveJpeg(kStory + "Scene-09/Back.jpg", cv);
}

// Reflections of lights on water below the quay at y: each light drawn as
// short wavering dashes straight below it.
void Reflections(Canvas& cv, const std::vector<LitPane>& lights, double quayY, double waterTop, unsigned seed) {
    // For each light, dashes run down from just below waterTop to 0.9 of the light's height above
    // quayY plus 20, cut at the bottom edge, fading and jittering sideways. Example: a window
    // centred at 380 with quayY 470 and waterTop 532 gives dashes from 536 to 633.
    cairo_t* cr = cv.cr();
    SceneRng rng(seed);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (const LitPane& p : lights) {
        const double cx = p.x + p.w / 2, depth = quayY - (p.y + p.h / 2);
        const double y0 = waterTop + 4, y1 = std::min<double>(kH, waterTop + depth * 0.9 + 20);
        for (double y = y0; y < y1; y += rng.Range(5, 9)) {
            const double fade = 1 - (y - y0) / (y1 - y0 + 1);
            // Dash length follows the light's width, at least 4 for point-like bulbs.
            const double l = std::max(4.0, p.w) * rng.Range(0.6, 1.6);
            const double jx = cx + rng.Range(-3, 3);
            cairo_move_to(cr, jx - l / 2, y);
            cairo_line_to(cr, jx + l / 2, y);
            Pen(cr, Rgba{1, 0.72, 0.35, 0.28 * fade}, 2);
        }
    }
    cairo_restore(cr);
}

// A dusk sky: night at the top through plum and rose to a warm band at the horizon.
void DuskSky(Canvas& cv, double horizon) {
    SkyGradient(cv, 0, horizon,
                {{0, Mix(pal::Night, pal::PlumDeep, 0.3)}, {0.45, pal::PlumDeep}, {0.75, Mix(pal::Plum, pal::Berry, 0.45)},
                 {0.92, Mix(pal::Coral, pal::Tangerine, 0.5)}, {1, Mix(pal::GoldLight, pal::Tangerine, 0.4)}});
}

// Scene 10: the town rebuilt at dusk: lights in every window, lanterns along
// the quay, the church spire back and the clock tower lit.
void Scene10(Pack& pack) {
    // The town, quay, boats and lamp posts are one layer graded to dusk. The windows recorded
    // while drawing are then relit, and the lamps, strings of bulbs and reflections are added over
    // the grade.
    Canvas cv(kW, kH);
    cairo_t* cr = cv.cr();
    const double horizon = 420, quay = 470;
    DuskSky(cv, horizon);
    Stars(cv, 101, 160, 220, 0.9);
    Moon(cv, 1180, 90, 22);
    SeaBody(cv, horizon, Mix(pal::Plum, pal::Coral, 0.3), Mix(pal::Night, pal::PlumDeep, 0.4));
    Canvas town(kW, kH);
    Stage ts = On(town);
    std::vector<LitPane> lit;
    ts.lit = &lit;
    ts.water = Mix(pal::Plum, pal::Night, 0.4);
    TownLook look;
    look.era = Era::Night;
    look.from = -200;
    look.to = 1220;
    // Map x 0 lands at pixel 183, so drawing from −200 to 1220 reaches about −17 to 1403, a little
    // past both edges.
    DrawTown(ts, 183, quay, 1.0, look);
    Quay(ts, -10, kW + 10, quay, quay + 22, quay + 62, false, 5);
    FishingBoat(ts, 250, quay + 92, 130, pal::Azure, pal::Cream, false, true);
    FishingBoat(ts, 980, quay + 96, 120, pal::Coral, Hex(0xFFE2B8), false, true);
    Sailboat(ts, 620, quay + 130, 90, pal::Cream, pal::White);
    std::vector<double> lamps;
    // Posts every 155 from x 70, nine in all; their positions feed the glows and the strings of
    // bulbs.
    for (double x = 70; x < kW; x += 155) {
        LampPost(ts, x, quay + 18, 70, true);
        lamps.push_back(x);
    }
    ApplyGrade(town, {Rgba{0.52, 0.5, 0.74, 1}, 0.8, WithAlpha(pal::PlumDeep, 0.1)});
    Lay(cv, town);
    // Lights: the windows, the lanterns and the strings of bulbs between them.
    LightPanes(cv, lit, 1.0);
    std::vector<LitPane> lamplight;
    for (double x : lamps) {
        Bloom(cr, x, quay + 18 - 66, 70, Rgba{1, 0.8, 0.45, 0.6}, true);
        Bloom(cr, x, quay + 12, 60, Rgba{1, 0.75, 0.4, 0.2}, true);
        // Each lamp head is also recorded as an 8 × 8 light for the reflections.
        lamplight.push_back({x - 4, quay - 52, 8, 8, false});
    }
    for (std::size_t i = 0; i + 1 < lamps.size(); ++i)
        StringLights(cv, lamps[i], quay - 48, lamps[i + 1], quay - 48, 18, 16, true, &lamplight);
    Reflections(cv, lit, quay, quay + 62, 102);
    // Measured from 40 above the quay, the lamps' and bulbs' reflections stay short: a bulb at
    // quay − 45 has a depth of 5.
    Reflections(cv, lamplight, quay - 40, quay + 62, 103);
    Ripples(cv, 0, kW, quay + 70, kH, 104, 160, WithAlpha(Hex(0xFFD9A0), 0.3), horizon);
    pack.SaveJpeg(kStory + "Scene-10/Back.jpg", cv);
}

// A sailing boat at night coming home, its sails pale in the moonlight and a
// lantern at its masthead; drawn facing left.
void HomeBoat(Stage& s, double x, double water, double len, const Rgba& hull, const Rgba& sail) {
    // Mirrors Sailboat with an x scale of −1 so that the bow faces left. The boat is centred on x,
    // and its mast ends up at x + 0.05 len.
    cairo_t* cr = s.cr;
    cairo_save(cr);
    cairo_translate(cr, x, water);
    cairo_scale(cr, -1, 1);
    Sailboat(s, -len / 2, 0, len, hull, sail);
    cairo_restore(cr);
}

// Scene 11: the lighthouse shining again at night, its beam across the sea,
// sailing boats coming home.
void Scene11(Pack& pack) {
    // Sky, stars, moon, sea and beams go onto the picture, then the glittering band under the
    // beam, then the land layer graded to night, and last the lamp's glow and the boats' lanterns.
    Canvas cv(kW, kH);
    cairo_t* cr = cv.cr();
    const double horizon = 440;
    SkyGradient(cv, 0, horizon,
                {{0, Mix(pal::Night, pal::PlumDeep, 0.2)}, {0.6, Mix(pal::PlumDeep, pal::Azure, 0.25)},
                 {1, Mix(pal::Plum, pal::Azure, 0.45)}});
    Stars(cv, 111, 260, 380, 1);
    Moon(cv, 1110, 110, 34);
    SeaBody(cv, horizon, Mix(pal::PlumDeep, pal::Azure, 0.45), Mix(pal::Night, pal::Teal, 0.3));
    Glitter(cv, 1110, horizon, 60, WithAlpha(Hex(0xE8EEFF), 0.55), 112, 140);
    // The rock runs from 40 to 520 with its crown at 340; the lighthouse at 270, scale 1.4, puts
    // the lamp at about (270, 102).
    const HeadlandView view{40, 520, 340, 480, 270, 1.4};
    double lx, ly;
    view.LampPos(lx, ly);
    // The beam lies over the sky and the sea; the land covers its root.
    const double beamAngle = 0.2, beamLen = 1300, beamHalf = 0.07;
    Beam(cv, lx, ly, beamAngle, beamLen, beamHalf, Rgba{1, 0.93, 0.68, 0.55});
    // A shorter, fainter beam pointing back over the land.
    Beam(cv, lx, ly, kPi + 0.2, 420, 0.06, Rgba{1, 0.93, 0.68, 0.3});
    Canvas land(kW, kH);
    Stage ls = On(land);
    ls.water = Mix(pal::Night, pal::Teal, 0.35);
    DrawHeadlandView(ls, view, Lamp::Bright, pal::Leaf);
    HomeBoat(ls, 880, 520, 100, pal::Cream, pal::White);
    HomeBoat(ls, 1130, 580, 130, pal::Azure, Lighter(pal::Berry, 0.4));
    HomeBoat(ls, 690, 486, 66, pal::Coral, pal::White);
    ApplyGrade(land, {Rgba{0.5, 0.54, 0.8, 1}, 0.7, WithAlpha(pal::Night, 0.08)});
    // Where the beam touches the water it glitters.
    SceneRng rng(113);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    // The beam's light lies on the water beneath it as a widening band.
    Poly(cr, {480, horizon + 2, kW + 10, horizon + 2, kW + 10, horizon + 150});
    PaintLinear(cr, 480, 0, kW, 0, {{0, Rgba{1, 0.9, 0.6, 0}}, {0.5, Rgba{1, 0.9, 0.6, 0.12}}, {1, Rgba{1, 0.9, 0.6, 0.2}}});
    // 360 flecks, shallower and thinner near x 520 and deeper and brighter toward the right as t
    // grows.
    for (int i = 0; i < 360; ++i) {
        const double t = rng.Next();
        const double x = 520 + t * (kW - 500);
        const double y = horizon + 4 + rng.Next() * t * 140;
        const double l = rng.Range(6, 20) * (0.4 + t);
        RoundedRect(cr, x - l / 2, y, l, 1.5 + t, 1);
        Paint(cr, Rgba{1, 0.9, 0.6, 0.18 + 0.2 * t});
    }
    cairo_restore(cr);
    Lay(cv, land);
    // The lamp itself and the boats' lanterns.
    Bloom(cr, lx, ly, 160, Rgba{1, 0.9, 0.6, 0.8}, true);
    Bloom(cr, lx, ly, 50, Rgba{1, 1, 0.9, 0.9}, true);
    for (const auto& b : {std::array<double, 3>{880, 520, 100}, std::array<double, 3>{1130, 580, 130},
                          std::array<double, 3>{690, 486, 66}}) {
        // The lantern at each boat's masthead: HomeBoat's mirrored mast stands at x + 0.05 len,
        // with its top 1.25 len above the water. Example: the boat at 880, 100 long, gives (885,
        // 395).
        const double mx = b[0] + b[2] / 2 - b[2] * 0.45, my = b[1] - b[2] * 1.25;
        Bloom(cr, mx, my + 4, 26, Rgba{1, 0.8, 0.45, 0.8}, true);
        Circle(cr, mx, my + 4, 3);
        Paint(cr, Hex(0xFFF1C4));
    }
    Ripples(cv, 0, kW, horizon + 10, kH, 114, 200, WithAlpha(Hex(0xC9D2F0), 0.3), horizon);
    pack.SaveJpeg(kStory + "Scene-11/Back.jpg", cv);
}

// A firework burst: rays of sparks out from (x, y), their glow and a few
// falling trails.
void Firework(Canvas& cv, double x, double y, double r, const Rgba& c, unsigned seed) {
    // 26 evenly spaced rays with a little jitter, each running from 30 % of its length to a bright
    // spark, with the ends drooping by 8 % of the length. Every third ray trails three falling
    // dots. Everything is added, so overlapping bursts brighten each other.
    cairo_t* cr = cv.cr();
    SceneRng rng(seed);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    Bloom(cr, x, y, r * 1.4, WithAlpha(c, 0.35));
    const int rays = 26;
    for (int i = 0; i < rays; ++i) {
        const double a = i * 2 * kPi / rays + rng.Range(-0.05, 0.05), l = r * rng.Range(0.75, 1.0);
        const double ex = x + std::cos(a) * l, ey = y + std::sin(a) * l + l * 0.08;
        cairo_move_to(cr, x + std::cos(a) * l * 0.3, y + std::sin(a) * l * 0.3);
        cairo_line_to(cr, ex, ey);
        Pen(cr, WithAlpha(c, 0.55), 2.2);
        Circle(cr, ex, ey, 3.2);
        Paint(cr, WithAlpha(Lighter(c, 0.6), 0.95));
        if (i % 3 == 0) {
            for (int j = 1; j < 4; ++j) {
                Circle(cr, ex + std::cos(a) * 4 * j, ey + 7 * j, 1.8);
                Paint(cr, WithAlpha(c, 0.6 - j * 0.15));
            }
        }
    }
    Bloom(cr, x, y, r * 0.25, WithAlpha(Lighter(c, 0.7), 0.8));
    cairo_restore(cr);
}

// The big wheel, centred on (cx, cy) with rim radius r, at night: bulbs along
// the rim and the spokes, gondolas in the pack's colours.
void BigWheel(Canvas& cv, double cx, double cy, double r, double base, std::vector<LitPane>* bulbs) {
    // u is r / 100. Legs from the ground at cx ± 61.6 u meet at the hub, then come 16 spokes, the
    // rim, an inner ring and the hub. Bulb positions are pushed in canvas coordinates for Bulbs to
    // light after the grade: 48 on the rim and 24 on every other spoke.
    cairo_t* cr = cv.cr();
    const double u = r / 100;
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx + side * 44 * u * 1.4, base);
        cairo_line_to(cr, cx, cy);
        Pen(cr, Darker(pal::Plum, 0.2), 7 * u);
        cairo_move_to(cr, cx + side * 44 * u * 1.4, base);
        cairo_line_to(cr, cx, cy);
        Pen(cr, pal::Plum, 4 * u);
    }
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    Pen(cr, WithAlpha(pal::Cream, 0.8), 1.4 * u);
    Circle(cr, cx, cy, r);
    Pen(cr, Darker(pal::Plum, 0.2), 6 * u);
    Circle(cr, cx, cy, r);
    Pen(cr, pal::Gold, 3 * u);
    Circle(cr, cx, cy, r * 0.55);
    Pen(cr, WithAlpha(pal::GoldLight, 0.9), 1.6 * u);
    Circle(cr, cx, cy, 9 * u);
    PaintEdged(cr, pal::Gold, 1.5 * u);
    // Bulbs round the rim and along every other spoke.
    for (int i = 0; i < 48; ++i) {
        const double a = i * kPi / 24;
        bulbs->push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0, 0, false});
    }
    for (int i = 0; i < 16; i += 2)
        for (double t : {0.3, 0.55, 0.8}) {
            const double a = i * kPi / 8;
            bulbs->push_back({cx + r * t * std::cos(a), cy + r * t * std::sin(a), 0, 0, false});
        }
    const Rgba cabins[] = {pal::Coral, pal::Sun, pal::Teal, pal::Berry, pal::Azure, pal::Tangerine, pal::Leaf, pal::Violet};
    for (int i = 0; i < 8; ++i) {
        // Eight gondolas hanging halfway between the spokes.
        const double a = i * kPi / 4 + kPi / 8;
        const double gx = cx + r * std::cos(a), gy = cy + r * std::sin(a);
        cairo_move_to(cr, gx, gy);
        cairo_line_to(cr, gx, gy + 7 * u);
        Pen(cr, pal::PlumDeep, 1.4 * u);
        auto cabin = [&](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_move_to(k, gx - 11 * u, gy + 7 * u);
            cairo_line_to(k, gx + 11 * u, gy + 7 * u);
            cairo_line_to(k, gx + 10 * u, gy + 21 * u);
            cairo_curve_to(k, gx + 7 * u, gy + 25 * u, gx - 7 * u, gy + 25 * u, gx - 10 * u, gy + 21 * u);
            cairo_close_path(k);
        };
        cabin(cr);
        PaintVEdged(cr, gy + 7 * u, gy + 25 * u, Lighter(cabins[i], 0.25), cabins[i], 1.3 * u);
        cairo_rectangle(cr, gx - 7 * u, gy + 9 * u, 14 * u, 5 * u);
        Paint(cr, WithAlpha(Hex(0xFFF1C4), 0.8));
    }
}

// Glowing bulbs at the given points.
void Bulbs(Canvas& cv, const std::vector<LitPane>& bulbs, double size) {
    // Each bulb gets an added glow five sizes wide and a bright dot; the colours cycle through
    // three in list order.
    cairo_t* cr = cv.cr();
    const Rgba colours[] = {Hex(0xFFE38A), Hex(0xFFF6E3), Hex(0xFFB36B)};
    int i = 0;
    for (const LitPane& b : bulbs) {
        const Rgba c = colours[i++ % 3];
        Bloom(cr, b.x, b.y, size * 5, WithAlpha(c, 0.45), true);
        Circle(cr, b.x, b.y, size);
        Paint(cr, Lighter(c, 0.5));
    }
}

// A carousel horse facing right, its body centred on (x, y): prancing legs,
// an arched neck, mane and tail, and a little saddle.
void Horse(cairo_t* cr, double x, double y, double k, const Rgba& c) {
    // k is the unit: the body is 20 k long and the head reaches 16 k up. Each leg is drawn twice,
    // dark and wide then body-coloured and narrow, for an outline.
    const Rgba line = Darker(c, 0.5);
    auto leg = [&](double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x + x0 * k, y + y0 * k);
        cairo_line_to(cr, x + x1 * k, y + y1 * k);
        Pen(cr, line, 2.6 * k);
        cairo_move_to(cr, x + x0 * k, y + y0 * k);
        cairo_line_to(cr, x + x1 * k, y + y1 * k);
        Pen(cr, c, 1.5 * k);
    };
    leg(-6, 2, -10, 10);
    leg(-3, 3, -2, 11);
    leg(5, 2, 11, 6);
    leg(7, 2, 9, 10);
    // Tail.
    cairo_move_to(cr, x - 9 * k, y - 1 * k);
    cairo_curve_to(cr, x - 14 * k, y - 2 * k, x - 15 * k, y + 4 * k, x - 13 * k, y + 8 * k);
    Pen(cr, pal::GoldLight, 2.2 * k);
    auto body = [&](cairo_t* t) {
        Oval(t, x, y, 10 * k, 5 * k);
        Capsule(t, x + 6 * k, y - 1 * k, x + 10 * k, y - 10 * k, 3.6 * k, 3 * k);
        Oval(t, x + 13 * k, y - 10.5 * k, 4.5 * k, 2.6 * k, 0.35);
    };
    body(cr);
    Pen(cr, line, 1.8 * k);
    body(cr);
    PaintV(cr, y - 14 * k, y + 5 * k, Lighter(c, 0.3), c);
    // Mane, ear, eye and saddle.
    cairo_move_to(cr, x + 5 * k, y - 3 * k);
    cairo_curve_to(cr, x + 6 * k, y - 8 * k, x + 8 * k, y - 12 * k, x + 11 * k, y - 14 * k);
    Pen(cr, pal::GoldLight, 2 * k);
    Poly(cr, {x + 11 * k, y - 13 * k, x + 12 * k, y - 16 * k, x + 13.5 * k, y - 13 * k});
    PaintEdged(cr, c, 0.8 * k);
    Circle(cr, x + 13.5 * k, y - 11 * k, 0.8 * k);
    Paint(cr, pal::Ink);
    RoundedRect(cr, x - 4 * k, y - 5.5 * k, 8 * k, 4 * k, 1.5 * k);
    PaintEdged(cr, pal::Coral, 0.8 * k);
}

// The carousel, its middle at cx and its floor on base, size times the map's.
void Carousel(Canvas& cv, double cx, double base, double size, std::vector<LitPane>* bulbs) {
    // Drawn in its own units scaled by size from (cx, base); the floor is 116 wide and the roof
    // peaks 124 up. Bulb points along the roof's edge and the floor are turned into device pixels,
    // since the later lighting runs without this transform. Example: size 2.5 at (1010, 610) puts
    // the first roof bulb at (860, 410).
    cairo_t* cr = cv.cr();
    Stage s = On(cv);
    cairo_save(cr);
    cairo_translate(cr, cx, base);
    cairo_scale(cr, size, size);
    Oval(cr, 0, -6, 58, 8);
    cairo_rectangle(cr, -58, -14, 116, 8);
    Oval(cr, 0, -14, 58, 8);
    PaintVEdged(cr, -22, 2, Lighter(pal::Violet, 0.3), pal::Violet, 1.2);
    cairo_rectangle(cr, -6, -86, 12, 72);
    PaintVEdged(cr, -86, -14, pal::GoldLight, pal::Gold, 1.1);
    const Rgba horses[] = {pal::White, pal::Sun, pal::Berry, pal::Azure};
    // Four horses on gold poles, alternate ones 7 lower.
    for (int i = 0; i < 4; ++i) {
        const double hx = -42 + i * 28, hy = -36 + (i % 2) * 7;
        cairo_move_to(cr, hx, -18);
        cairo_line_to(cr, hx, -84);
        Pen(cr, pal::Gold, 1.6);
        Horse(cr, hx, hy, 1.0, horses[i]);
    }
    auto roof = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, -64, -82);
        cairo_curve_to(k, -30, -94, -10, -110, 0, -124);
        cairo_curve_to(k, 10, -110, 30, -94, 64, -82);
        cairo_close_path(k);
    };
    roof(cr);
    PaintV(cr, -124, -82, Lighter(pal::Coral, 0.3), pal::Coral);
    cairo_save(cr);
    roof(cr);
    cairo_clip(cr);
    for (int i = -6; i <= 6; i += 2)
        Poly(cr, {0, -126, i * 10.5, -78, (i + 1) * 10.5, -78});
    Paint(cr, WithAlpha(pal::Cream, 0.85));
    cairo_restore(cr);
    roof(cr);
    Pen(cr, Darker(pal::Coral, 0.5), 1.3);
    Flag(s, 0, -124, 14, pal::Sun, 2);
    for (int i = 0; i < 13; ++i) {
        double bx = -60 + i * 10, by = -80;
        cairo_user_to_device(cr, &bx, &by);
        bulbs->push_back({bx, by, 0, 0, false});
    }
    for (int i = 0; i < 7; ++i) {
        double bx = -56 + i * 18.6, by = -12;
        cairo_user_to_device(cr, &bx, &by);
        bulbs->push_back({bx, by, 0, 0, false});
    }
    cairo_restore(cr);
}

// Scene 12: the festival: the big wheel with its lights, bunting, the
// carousel and fireworks in the sky.
void Scene12(Pack& pack) {
    // Sky, stars, fireworks and rockets go onto the picture. The ground, wheel, carousel, stalls
    // and crowd are drawn on a fair layer in daylight colours, graded to evening and laid over.
    // The glow, bulbs, light strings and bunting go last so that they stay bright.
    Canvas cv(kW, kH);
    cairo_t* cr = cv.cr();
    SkyGradient(cv, 0, 560,
                {{0, Mix(pal::Night, pal::PlumDeep, 0.2)}, {0.6, pal::PlumDeep}, {1, Mix(pal::Plum, pal::Berry, 0.4)}});
    Stars(cv, 121, 120, 300, 0.7);
    Firework(cv, 820, 150, 110, pal::Gold, 1);
    Firework(cv, 1110, 230, 90, pal::Berry, 2);
    Firework(cv, 640, 90, 70, pal::Teal, 3);
    Firework(cv, 1000, 100, 60, pal::Coral, 4);
    Firework(cv, 180, 130, 80, pal::Violet, 5);
    // Rockets climbing.
    for (const auto& r : {std::array<double, 2>{960, 330}, std::array<double, 2>{560, 260}}) {
        cairo_move_to(cr, r[0], r[1] + 120);
        cairo_curve_to(cr, r[0] + 4, r[1] + 80, r[0] - 4, r[1] + 40, r[0], r[1]);
        Pen(cr, WithAlpha(pal::GoldLight, 0.5), 2);
        Bloom(cr, r[0], r[1], 14, WithAlpha(pal::GoldLight, 0.9), true);
    }
    // The fairground, drawn in daylight colours and then put in the evening.
    Canvas fair(kW, kH);
    Stage fs = On(fair);
    cairo_t* fc = fair.cr();
    std::vector<LitPane> bulbs;
    cairo_rectangle(fc, 0, 600, kW, kH - 600);
    PaintV(fc, 600, kH, Mix(pal::Stone, pal::Cream, 0.3), Darker(pal::Stone, 0.2));
    BigWheel(fair, 430, 330, 230, 610, &bulbs);
    Carousel(fair, 1010, 610, 2.5, &bulbs);
    Stall(fs, 650, 612, 110, pal::Coral, pal::Cream, 2, 121);
    Stall(fs, 90, 620, 100, pal::Azure, pal::Cream, 0, 122);
    // The crowd, far ones first.
    SceneRng rng(123);
    struct Guest {
        double x, base;
        bool wave;
    };
    std::vector<Guest> crowd;
    for (int i = 0; i < 44; ++i) {
        // 44 guests across the width, standing between 650 and 770.
        const double x = rng.Range(40, kW - 40), base = rng.Range(650, 770);
        const bool wave = rng.Next() < 0.35;
        crowd.push_back({x, base, wave});
    }
    // Sorted by where they stand, so farther guests are drawn first; the sort is stable, so guests
    // with equal bases keep their order.
    std::stable_sort(crowd.begin(), crowd.end(), [](const Guest& a, const Guest& b) { return a.base < b.base; });
    // Size grows with nearness, from 40 at 650 to 94 at 770. Seeds follow the sorted order, and
    // everyone is seen from behind.
    for (std::size_t i = 0; i < crowd.size(); ++i)
        Person(fs, crowd[i].x, crowd[i].base, 40 + (crowd[i].base - 650) * 0.45, 300 + static_cast<unsigned>(i),
               crowd[i].wave, true);
    ApplyGrade(fair, {Rgba{0.6, 0.55, 0.8, 1}, 0.85, WithAlpha(pal::PlumDeep, 0.05)});
    Lay(cv, fair);
    // The lights: a warm glow over the fair, the bulbs, and strings over the crowd.
    Bloom(cr, 683, 640, 700, Rgba{1, 0.7, 0.4, 0.18}, true);
    Bulbs(cv, bulbs, 3.2);
    std::vector<LitPane> strings;
    StringLights(cv, -20, 520, 700, 540, 40, 22, true, &strings);
    StringLights(cv, 700, 540, kW + 20, 500, 40, 22, true, &strings);
    Bunting(cv, 40, 60, 700, 40, 60, 26, 0);
    Bunting(cv, 700, 40, kW - 40, 70, 60, 26, 3);
    pack.SaveJpeg(kStory + "Scene-12/Back.jpg", cv);
}

// A cloth banner on two poles with its text in big friendly letters.
void Banner(Canvas& cv, Fonts& fonts, double cx, double y, double w, double h, const std::string& text) {
    // Poles first (running 400 below the banner, off the picture) with ropes to the cloth, then
    // the cloth with coral hems, the text at 52 % of its height, and two hearts.
    cairo_t* cr = cv.cr();
    for (int side : {-1, 1}) {
        const double px = cx + side * (w / 2 + 20);
        cairo_move_to(cr, px, y - h);
        cairo_line_to(cr, px, y + 400);
        Pen(cr, pal::WoodDark, 9);
        cairo_move_to(cr, px, y - h);
        cairo_line_to(cr, px, y + 400);
        Pen(cr, pal::Wood, 5);
        Circle(cr, px, y - h - 6, 9);
        PaintEdged(cr, pal::Gold, 2);
        cairo_move_to(cr, px, y - h * 0.4);
        cairo_line_to(cr, cx + side * w / 2, y - h * 0.35);
        cairo_move_to(cr, px, y + h * 0.45);
        cairo_line_to(cr, cx + side * w / 2, y + h * 0.4);
        Pen(cr, pal::PlumDeep, 2);
    }
    auto cloth = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, cx - w / 2, y - h / 2);
        cairo_curve_to(k, cx - w / 6, y - h / 2 + 10, cx + w / 6, y - h / 2 - 6, cx + w / 2, y - h / 2);
        cairo_line_to(k, cx + w / 2, y + h / 2);
        cairo_curve_to(k, cx + w / 6, y + h / 2 - 6, cx - w / 6, y + h / 2 + 10, cx - w / 2, y + h / 2);
        cairo_close_path(k);
    };
    Soft(cv, cloth, 6, 8, 12, WithAlpha(pal::Ink, 0.4));
    cloth(cr);
    PaintV(cr, y - h / 2, y + h / 2, pal::Cream, Mix(pal::Cream, pal::GoldLight, 0.5));
    cairo_save(cr);
    cloth(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - w / 2, y - h / 2 - 10, w, 16);
    cairo_rectangle(cr, cx - w / 2, y + h / 2 - 6, w, 16);
    Paint(cr, pal::Coral);
    cairo_restore(cr);
    cloth(cr);
    Pen(cr, Darker(pal::Coral, 0.5), 2.5);
    TextStyle st;
    st.font = "font.ttf";
    st.size = h * 0.52;
    st.fill = pal::Plum;
    st.outline = pal::White;
    st.outlineWidth = 2;
    DrawText(cv, fonts, text, cx, y + 2, Align::Centre, st);
    for (int side : {-1, 1}) {
        Heart(cr, cx + side * (w / 2 - 40), y, 14);
        PaintEdged(cr, pal::Berry, 1.5);
    }
}

// Scene 13: the happy ending: the town's people waving on the quay in warm
// morning light under a "Thank you!" banner.
void Scene13(Pack& pack) {
    // Sky and sea; then the town (Morning, bunting, a wide range) and a waving crowd as one
    // warm-graded layer; then the banner and bunting; and last the portraits, a back row with a
    // front row before it.
    Fonts& fonts = pack.GetFonts();
    Canvas cv(kW, kH);
    cairo_t* cr = cv.cr();
    const double horizon = 380;
    SkyGradient(cv, 0, horizon,
                {{0, pal::SkyTop}, {0.55, pal::Sky}, {0.85, Mix(pal::SkyLow, pal::GoldLight, 0.4)},
                 {1, Mix(pal::GoldLight, pal::Cream, 0.3)}});
    Sun(cv, 110, 200, 42, Hex(0xFFF8DC), Rgba{1, 0.88, 0.6, 0.6}, 640);
    DayClouds(cv, {{{430, 80, 40}}, {{1040, 90, 46}}, {{1230, 170, 36}}});
    SeaBody(cv, horizon, Mix(pal::Teal, pal::SkyLow, 0.35), Mix(pal::Azure, pal::Teal, 0.45));
    Canvas town(kW, kH);
    Stage ts = On(town);
    TownLook look;
    look.era = Era::Morning;
    look.bunting = true;
    look.from = -320;
    look.to = 1800;
    DrawTown(ts, -266, 470, 0.9, look);
    // Townsfolk out on the quay behind, waving too.
    SceneRng rng(131);
    // 30 townsfolk along the quay, every other one waving.
    for (int i = 0; i < 30; ++i) {
        const double x = rng.Range(60, kW - 60), base = rng.Range(478, 492);
        Person(ts, x, base, rng.Range(34, 40), 700 + i, i % 2 == 0);
    }
    ApplyGrade(town, {Rgba{1.0, 0.94, 0.84, 1}, 1.0, WithAlpha(pal::GoldLight, 0.12)});
    Lay(cv, town);
    Banner(cv, fonts, 683, 150, 560, 96, "Thank you!");
    Bunting(cv, 383, 60, 60, 24, 22, 20, 0);
    Bunting(cv, 983, 60, 1306, 24, 22, 20, 4);
    // The friends of the story: a back row between the heads of the front row.
    struct Who {
        const char* name;
        ArmLook arm;
        int wave;  // 0: no; -1, 1: the side of the raised arm
    };
    const Who back[] = {
        {"Hank", {Mix(pal::Cream, pal::Wood, 0.12), Hex(0xE6B08A), 294, 126}, 0},
        {"Lee", {Lighter(pal::Sky, 0.3), Hex(0xF4D2B0), 298, 106}, 0},
        {"Frank", {Mix(pal::Azure, pal::Stone, 0.3), Hex(0xB47C55), 290, 138}, 0},
        {"Pablo", {Hex(0xF4EFE6), Hex(0xD89E74), 296, 116}, 0},
        {"Jack", {Mix(pal::Azure, pal::PlumDeep, 0.4), Hex(0xF2C6A4), 292, 122}, 0},
    };
    const Who front[] = {
        {"Willy", {Mix(pal::Night, pal::Azure, 0.45), Hex(0xF0C8A8), 292, 124}, -1},
        {"Daisy", {Mix(pal::Cream, pal::GoldLight, 0.55), Hex(0xF6D4BC), 298, 106}, 0},
        {"Costello", {Mix(pal::PlumDeep, pal::Ink, 0.15), Hex(0xF3D2B8), 276, 114}, 0},
        {"Bill", {Mix(pal::Night, pal::Azure, 0.3), Hex(0xF4CDB0), 286, 128}, 0},
        {"Carlos", {Hex(0xF7F4FA), Hex(0xE3A77C), 292, 138}, 0},
        {"Bobby", {pal::Cream, Hex(0xF8D7BC), 304, 98}, 0},
    };
    // A back row of five at scale 0.72, every 190 around 683. The front row of six is offset half
    // a step, so its heads fall between those behind: the back row stands at 303 … 1063 and the
    // front row at 208 … 1158.
    const double backScale = 0.72, frontScale = 0.9, step = 190;
    for (int i = 0; i < 5; ++i) {
        const Portrait p(pack, back[i].name);
        p.Place(cr, 683 + (i - 2) * step, 700, backScale);
    }
    for (int i = 0; i < 6; ++i) {
        const double x = 683 + (i - 2.5) * step;
        // Only Willy raises an arm here, on the picture's left; the arm goes before his portrait.
        if (front[i].wave != 0)
            WavingArm(cv, x, kH + 4, frontScale, front[i].wave, front[i].arm, 0.6);
        const Portrait p(pack, front[i].name);
        p.Place(cr, x, kH + 4, frontScale);
    }
    // Morning light from the upper left over everyone.
    Bloom(cr, 110, 200, 1300, Rgba{1, 0.9, 0.7, 0.12}, true);
    pack.SaveJpeg(kStory + "Scene-13/Back.jpg", cv);
}

// ---- the flashbacks over the map ----

// A storm night sky with heavy clouds and a flash somewhere behind them.
void StormSky(Canvas& cv, double horizon, double flashX, double flashY, unsigned seed) {
    // Four cloud bands whose seeds run from seed to seed + 3, so one number gives each flashback
    // its own clouds.
    cairo_t* cr = cv.cr();
    SkyGradient(cv, 0, horizon,
                {{0, Darker(pal::Night, 0.2)}, {0.55, Mix(pal::Night, pal::PlumDeep, 0.6)},
                 {1, Mix(pal::PlumDeep, pal::Teal, 0.3)}});
    Bloom(cr, flashX, flashY, 480, WithAlpha(Hex(0x9AA8F0), 0.4), true);
    const Rgba top = Mix(pal::PlumDeep, pal::Stone, 0.2), low = Mix(pal::Night, pal::PlumDeep, 0.5);
    CloudBand(cv, -40, 80, 620, 60, top, low, seed);
    CloudBand(cv, 640, 60, 800, 66, Mix(top, Hex(0xB9C4FF), 0.25), low, seed + 1);
    CloudBand(cv, 200, 190, 500, 40, top, Mix(low, pal::Night, 0.3), seed + 2);
    CloudBand(cv, 860, 210, 560, 44, Mix(top, Hex(0xB9C4FF), 0.15), low, seed + 3);
}

// The storm's grade: the daylight world seen on a dark night.
const Grade kStormNight{Rgba{0.42, 0.46, 0.7, 1}, 0.6, Rgba{0.11, 0.13, 0.25, 0.12}};

// A stone tumbling through the air with a streak behind it.
void FlyingStone(Canvas& cv, double x, double y, double r, double dx, double dy, unsigned seed) {
    // Three parallel streaks run back along −(dx, dy) from the stone's edge, ending 0.6, 0.75 and
    // 0.9 of the motion behind, half a radius apart; the stone goes on top with 5 to 7 sides taken
    // from the seed.
    cairo_t* cr = cv.cr();
    SceneRng rng(seed);
    const double l = std::hypot(dx, dy);
    for (int i = 0; i < 3; ++i) {
        const double off = (i - 1) * r * 0.5;
        cairo_move_to(cr, x - dx / l * r + dy / l * off, y - dy / l * r - dx / l * off);
        cairo_line_to(cr, x - dx * (0.6 + i * 0.15) + dy / l * off, y - dy * (0.6 + i * 0.15) - dx / l * off);
        Pen(cr, WithAlpha(Hex(0xDDE6F0), 0.35), r * 0.3);
    }
    const Rgba sc = Mix(pal::Stone, Hex(0x9C93A8), rng.Next());
    const double rot = rng.Range(0, 60);
    RegularPolygon(cr, x, y, r, 5 + static_cast<int>(seed % 3), rot, r * 0.3);
    FillLit(cr, x, y, r, Lighter(sc, 0.3), sc, Darker(sc, 0.35));
    Pen(cr, Darker(sc, 0.55), std::max(1.0, r * 0.12));
}

// The flashback of the storm at the quay: a huge wave breaking over the edge,
// throwing stones and rubble onto the paving.
void Raid1(Pack& pack) {
    // The town is drawn in summer colours and graded with the storm grade, and only every third
    // lit window is relit. Then come the sea, a wave row, the great wave, foam, spray, flying
    // stones and planks, and the rain.
    Canvas cv(kW, kH);
    cairo_t* cr = cv.cr();
    StormSky(cv, 430, 1100, 120, 141);
    Lightning(cv, 1120, 90, 1180, 300, 142);
    // The town along the quay, dark but for a few windows.
    Canvas town(kW, kH);
    Stage ts = On(town);
    std::vector<LitPane> lit;
    ts.lit = &lit;
    TownLook look;
    look.era = Era::Summer;
    look.from = -200;
    look.to = 1400;
    DrawTown(ts, 60, 430, 1.05, look);
    Quay(ts, -10, kW + 10, 430, 456, 530, false, 143);
    Rubble(ts, 760, 960, 450, 40, 144, 10);
    Rubble(ts, 1080, 1220, 452, 30, 145, 9);
    Rubble(ts, 300, 380, 450, 22, 146, 8);
    for (double x : {220.0, 560.0, 1290.0})
        Bollard(ts, x, 458, 18);
    cairo_save(town.cr());
    cairo_translate(town.cr(), 1010, 452);
    cairo_rotate(town.cr(), 0.5);
    // A lamp post knocked askew, turned 0.5 rad about its foot.
    LampPost(ts, 0, 0, 90, false);
    cairo_restore(town.cr());
    ApplyGrade(town, kStormNight);
    Lay(cv, town);
    std::vector<LitPane> fewer;
    // Every third recorded window, lit at 60 % glow.
    for (std::size_t i = 0; i < lit.size(); i += 3)
        fewer.push_back(lit[i]);
    LightPanes(cv, fewer, 0.6);
    // The sea below the quay.
    cairo_rectangle(cr, 0, 530, kW, kH - 530);
    PaintV(cr, 530, kH, Mix(pal::Night, pal::Teal, 0.35), Mix(pal::Night, pal::Teal, 0.2));
    const Rgba crest = Mix(pal::Teal, pal::Stone, 0.3), deep = Mix(pal::Night, pal::Teal, 0.25);
    WaveRow(cv, 570, 26, 180, 40, Darker(crest, 0.3), deep, 0.5, 147);
    // The big wave rising over the quay's edge with its curling lip.
    auto wave = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, -20, kH + 10);
        cairo_line_to(k, -20, 600);
        cairo_curve_to(k, 150, 560, 330, 420, 470, 300);
        cairo_curve_to(k, 560, 230, 700, 230, 760, 300);
        cairo_curve_to(k, 790, 340, 770, 380, 730, 370);
        cairo_curve_to(k, 700, 330, 650, 330, 630, 380);
        cairo_curve_to(k, 610, 450, 700, 560, 860, 620);
        cairo_curve_to(k, 1000, 670, 1200, 640, kW + 20, 660);
        cairo_line_to(k, kW + 20, kH + 10);
        cairo_close_path(k);
    };
    Soft(cv, wave, -10, 16, 24, WithAlpha(pal::Night, 0.5));
    wave(cr);
    // The gradient runs from the crest down and to the left, light in the thin top and dark in the
    // trough.
    PaintLinear(cr, 560, 240, 380, kH,
                {{0, Mix(Mix(crest, pal::White, 0.25), Hex(0xB9C4FF), 0.2)}, {0.3, Darker(crest, 0.2)},
                 {0.7, Mix(deep, crest, 0.3)}, {1, Darker(deep, 0.2)}});
    // Light through the thin crest and foam on the lip and down the face.
    cairo_save(cr);
    wave(cr);
    cairo_clip(cr);
    Bloom(cr, 600, 300, 200, WithAlpha(Hex(0xA8E0D8), 0.35), true);
    SceneRng rng(148);
    // Streaks following the curve of the face.
    for (int i = 0; i < 16; ++i) {
        const double t = i / 16.0;
        const double sx = 60 + t * 520, sy = 600 - t * 290;
        cairo_move_to(cr, sx, sy);
        cairo_curve_to(cr, sx + 80, sy - 40 + t * 30, sx + 160, sy + 60, sx + 200 + t * 60, sy + 200 - t * 60);
        Pen(cr, WithAlpha(pal::White, 0.1 + 0.15 * t), 2 + 2 * t);
    }
    for (int i = 0; i < 18; ++i) {
        const double fx = rng.Range(380, 760), fy = rng.Range(330, 620), fl = rng.Range(40, 120);
        cairo_move_to(cr, fx, fy);
        cairo_curve_to(cr, fx - 10, fy + fl * 0.4, fx + 10, fy + fl * 0.7, fx - 6, fy + fl);
        Pen(cr, WithAlpha(pal::White, 0.3), 2.5);
    }
    cairo_restore(cr);
    // Foam boiling along the foot of the quay wall.
    for (int i = 0; i < 120; ++i) {
        const double fx = rng.Range(600, kW), drop = rng.Range(-6, 30), spread = rng.Next();
        const double fy = 530 + drop * spread;
        Circle(cr, fx, fy, rng.Range(2, 7));
        Paint(cr, WithAlpha(Hex(0xE8EEF6), rng.Range(0.25, 0.6)));
    }
    // The white lip along the crest, curling over near (765, 300).
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 430, 330);
    cairo_curve_to(cr, 540, 230, 700, 220, 765, 300);
    cairo_curve_to(cr, 790, 345, 760, 385, 726, 372);
    cairo_curve_to(cr, 750, 350, 740, 300, 690, 285);
    cairo_curve_to(cr, 620, 270, 520, 300, 430, 330);
    cairo_close_path(cr);
    PaintV(cr, 230, 380, pal::White, Hex(0xDDE6F0));
    // Spray flung over the quay, and the stones it carries.
    Bloom(cr, 820, 330, 220, WithAlpha(Hex(0xDDE6F0), 0.35));
    // 260 drops flung from about (720, 300); the farther ones are smaller and fall lower (t² ×
    // 120).
    for (int i = 0; i < 260; ++i) {
        const double t = rng.Next(), a = rng.Range(-1.2, 0.4);
        const double d = 40 + t * 380;
        const double sx = 720 + std::cos(a) * d, sy = 300 + std::sin(a) * d * 0.6 + t * t * 120;
        const double r = rng.Range(0.8, 3.4) * (1 - t * 0.5);
        Circle(cr, sx, sy, r);
        Paint(cr, WithAlpha(Hex(0xE8EEF6), rng.Range(0.35, 0.9)));
    }
    const double stones[][4] = {{810, 240, 20, 1}, {910, 300, 15, 2}, {990, 360, 22, 3}, {850, 390, 12, 4},
                                {1070, 290, 17, 5}, {740, 180, 13, 6}, {1160, 380, 18, 7}, {960, 210, 11, 8}};
    // Each stone flies along (60, 30 + 6 × its index), so the later stones fall more steeply.
    for (const auto& st : stones)
        FlyingStone(cv, st[0], st[1], st[2], 60, 30 + st[3] * 6, static_cast<unsigned>(140 + st[3]));
    // Planks torn loose.
    for (const auto& p : {std::array<double, 3>{940, 230, 0.6}, std::array<double, 3>{1110, 330, -0.4}}) {
        cairo_save(cr);
        cairo_translate(cr, p[0], p[1]);
        cairo_rotate(cr, p[2]);
        RoundedRect(cr, -40, -6, 80, 12, 2);
        cairo_restore(cr);
        PaintEdged(cr, Mix(pal::Wood, pal::Stone, 0.4), 1.5);
    }
    Rain(cv, 149, 1000, -0.32, WithAlpha(Hex(0xC9D2F0), 0.45));
    pack.SaveJpeg(kStory + "Raid1.jpg", cv);
}

// A log of driftwood floating at (x, y), len long, turned by rot, with its cut
// end showing its rings and a broken branch.
void Log(Canvas& cv, double x, double y, double len, double r, double rot, unsigned seed) {
    // Drawn in a frame turned by rot about the log's centre: the bark body, three grain lines, an
    // outline, a branch stub on about six logs in ten, and the cut end with its ring at +len/2.
    // The foam glow is added after the frame is restored, below the log's centre.
    cairo_t* cr = cv.cr();
    SceneRng rng(seed);
    const Rgba bark = Mix(Mix(pal::Wood, pal::WoodDark, 0.4), pal::Plum, 0.3);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    auto body = [&](cairo_t* k) { RoundedRect(k, -len / 2, -r, len, 2 * r, r * 0.5); };
    Soft(cv, body, 3, 5, 6, WithAlpha(pal::Night, 0.4));
    body(cr);
    PaintV(cr, -r, r, Lighter(bark, 0.2), Darker(bark, 0.35));
    for (int i = 0; i < 3; ++i) {
        const double gx = rng.Range(-len * 0.4, len * 0.2), gl = rng.Range(len * 0.15, len * 0.35);
        const double gy = rng.Range(-r * 0.5, r * 0.5);
        cairo_move_to(cr, gx, gy);
        cairo_line_to(cr, gx + gl, gy + rng.Range(-2, 2));
    }
    Pen(cr, WithAlpha(Darker(bark, 0.5), 0.6), std::max(1.0, r * 0.12));
    body(cr);
    Pen(cr, Darker(bark, 0.55), std::max(1.0, r * 0.12));
    if (rng.Next() < 0.6) {
        cairo_move_to(cr, len * 0.1, -r * 0.6);
        cairo_line_to(cr, len * 0.22, -r * 2.2);
        cairo_line_to(cr, len * 0.3, -r * 2.6);
        Pen(cr, Darker(bark, 0.3), std::max(1.5, r * 0.3));
    }
    Oval(cr, len / 2 - r * 0.3, 0, r * 0.45, r * 0.95);
    PaintEdged(cr, Mix(pal::Cream, pal::Wood, 0.45), std::max(1.0, r * 0.1));
    Oval(cr, len / 2 - r * 0.3, 0, r * 0.22, r * 0.5);
    Pen(cr, WithAlpha(pal::WoodDark, 0.5), std::max(0.8, r * 0.06));
    cairo_restore(cr);
    // Foam where the log meets the water.
    Bloom(cr, x, y + r, len * 0.45, WithAlpha(Hex(0xE8EEF6), 0.3));
}

// The watermill standing on the river bank with its wheel in the race.
void Watermill(Stage& s, double x, double base, double scale) {
    // A House 120 × 74 with three columns and the door at 0.72, then timber frame lines over its
    // wall, then the wheel at (−14, −24) to the left of the wall, with eight spokes and fourteen
    // paddles.
    cairo_t* cr = s.cr;
    cairo_save(cr);
    cairo_translate(cr, x, base);
    cairo_scale(cr, scale, scale);
    House h;
    h.x = 0;
    h.base = 0;
    h.w = 120;
    h.h = 74;
    h.rows = 2;
    h.cols = 3;
    h.wall = pal::Cream;
    h.roof = pal::Tangerine;
    h.roofH = 44;
    h.door = pal::WoodDark;
    h.doorAt = 0.72;
    h.seed = 151;
    // Always drawn in the summer state; the storm look comes from Raid2's grade.
    DrawHouse(s, h, Era::Summer);
    for (double fx : {0.0, 40.0, 80.0, 120.0}) {
        cairo_move_to(cr, fx, -74);
        cairo_line_to(cr, fx, 0);
    }
    cairo_move_to(cr, 0, -37);
    cairo_line_to(cr, 120, -37);
    Pen(cr, WithAlpha(pal::WoodDark, 0.8), 2.5);
    // The wheel.
    const double cx = -14, cy = -24, r = 38;
    Soft(s.cv, [&](cairo_t* k) { Circle(k, cx, cy, r); }, 3, 3, 6, WithAlpha(pal::Ink, 0.3));
    Circle(cr, cx, cy, r);
    Pen(cr, pal::WoodDark, 6);
    Circle(cr, cx, cy, r);
    Pen(cr, pal::Wood, 3.2);
    Circle(cr, cx, cy, r * 0.55);
    Pen(cr, pal::Wood, 2);
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4 + 0.2;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    Pen(cr, pal::Wood, 2.4);
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2 * kPi / 14;
        cairo_save(cr);
        cairo_translate(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        cairo_rotate(cr, a);
        cairo_rectangle(cr, -2, -6, 10, 12);
        cairo_restore(cr);
        PaintEdged(cr, pal::Wood, 1.2);
    }
    Circle(cr, cx, cy, 6);
    PaintEdged(cr, pal::Gold, 1.5);
    cairo_restore(cr);
}

// The flashback of the flood: the river, swollen by the storm, carrying
// driftwood logs that pile up against the old mill.
void Raid2(Pack& pack) {
    // The land layer (far hills, both banks, trees and the mill) gets kStormNight. The river with
    // its chop and swirls goes straight onto the picture; a graded edge layer of grass and reeds
    // is laid over the water's sides; then come the logs, the foam and the rain.
    Canvas cv(kW, kH);
    cairo_t* cr = cv.cr();
    StormSky(cv, 360, 300, 110, 151);
    // Far hills, the banks and the mill, all in the storm's light.
    Canvas land(kW, kH);
    Stage ls = On(land);
    cairo_t* lc = land.cr();
    Ridge far{330, {{{200, 220, 70}}, {{700, 260, 50}}, {{1150, 240, 80}}}};
    Hills(land, far, Mix(pal::Leaf, pal::Teal, 0.4), Mix(pal::Teal, pal::PlumDeep, 0.3), 420, 0.2);
    // The ground of both banks; the river is laid over it.
    cairo_rectangle(lc, 0, 368, kW, kH - 368);
    PaintV(lc, 368, kH, Mix(pal::Leaf, pal::Teal, 0.25), Darker(pal::Leaf, 0.4));
    for (const auto& t : {std::array<double, 3>{120, 400, 110}, std::array<double, 3>{300, 392, 80},
                          std::array<double, 3>{1290, 396, 120}, std::array<double, 3>{60, 560, 150}})
        Tree(ls, t[0], t[1], t[2], TreeKind::Round, Mix(pal::Leaf, pal::Teal, 0.2));
    Watermill(ls, 960, 500, 2.6);
    ApplyGrade(land, kStormNight);
    Lay(cv, land);
    // The flood: a broad bend of muddy water coming round from behind the far
    // bank and widening toward us, over the lower banks.
    auto river = [](cairo_t* k) {
        cairo_move_to(k, 470, 380);
        cairo_curve_to(k, 560, 372, 640, 370, 700, 376);
        cairo_curve_to(k, 790, 420, 830, 470, 860, 540);
        cairo_curve_to(k, 890, 610, 960, 680, 1060, kH + 10);
        cairo_line_to(k, 60, kH + 10);
        cairo_curve_to(k, 200, 640, 380, 560, 430, 480);
        cairo_curve_to(k, 460, 440, 420, 400, 470, 380);
        cairo_close_path(k);
    };
    river(cr);
    PaintV(cr, 370, kH, Mix(Mix(pal::Teal, pal::Azure, 0.35), pal::Night, 0.3),
           Mix(Mix(pal::Teal, pal::Wood, 0.35), pal::Night, 0.45));
    cairo_save(cr);
    river(cr);
    cairo_clip(cr);
    // The sky's flash in the water, then the chop and swirls of the flood.
    Bloom(cr, 600, 420, 260, WithAlpha(Hex(0x9AA8F0), 0.3), true);
    SceneRng rng(152);
    for (int i = 0; i < 160; ++i) {
        // Chop marks spread wider and grow larger toward us (k from 0 at 370 to 1 at the bottom),
        // following the widening river.
        const double y = 372 + (kH - 372) * std::pow(rng.Next(), 0.9), k = (y - 370) / (kH - 370);
        const double x = 580 + rng.Range(-1, 1) * (90 + 460 * k) + 40 * k;
        const double l = 8 + 40 * k;
        cairo_move_to(cr, x - l / 2, y + l * 0.12);
        cairo_line_to(cr, x, y - l * 0.1);
        cairo_line_to(cr, x + l / 2, y + l * 0.12);
        Pen(cr, WithAlpha(pal::White, 0.2 + 0.3 * k), 1 + 2 * k);
    }
    // Nine swirls, one every 38 down the river, each a spiral of one and a half turns flattened to
    // 45 %.
    for (int i = 0; i < 9; ++i) {
        const double y = 420 + i * 38, k = (y - 370) / (kH - 370);
        const double x = 600 + rng.Range(-1, 1) * (40 + 300 * k), r = 10 + 26 * k;
        cairo_new_sub_path(cr);
        for (double a = 0; a < 3 * kPi; a += 0.2)
            cairo_line_to(cr, x + std::cos(a) * r * a / (3 * kPi), y + std::sin(a) * r * 0.45 * a / (3 * kPi));
        Pen(cr, WithAlpha(pal::White, 0.25 + 0.2 * k), 1 + 1.5 * k);
    }
    cairo_restore(cr);
    river(cr);
    Pen(cr, WithAlpha(Hex(0xE8EEF6), 0.4), 3);
    // Grass hanging over the water's edges and the far bank closing the bend.
    {
        Canvas edge(kW, kH);
        cairo_t* ec = edge.cr();
        Poly(ec, {420, 392, 500, 366, 760, 366, 720, 382, 600, 376, 500, 384});
        PaintV(ec, 366, 392, Mix(pal::Leaf, pal::Teal, 0.3), Darker(pal::Leaf, 0.3));
        SceneRng reeds(154);
        for (int i = 0; i < 50; ++i) {
            // Reeds alternate between the banks and grow taller toward us.
            const bool left = i % 2 == 0;
            const double t = reeds.Range(0.05, 1);
            const double x = left ? 430 - t * 330 : 720 + t * 300, y = 390 + t * 360;
            const double h = 10 + 30 * t;
            cairo_move_to(ec, x, y);
            cairo_line_to(ec, x + reeds.Range(-4, 4) + (left ? 3 : -3), y - h);
            Pen(ec, Mix(pal::Leaf, pal::Teal, 0.3), 1.5 + t * 2);
        }
        ApplyGrade(edge, kStormNight);
        Lay(cv, edge);
    }
    // Logs riding the flood, and the jam against the mill wheel.
    struct Piece {
        double x, y, len, r, rot;
    };
    const Piece logs[] = {{600, 400, 70, 6, 0.1},   {470, 470, 120, 9, -0.4}, {700, 520, 130, 10, 0.5},
                          {330, 640, 190, 14, 0.2}, {560, 690, 210, 15, -0.3}};
    const Piece jam[] = {{870, 520, 180, 13, 0.9}, {850, 560, 200, 14, 0.2},  {900, 580, 170, 13, -0.5},
                         {830, 600, 220, 15, 0.05}, {880, 490, 150, 12, -1.1}, {920, 540, 160, 12, 1.3},
                         {860, 630, 200, 14, -0.15}};
    // Seeds from 160 for the floating logs and from 170 for the jam, so each log's details stay
    // fixed.
    for (std::size_t i = 0; i < std::size(logs); ++i)
        Log(cv, logs[i].x, logs[i].y, logs[i].len, logs[i].r, logs[i].rot, 160 + static_cast<unsigned>(i));
    for (std::size_t i = 0; i < std::size(jam); ++i)
        Log(cv, jam[i].x, jam[i].y, jam[i].len, jam[i].r, jam[i].rot, 170 + static_cast<unsigned>(i));
    // Foam churning round the pile.
    for (int i = 0; i < 90; ++i) {
        const double a = rng.Range(0, 2 * kPi), d = rng.Range(90, 160);
        const double sx = 870 + std::cos(a) * d * 1.2, sy = 580 + std::sin(a) * d * 0.5;
        Circle(cr, sx, sy, rng.Range(1, 4));
        Paint(cr, WithAlpha(Hex(0xE8EEF6), rng.Range(0.3, 0.7)));
    }
    Rain(cv, 153, 1000, -0.25, WithAlpha(Hex(0xC9D2F0), 0.45));
    pack.SaveJpeg(kStory + "Raid2.jpg", cv);
}

// A boat shed of the shipyard: a big open front under a gable roof; x its
// left side, w wide, standing on base.
void BoatShed(Stage& s, double x, double base, double w) {
    // h is half of w: a wall with vertical boards every w / 14, a dark open front, and a gable
    // roof.
    cairo_t* cr = s.cr;
    const double h = w * 0.5, top = base - h;
    DropShadow(s.cv, [&](cairo_t* k) { cairo_rectangle(k, x, top, w, h); }, 0.35, w / 100);
    Wall(s, x, top, w, h, Mix(pal::Wood, pal::Cream, 0.45), false, 181);
    for (double bx = x + w / 14; bx < x + w; bx += w / 14) {
        cairo_move_to(cr, bx, top + 2);
        cairo_line_to(cr, bx, base);
    }
    Pen(cr, WithAlpha(pal::WoodDark, 0.35), w * 0.004);
    cairo_rectangle(cr, x + w * 0.18, top + h * 0.25, w * 0.64, h * 0.75);
    PaintV(cr, top + h * 0.25, base, Mix(pal::PlumDeep, pal::Wood, 0.3), Darker(pal::Plum, 0.4));
    Poly(cr, {x - w * 0.06, top + 2, x + w / 2, top - h * 0.6, x + w * 1.06, top + 2});
    PaintVEdged(cr, top - h * 0.6, top, Lighter(pal::Coral, 0.15), Darker(pal::Coral, 0.15), w * 0.006);
}

// The flashback of the wind: the harbour crane, torn from its footing, falling
// onto the shipyard.
void Raid3(Pack& pack) {
    // The yard layer (sea, ground, shed, the boat on the slipway, timber and the torn footing)
    // gets the storm grade. The crane is drawn on its own layer with a lighter grade, as the
    // lightning catches it. Wind, leaves, planks and rain go on top.
    Canvas cv(kW, kH);
    cairo_t* cr = cv.cr();
    StormSky(cv, 470, 300, 140, 181);
    Canvas yard(kW, kH);
    Stage ys = On(yard);
    cairo_t* yc = yard.cr();
    // The yard's ground and the sea beyond its edge on the left.
    cairo_rectangle(yc, 0, 470, kW, kH - 470);
    PaintV(yc, 470, kH, Mix(pal::Teal, pal::Azure, 0.3), Darker(pal::Teal, 0.3));
    Poly(yc, {260, 560, kW + 10, 520, kW + 10, kH + 10, 160, kH + 10});
    PaintV(yc, 520, kH, Mix(pal::Stone, pal::Cream, 0.3), Darker(pal::Stone, 0.2));
    cairo_move_to(yc, 260, 560);
    cairo_line_to(yc, 160, kH + 10);
    Pen(yc, Lighter(pal::Stone, 0.3), 3);
    BoatShed(ys, 880, 560, 420);
    // A boat on the slipway, its ribs still bare at the stern.
    {
        cairo_save(yc);
        cairo_translate(yc, 760, 640);
        cairo_rotate(yc, -0.08);
        auto hull = [](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_move_to(k, -220, -60);
            cairo_line_to(k, 220, -80);
            cairo_curve_to(k, 200, -10, 160, 20, 100, 24);
            cairo_line_to(k, -180, 24);
            cairo_curve_to(k, -210, 10, -220, -30, -220, -60);
            cairo_close_path(k);
        };
        cairo_save(yc);
        hull(yc);
        cairo_clip(yc);
        cairo_rectangle(yc, -40, -90, 280, 130);
        PaintV(yc, -90, 24, Lighter(pal::Wood, 0.2), Darker(pal::Wood, 0.15));
        for (double py = -70; py < 30; py += 14) {
            cairo_move_to(yc, -40, py);
            cairo_line_to(yc, 240, py - 8);
        }
        Pen(yc, WithAlpha(pal::WoodDark, 0.5), 1.5);
        cairo_restore(yc);
        for (double rx = -210; rx < -40; rx += 22) {
            cairo_move_to(yc, rx, -62 - (rx + 220) * 0.045);
            cairo_curve_to(yc, rx - 4, -20, rx, 10, rx + 6, 24);
        }
        Pen(yc, pal::Wood, 6);
        cairo_move_to(yc, -220, 24);
        cairo_line_to(yc, 110, 24);
        Pen(yc, pal::WoodDark, 8);
        hull(yc);
        Pen(yc, WithAlpha(pal::WoodDark, 0.6), 2);
        cairo_restore(yc);
        for (double px : {560.0, 700.0, 840.0, 960.0}) {
            cairo_rectangle(yc, px, 660, 18, 40);
            PaintVEdged(yc, 660, 700, pal::Wood, pal::WoodDark, 1.5);
        }
    }
    // Timber stacked by the shed.
    for (int i = 0; i < 5; ++i) {
        RoundedRect(yc, 1080 + i * 6, 640 - i * 16, 220 - i * 12, 16, 3);
        PaintEdged(yc, i % 2 ? pal::Wood : Lighter(pal::Wood, 0.15), 1.5);
    }
    // Its torn footing.
    cairo_rectangle(yc, 370, 576, 100, 22);
    PaintVEdged(yc, 576, 598, pal::Stone, Darker(pal::Stone, 0.3), 2);
    Rubble(ys, 340, 520, 600, 30, 182, 11);
    ApplyGrade(yard, kStormNight);
    Lay(cv, yard);
    // The crane, reaching over the shed, leaning and falling onto it; the
    // lightning catches it.
    {
        Canvas crane(kW, kH);
        Stage cs = On(crane);
        cairo_t* kc = crane.cr();
        cairo_save(kc);
        // The crane's foot sits at (420, 590) by the torn footing. The negative x scale mirrors it
        // so that the boom reaches right over the shed, and the 0.62 rad turn leans it that way.
        cairo_translate(kc, 420, 590);
        cairo_rotate(kc, 0.62);
        cairo_scale(kc, -2.3, 2.3);
        Crane(cs, true);
        cairo_restore(kc);
        ApplyGrade(crane, {Rgba{0.72, 0.7, 0.9, 1}, 0.85, Rgba{0.11, 0.13, 0.25, 0.05}});
        Lay(cv, crane);
    }
    // The fall: arcs of motion behind the boom, the snapped cable whipping.
    for (int i = 0; i < 4; ++i) {
        const double r = 330 + i * 40;
        cairo_new_sub_path(cr);
        cairo_arc(cr, 420, 590, r, -kPi / 2 + 0.05, -kPi / 2 + 0.55);
        Pen(cr, WithAlpha(Hex(0xDDE6F0), 0.4 - i * 0.07), 3);
    }
    cairo_move_to(cr, 700, 250);
    cairo_curve_to(cr, 760, 300, 700, 360, 780, 420);
    Pen(cr, WithAlpha(Hex(0xDDE6F0), 0.6), 2);
    // The wind: long streaks and flying leaves and planks.
    SceneRng rng(183);
    for (int i = 0; i < 40; ++i) {
        const double x = rng.Range(-100, kW), y = rng.Range(40, 700), l = rng.Range(80, 220);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + l * 0.3, y - 6, x + l * 0.7, y + 6, x + l, y - 2);
        const double a = rng.Range(0.15, 0.35), width = rng.Range(1.5, 3);
        Pen(cr, WithAlpha(Hex(0xDDE6F0), a), width);
    }
    for (int i = 0; i < 16; ++i) {
        const double x = rng.Range(100, kW - 100), y = rng.Range(100, 600), rot = rng.Range(0, 360);
        Leaf(cr, x, y, rng.Range(6, 11), rot);
        PaintEdged(cr, Mix(pal::Leaf, pal::Tangerine, rng.Next()), 1);
    }
    for (const auto& p : {std::array<double, 3>{1100, 260, 0.7}, std::array<double, 3>{1220, 360, -0.3}}) {
        cairo_save(cr);
        cairo_translate(cr, p[0], p[1]);
        cairo_rotate(cr, p[2]);
        RoundedRect(cr, -50, -7, 100, 14, 2);
        cairo_restore(cr);
        PaintEdged(cr, Mix(pal::Wood, pal::Stone, 0.35), 1.5);
    }
    Rain(cv, 184, 1000, -0.65, WithAlpha(Hex(0xC9D2F0), 0.4));
    pack.SaveJpeg(kStory + "Raid3.jpg", cv);
}

}  // namespace

// Draws the thirteen scenes, the three flashbacks and the film overlays. Each builds its own
// canvases and saves its pictures; only Scene06, Scene08 and Scene13 read from the pack, and they
// need the character portraits to be there already.
void MakeStoryScenes(Pack& pack) {
    Scene01(pack);
    Scene02(pack);
    Scene03(pack);
    Scene04(pack);
    Scene05(pack);
    Scene06(pack);
    Scene07(pack);
    Scene08(pack);
    Scene09(pack);
    Scene10(pack);
    Scene11(pack);
    Scene12(pack);
    Scene13(pack);
    Raid1(pack);
    Raid2(pack);
    Raid3(pack);
    MakeFilmLook(pack);
}

}  // namespace gp

// The story dialogs' pictures: the thirteen townsfolk who talk in the story
// scenes, the speech balloon they talk in, the golden flourish set around a
// chapter title and the scenes' Skip button.
//
// Each portrait is a bust on a 300 x 420 picture: head, shoulders and chest,
// standing on the bottom edge and centred (the game holds it by the middle of
// its bottom edge). Each character is known at a glance by the outline of the hat or
// hair, by colour and by one thing in hand.
#include "families.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace gp {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPortraitW = 300;
constexpr int kPortraitH = 420;
// Horizontal centre of every portrait, 150 px. Figures are laid out as offsets from it, and
// mirrored parts use kMid + s * dx with s = -1 for the left and 1 for the right.
constexpr double kMid = kPortraitW / 2.0;

// cairo_arc and cairo_rotate take radians, while the Leaf, Star and RegularPolygon helpers take
// degrees, so angles are converted here when calling cairo directly.
double Rad(double deg) { return deg * kPi / 180.0; }

// Looks up a dialog word for a language. Only the English "skip" entry is listed, and the lookup
// itself is done by LookUpWord. The table is a function-local static, so it is built once on first
// use.
std::string StoryWord(const std::string& language, const std::string& key) {
    static const WordTable words = {
        {"English", {{"skip", "Skip"}}},
    };
    return LookUpWord(words, language, key);
}

// ---- drawing helpers ----

// Fills a shape with its colour lit from the top (light at y0, a little darker
// at y1) and outlines it in the colour's own dark tone.
void Solid(cairo_t* cr, const PathFn& path, const Rgba& c, double y0, double y1, double line = 2.5, double rim = 0.5) {
    // Starts a fresh path so nothing a caller left behind gets filled with the shape. The closing
    // new_path likewise leaves nothing over for the next call.
    cairo_new_path(cr);
    path(cr);
    // FillVertical keeps the path, so the outline below strokes exactly the filled shape. The
    // light tone sits at y0 and the dark one at y1. Passing the shape's own top and bottom spreads
    // the whole gradient over it; a wider range makes it flatter.
    FillVertical(cr, y0, y1, Lighter(c, 0.22), Darker(c, 0.1));
    // line = 0 skips the outline, for shapes that sit inside others such as kite panels or ears.
    // The outline is c darkened by rim, so a lower rim, as on the white beards, gives a softer
    // edge.
    if (line > 0)
        Stroke(cr, Darker(c, rim), line);
    cairo_new_path(cr);
}

// The same for round things: the light sits up and left of (cx, cy).
void Ball(cairo_t* cr, const PathFn& path, const Rgba& c, double cx, double cy, double r, double line = 2.5) {
    cairo_new_path(cr);
    path(cr);
    // Radial lighting: lightened c at the highlight, c itself in the middle, darkened c at radius
    // r. r should be about the shape's own radius, or the shading stops short of the edge or
    // overshoots it.
    FillLit(cr, cx, cy, r, Lighter(c, 0.45), c, Darker(c, 0.22));
    if (line > 0)
        Stroke(cr, Darker(c, 0.5), line);
    cairo_new_path(cr);
}

// Form shading over a drawn shape: clear at x0, darkest at x1 (away from the light).
void Shade(Canvas& cv, const PathFn& path, double x0, double x1, double strength) {
    cairo_t* cr = cv.cr();
    // The save/restore pair undoes the clip at the end, so later drawing is not confined to this
    // shape.
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    // The gradient runs along x only: transparent ink before x0, ink at `strength` opacity at x1
    // and beyond (cairo pads a linear gradient past its ends). Head shades from cx + 0.1 rx to cx
    // + 1.05 rx, so the left of the face stays clear and the right cheek darkens most.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, pal::Ink.r, pal::Ink.g, pal::Ink.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, pal::Ink.r, pal::Ink.g, pal::Ink.b, strength);
    cairo_set_source(cr, p);
    // Paint covers the whole clip, so the shading follows the shape's exact outline, including the
    // inner half of an outline stroke already drawn.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// A soft shadow of `caster` falling only on `onto`.
void CastOnto(Canvas& cv, const PathFn& onto, const PathFn& caster, double dx, double dy, double blur, double alpha) {
    // The shadow is painted before the caster exists. Callers therefore draw `onto` first, call
    // this, then draw the caster on top; in the other order the shadow would cover the caster.
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    onto(cr);
    // Clipping to the receiving shape makes the blurred shadow land only there, never on empty
    // canvas beside it.
    cairo_clip(cr);
    cairo_new_path(cr);
    cv.Shadow(caster, dx, dy, blur, WithAlpha(pal::Ink, alpha));
    // Restore lifts the clip again, so the caster drawn next is not trimmed to `onto`.
    cairo_restore(cr);
}

// Draws `paint` with the canvas clipped to `clip` (patterns on clothes).
void Within(Canvas& cv, const PathFn& clip, const std::function<void(cairo_t*)>& paint) {
    // The clip lasts only for `paint`. A callback may add its own clip inside, and cairo
    // intersects the two; Frank's reflective stripes use this to show only where body and vest
    // panel overlap.
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    clip(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    paint(cr);
    cairo_restore(cr);
}

// A soft light spot (glints, glows): `c` at the centre fading out at radius r.
void Spot(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    // Radial gradient from full colour at the centre to zero alpha at radius r. Filling a circle
    // of exactly radius r means the spot has no hard edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    // Any open path left by the caller would otherwise be filled together with the spot.
    cairo_new_path(cr);
    Circle(cr, x, y, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}



// Shoulders and chest from the neck line at y `top` down past the bottom edge:
// half width hw at the shoulders, nw at the neck, the shoulder's round falling
// by `drop`; the sides widen by `flare` toward the bottom.
void Torso(cairo_t* cr, double cx, double top, double hw, double nw, double drop, double flare) {
    // Uses a new sub-path rather than a new path, so the torso can be appended to whatever a
    // caller is building.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - nw, top);
    // Shoulder curve. Its first control point stays at neck height, 60% of the way out, so the
    // line leaves the neck flat before rounding down to (cx - hw, top + drop). With Bill's numbers
    // the neck ends are x 120 and 180 on y 286, and the shoulders are x 22 and 278 on y 330.
    cairo_curve_to(cr, cx - nw - (hw - nw) * 0.6, top, cx - hw, top + drop * 0.3, cx - hw, top + drop);
    // The sides run 6 px past the bottom edge, so the outline's bottom stroke falls outside the
    // picture and the chest looks cut by the frame. With Bill's flare of 4, the bottom corners are
    // at x 18 and 282.
    cairo_line_to(cr, cx - hw - flare, kPortraitH + 6);
    cairo_line_to(cr, cx + hw + flare, kPortraitH + 6);
    cairo_line_to(cr, cx + hw, top + drop);
    cairo_curve_to(cr, cx + hw, top + drop * 0.3, cx + nw + (hw - nw) * 0.6, top, cx + nw, top);
    cairo_close_path(cr);
}

// ---- heads and faces ----

struct Look {
    // Every face feature is measured from this centre; portraits mostly move cy to seat the head
    // on its neck.
    double cx = kMid, cy = 200;  // head centre
    double rx = 58, ry = 62;     // head half width and half height
    double jaw = 0.65;           // 0.55 narrow chin .. 0.85 square jaw
    Rgba skin = Hex(0xF4CDB0);
    Rgba brow = pal::WoodDark;
    Rgba iris = pal::WoodDark;
    // eyeDx is each eye's distance from the middle, eyeY how far below cy the eyes sit. eyeSize
    // scales the whole eye: white, iris, pupil and glint.
    double eyeDx = 23, eyeY = 6, eyeSize = 1.0;
    // browY is how far above the eye line the brows sit. A positive browTilt lowers the outer end
    // of each brow, a negative one raises it. browWidth is the stroke width.
    double browY = 21, browTilt = 2, browWidth = 5.5;
    double lids = 0.12;  // how far the upper lids come down (calm or sleepy looks)
    bool lashes = false;
    // mouthY is measured below cy. smileWidth is the half width out to each corner. smileDepth is
    // how far the curve sags, or how deep the opening is for a grin.
    double mouthY = 40, smileWidth = 15, smileDepth = 7;
    bool grin = false;
    bool mouth = true;  // false: the character draws the mouth (under a beard)
    // Used directly as the opacity of the coral cheek spots, so 0 draws none.
    double cheeks = 0.3;
    // Number of mirrored freckle pairs; Freckles caps it at the seven in its table.
    int freckles = 0;
    // noseY is measured below cy; noseSize scales the nose ellipse and its highlight.
    double noseY = 22, noseSize = 1.0;
};

// Outline colour for skin: the skin darkened by 45% and pulled a quarter of the way toward
// WoodDark. Light and dark skins each get an outline in their own hue.
Rgba SkinLine(const Look& f) { return Mix(Darker(f.skin, 0.45), pal::WoodDark, 0.25); }

void HeadPath(cairo_t* cr, const Look& f) {
    // 0.5523 is the usual control-point factor for drawing a quarter ellipse as one cubic Bézier,
    // so the top half of the head is a true half ellipse with half axes rx and ry.
    const double k = 0.5523, cx = f.cx, cy = f.cy, rx = f.rx, ry = f.ry;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - ry);
    cairo_curve_to(cr, cx + rx * k, cy - ry, cx + rx, cy - ry * k, cx + rx, cy);
    // The lower half is not elliptical. The side control points drop to 0.62 ry, and the chin
    // controls sit jaw * rx from the middle. With rx 58 and jaw 0.65 they lie 37.7 px either side
    // of the chin point; a larger jaw spreads them for a squarer chin.
    cairo_curve_to(cr, cx + rx, cy + ry * 0.62, cx + rx * f.jaw, cy + ry, cx, cy + ry);
    cairo_curve_to(cr, cx - rx * f.jaw, cy + ry, cx - rx, cy + ry * 0.62, cx - rx, cy);
    cairo_curve_to(cr, cx - rx, cy - ry * k, cx - rx * k, cy - ry, cx, cy - ry);
    cairo_close_path(cr);
}

void Ears(Canvas& cv, const Look& f) {
    cairo_t* cr = cv.cr();
    for (int s : {-1, 1}) {
        // Each ear sits 2 px inside the head's side and 10 px below its centre. Head draws the
        // ears before the face, so the head covers their inner halves.
        const double ex = f.cx + s * (f.rx - 2), ey = f.cy + 10;
        auto ear = [&](cairo_t* c) { Ellipse(c, ex, ey, 12, 15); };
        // Filled without an outline; the outline is stroked just after in SkinLine, the same
        // colour as the head's.
        Ball(cr, ear, f.skin, ex, ey, 15, 0);
        ear(cr);
        Stroke(cr, SkinLine(f), 2.5);
        cairo_new_sub_path(cr);
        // The inner fold is a 160° arc that opens toward the face: 100°..260° on the left ear and
        // -80°..80° on the right, nudged 1 px outward.
        cairo_arc(cr, ex + s * 1, ey, 6.5, s < 0 ? Rad(100) : Rad(-80), s < 0 ? Rad(260) : Rad(80));
        Stroke(cr, WithAlpha(SkinLine(f), 0.6), 2);
    }
}

void Neck(Canvas& cv, const Look& f, double halfW, double bottom) {
    // The neck starts 0.45 ry below the head centre, well inside the head, so the head drawn
    // afterwards hides the join. For Bill (cy 204, ry 64) that is y 232.8, running down to top +
    // 16 = 302.
    const double top = f.cy + f.ry * 0.45;
    auto neck = [&](cairo_t* c) { RoundedRect(c, f.cx - halfW, top, halfW * 2, bottom - top, 8); };
    // Slightly darker skin than the face. Rim 0.42 gives a softer outline than Solid's default of
    // 0.5.
    Solid(cv.cr(), neck, Darker(f.skin, 0.05), top, bottom, 2.5, 0.42);
    // The head's outline throws a shadow 10 px down onto the neck, so the chin reads as standing
    // in front of it.
    CastOnto(
        cv, neck, [&](cairo_t* c) { HeadPath(c, f); }, 2, 10, 14, 0.4);
}

void Eye(Canvas& cv, const Look& f, double ex, double ey, int side) {
    cairo_t* cr = cv.cr();
    // All eye sizes scale with eyeSize. The white is 9 by 11 at size 1 and 9.9 by 12.1 at Bobby's
    // 1.1.
    const double s = f.eyeSize, rx = 9 * s, ry = 11 * s;
    auto white = [&](cairo_t* c) { Ellipse(c, ex, ey, rx, ry); };
    // The white is filled here. Its path is then reused as the clip for iris and lid and as the
    // outline, so nothing inside spills past the eye's edge.
    white(cr);
    FillVertical(cr, ey - ry, ey + ry, pal::White, Hex(0xE9E4F0));
    cairo_new_path(cr);
    Within(cv, white, [&](cairo_t* c) {
        // The iris sits 0.6 right and 2.2 below the centre of the white; pupil and glint are
        // placed from it.
        const double ix = ex + 0.6 * s, iy = ey + 2.2 * s;
        Circle(c, ix, iy, 7 * s);
        FillLit(c, ix, iy, 7 * s, Lighter(f.iris, 0.35), f.iris, Darker(f.iris, 0.4));
        cairo_new_path(c);
        Circle(c, ix, iy + 0.4 * s, 3.7 * s);
        SetColour(c, pal::Ink);
        cairo_fill(c);
        // The glint sits up and to the left of the pupil, on the same side as the top-left light
        // FillLit uses.
        Circle(c, ix - 2.3 * s, iy - 2.2 * s, 2.2 * s);
        SetColour(c, pal::White);
        cairo_fill(c);
        if (f.lids > 0) {
            // The upper lid, in skin, down to its line.
            const double ly = ey - ry + 2 * ry * f.lids;
            cairo_move_to(c, ex - rx - 2, ly + 2);
            cairo_curve_to(c, ex - rx * 0.4, ly - 2.5, ex + rx * 0.4, ly - 2.5, ex + rx + 2, ly + 2);
            // The lid shape is closed above the top of the white, and the clip trims it to the
            // eye.
            cairo_line_to(c, ex + rx + 2, ey - ry - 2);
            cairo_line_to(c, ex - rx - 2, ey - ry - 2);
            cairo_close_path(c);
            SetColour(c, Darker(f.skin, 0.06));
            cairo_fill(c);
            // The lid edge is traced a second time and stroked in dark skin, giving the lid a
            // line.
            cairo_move_to(c, ex - rx - 2, ly + 2);
            cairo_curve_to(c, ex - rx * 0.4, ly - 2.5, ex + rx * 0.4, ly - 2.5, ex + rx + 2, ly + 2);
            Stroke(c, Darker(f.skin, 0.6), 2.4);
        }
    });
    // The outline is stroked after the clipped content, so neither iris nor lid can cover it.
    white(cr);
    Stroke(cr, WithAlpha(Darker(f.skin, 0.55), 0.8), 1.4);
    // The upper lash line, heavier.
    cairo_save(cr);
    cairo_translate(cr, ex, ey);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    // 198°..342° is the top of the ellipse (y points down) minus 18° at each end, so the heavy
    // lash line stops short of the corners.
    cairo_arc(cr, 0, 0, 1, Rad(198), Rad(342));
    cairo_restore(cr);
    Stroke(cr, Mix(pal::Ink, f.brow, 0.2), 3);
    // Two short flicks at the outer corner. `side` (-1 for the left eye, 1 for the right) makes
    // them point outward on each eye.
    if (f.lashes) {
        const double ox = ex + side * rx * 0.9, oy = ey - ry * 0.45;
        cairo_move_to(cr, ox, oy);
        cairo_line_to(cr, ox + side * 5 * s, oy - 4 * s);
        cairo_move_to(cr, ox - side * 3 * s, oy - ry * 0.35);
        cairo_line_to(cr, ox + side * 1 * s, oy - ry * 0.35 - 5 * s);
        Stroke(cr, pal::Ink, 2.2);
    }
}

void Brows(Canvas& cv, const Look& f) {
    cairo_t* cr = cv.cr();
    for (int s : {-1, 1}) {
        // The brow sits browY above the eye line. With the defaults eyeY 6 and browY 21, it is 15
        // px above the head centre.
        const double ex = f.cx + s * f.eyeDx, by = f.cy + f.eyeY - f.browY;
        // Each brow runs from 10 px inside the eye centre to 12 px outside it, mirrored by s.
        const double ix = ex - s * 10, ox = ex + s * 12;
        cairo_move_to(cr, ix, by + 1);
        cairo_curve_to(cr, ix + s * 6, by - 5, ox - s * 7, by - 5, ox, by + f.browTilt);
        // Stroked twice over the same curve: first 2 px wider in a darker tone, then in the brow
        // colour, which leaves a 1 px dark edge on each side.
        Stroke(cr, Darker(f.brow, 0.3), f.browWidth + 2);
        cairo_move_to(cr, ix, by + 1);
        cairo_curve_to(cr, ix + s * 6, by - 5, ox - s * 7, by - 5, ox, by + f.browTilt);
        Stroke(cr, f.brow, f.browWidth);
    }
}

void Nose(Canvas& cv, const Look& f) {
    cairo_t* cr = cv.cr();
    const double nx = f.cx, ny = f.cy + f.noseY, n = f.noseSize;
    // An ellipse 9n by 7.5n. Carlos's noseSize of 1.35 makes it about 12.2 by 10.1.
    auto nose = [&](cairo_t* c) { Ellipse(c, nx, ny, 9 * n, 7.5 * n); };
    nose(cr);
    // A little coral in the base and shade tones makes the nose warmer than the face around it.
    FillLit(cr, nx, ny, 9 * n, Lighter(f.skin, 0.3), Mix(f.skin, pal::Coral, 0.1),
            Darker(Mix(f.skin, pal::Coral, 0.15), 0.12));
    cairo_new_path(cr);
    // Only the lower arc, 15°..165°, is outlined. It uses the same scale-then-restore idiom as the
    // lash line so the stroke width stays even, and the upper edge melts into the face.
    cairo_save(cr);
    cairo_translate(cr, nx, ny);
    cairo_scale(cr, 9 * n, 7.5 * n);
    cairo_arc(cr, 0, 0, 1, Rad(15), Rad(165));
    cairo_restore(cr);
    Stroke(cr, SkinLine(f), 2.2);
    // Highlight up and to the left, toward the light.
    Spot(cr, nx - 3 * n, ny - 2.5 * n, 3.5 * n, WithAlpha(pal::White, 0.6));
}

void Cheeks(Canvas& cv, const Look& f) {
    if (f.cheeks <= 0)
        return;
    // Blush spots sit 13 px outside each eye and 24 px below the eye line, radius 15, with opacity
    // taken straight from cheeks.
    for (int s : {-1, 1})
        Spot(cv.cr(), f.cx + s * (f.eyeDx + 13), f.cy + f.eyeY + 24, 15, WithAlpha(pal::Coral, f.cheeks));
}

void Freckles(Canvas& cv, const Look& f) {
    // Offsets for one side of the face: x outward from the middle, y below the eye line. Each
    // offset is mirrored with s.
    static const double spots[][2] = {{16, 15}, {24, 19}, {31, 14}, {20, 25}, {29, 25}, {36, 21}, {12, 21}};
    cairo_t* cr = cv.cr();
    const Rgba c = WithAlpha(Darker(Mix(f.skin, pal::Wood, 0.6), 0.1), 0.75);
    // `freckles` picks how many rows of the table to use, capped at 7. Daisy's 3 draws the first
    // three rows on each side, six dots in all; 0 or less draws none.
    for (int i = 0; i < std::min<int>(f.freckles, 7); ++i)
        for (int s : {-1, 1}) {
            Circle(cr, f.cx + s * spots[i][0], f.cy + f.eyeY + spots[i][1], 1.9);
            SetColour(cr, c);
            cairo_fill(cr);
        }
}

void Mouth(Canvas& cv, const Look& f) {
    cairo_t* cr = cv.cr();
    const double mx = f.cx, my = f.cy + f.mouthY, w = f.smileWidth, d = f.smileDepth;
    // Lip colour mixes darkened skin with coral, so it suits every skin tone.
    const Rgba lip = Mix(Darker(f.skin, 0.6), pal::Coral, 0.25);
    if (f.grin) {
        // The open grin has a deep lower curve, with controls 2.4 d below the corners, closed by a
        // shallow upper curve 1.5 px below the middle. With smileDepth 6 the lower controls sit
        // 14.4 px under the corners.
        auto open = [&](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, mx - w, my - 2);
            cairo_curve_to(c, mx - w * 0.7, my + d * 2.4, mx + w * 0.7, my + d * 2.4, mx + w, my - 2);
            cairo_curve_to(c, mx + w * 0.4, my + 1.5, mx - w * 0.4, my + 1.5, mx - w, my - 2);
            cairo_close_path(c);
        };
        open(cr);
        SetColour(cr, Mix(pal::Ink, pal::Coral, 0.35));
        cairo_fill(cr);
        // Teeth and tongue are clipped to the opening: a white band over its top 7 px and a light
        // coral tongue low inside.
        Within(cv, open, [&](cairo_t* c) {
            cairo_rectangle(c, mx - w - 2, my - 4, 2 * w + 4, 7);
            SetColour(c, pal::White);
            cairo_fill(c);
            Ellipse(c, mx + 2, my + d * 2.2, w * 0.55, d * 0.9);
            SetColour(c, Lighter(pal::Coral, 0.15));
            cairo_fill(c);
        });
        // The lip outline is stroked last so the teeth don't cover it.
        open(cr);
        Stroke(cr, lip, 2.5);
        // A grin skips the closed smile below.
        return;
    }
    cairo_move_to(cr, mx - w, my);
    // Closed smile: one curve sagging toward smileDepth, then a short slanted tick at each corner.
    cairo_curve_to(cr, mx - w * 0.45, my + d, mx + w * 0.45, my + d, mx + w, my);
    Stroke(cr, lip, 3);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, mx + s * (w + 1), my - 3);
        cairo_line_to(cr, mx + s * (w - 1), my + 2);
        Stroke(cr, WithAlpha(lip, 0.7), 2);
    }
}

// Ears, head and face; hair, hats and beards come after.
void Head(Canvas& cv, const Look& f) {
    cairo_t* cr = cv.cr();
    // Ears go first so the head covers their inner halves. Everything after is painted on the face
    // from back to front.
    Ears(cv, f);
    auto head = [&](cairo_t* c) { HeadPath(c, f); };
    head(cr);
    // The radial fill uses the larger half axis so its shading reaches the whole head.
    FillLit(cr, f.cx, f.cy, std::max(f.rx, f.ry), Lighter(f.skin, 0.28), f.skin, Darker(f.skin, 0.1));
    Stroke(cr, SkinLine(f), 2.8);
    Shade(cv, head, f.cx + f.rx * 0.1, f.cx + f.rx * 1.05, 0.14);
    Cheeks(cv, f);
    Freckles(cv, f);
    for (int s : {-1, 1})
        Eye(cv, f, f.cx + s * f.eyeDx, f.cy + f.eyeY, s);
    Brows(cv, f);
    Nose(cv, f);
    // Characters with beards or moustaches set mouth = false and call Mouth themselves once the
    // hair is down.
    if (f.mouth)
        Mouth(cv, f);
}

// ---- hands and things held ----

// A hand closed round something, its knuckles toward angleDeg and the thumb on
// top (or below, with thumbUp false).
// An apron's bib over the body, hung from a neck strap: its top edge at y,
// halfTop each side of the middle, widening to halfBottom at the portrait's
// foot; each strap runs from (strapX, strapY) on the bib up to (neckX, neckY),
// both measured out from the middle. Casts its shadow on the body; the bib's
// outline is returned for what is drawn on it.
PathFn ApronBib(Canvas& cv, const PathFn& body, const Rgba& apron, double y, double halfTop, double halfBottom,
                double strapY, double strapX, double neckY, double neckX) {
    cairo_t* cr = cv.cr();
    // The bib is captured by value because it is returned and used after this function ends. Like
    // Torso, its lower edge runs 6 px past the picture's foot.
    PathFn bib = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        // For Carlos this puts the bib's top at y 342 from x 92 to 208, widening to 72..228 at the
        // foot. His straps run from (98, 344) and (202, 344) up to (116, 294) and (184, 294).
        cairo_move_to(c, kMid - halfTop, y);
        cairo_line_to(c, kMid + halfTop, y);
        cairo_line_to(c, kMid + halfBottom, kPortraitH + 6);
        cairo_line_to(c, kMid - halfBottom, kPortraitH + 6);
        cairo_close_path(c);
    };
    // Straps go first, each stroked twice: a 10 px dark line under a 6.5 px apron-coloured one.
    // The bib drawn next covers their lower ends.
    for (int s : {-1, 1}) {
        for (const auto& [colour, width] : {std::pair{Darker(apron, 0.45), 10.0}, std::pair{apron, 6.5}}) {
            cairo_move_to(cr, kMid + s * strapX, strapY);
            cairo_line_to(cr, kMid + s * neckX, neckY);
            Stroke(cr, colour, width);
        }
    }
    // The bib's shadow goes onto the body before the bib is filled, the order CastOnto needs.
    CastOnto(cv, body, bib, 2, 4, 8, 0.3);
    Solid(cr, bib, apron, y, kPortraitH);
    return bib;
}

void Fist(Canvas& cv, const Look& f, double x, double y, double r, double angleDeg, bool thumbUp = true) {
    cairo_t* cr = cv.cr();
    // t mirrors the creases and thumb across the hand's axis: -1 puts the thumb on the upper side
    // of the local frame, 1 on the lower.
    const double t = thumbUp ? -1 : 1;
    // Runs a path builder with the origin moved to (x, y) and the x axis turned to angleDeg, so
    // the hand's parts are laid out once in local units. The path keeps its placement after the
    // restore.
    auto local = [&](cairo_t* c, const std::function<void(cairo_t*)>& path) {
        cairo_save(c);
        cairo_translate(c, x, y);
        cairo_rotate(c, Rad(angleDeg));
        path(c);
        cairo_restore(c);
    };
    auto palm = [&](cairo_t* c) { local(c, [&](cairo_t* k) { Ellipse(k, 0, 0, r, r * 0.86); }); };
    // Shadow first, then the palm's fill and outline over it.
    cv.Shadow(palm, 2, 3, 6, WithAlpha(pal::Ink, 0.35));
    Ball(cr, palm, f.skin, x, y, r, 0);
    palm(cr);
    Stroke(cr, SkinLine(f), 2.5);
    // Finger creases across the knuckle side.
    local(cr, [&](cairo_t* k) {
        // Three creases across the knuckle side, from local x 0.2 r to 0.95 r. Their y values are
        // mirrored with t so they stay on the same side of the thumb.
        for (double fy : {-0.22, 0.18, 0.55}) {
            cairo_move_to(k, r * 0.2, t * -fy * r);
            cairo_curve_to(k, r * 0.5, t * -fy * r - 1, r * 0.75, t * -fy * r - 1, r * 0.95, t * -fy * r);
        }
    });
    Stroke(cr, WithAlpha(SkinLine(f), 0.75), 1.8);
    auto thumb = [&](cairo_t* c) {
        // The thumb is an ellipse 0.58 r by 0.32 r lying along the palm's upper or lower edge,
        // tipped 8° in the direction given by t.
        local(c, [&](cairo_t* k) { Ellipse(k, r * 0.15, t * r * 0.55, r * 0.58, r * 0.32, t * 8); });
    };
    // The thumb's light centre is placed half a radius above (x, y) in picture space, whatever the
    // hand's angle.
    Ball(cr, thumb, Lighter(f.skin, 0.05), x, y - r * 0.5, r * 0.6, 0);
    thumb(cr);
    Stroke(cr, SkinLine(f), 2.2);
}

// A forearm in its sleeve, from (x0, y0) (usually below the picture) to the
// wrist at (x1, y1), with a cuff; its shadow falls on `onto`.
void Sleeve(Canvas& cv, const PathFn& onto, double x0, double y0, double x1, double y1, double r0, double r1,
            const Rgba& c, const Rgba& cuff) {
    cairo_t* cr = cv.cr();
    // A tapered capsule: radius r0 at the far end, usually below the picture, and r1 at the wrist.
    auto arm = [&](cairo_t* k) { Capsule(k, x0, y0, x1, y1, r0, r1); };
    // The arm's shadow falls on `onto` first, then the sleeve is drawn over it.
    CastOnto(cv, onto, arm, 3, 5, 10, 0.35);
    // The gradient spans the arm's vertical extent; the form shading spans its horizontal extent
    // plus r0.
    Solid(cr, arm, c, std::min(y0, y1) - r1, std::max(y0, y1));
    Shade(cv, arm, std::min(x0, x1), std::max(x0, x1) + r0, 0.18);
    // The cuff: a band across the arm just before the wrist.
    const double len = std::hypot(x1 - x0, y1 - y0), ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    // The cuff centre is 0.6 r1 back from the wrist. For Bill that is 13.2 px back, at about
    // (107.2, 403.5).
    const double bx = x1 - ux * r1 * 0.6, by = y1 - uy * r1 * 0.6;
    // The band is a 10 px capsule along the arm, 1.5 px wider than the wrist on each side, so it
    // stands proud of the sleeve.
    auto band = [&](cairo_t* k) { Capsule(k, bx - ux * 5, by - uy * 5, bx + ux * 5, by + uy * 5, r1 + 1.5, r1 + 1.5); };
    Solid(cr, band, cuff, by - r1, by + r1, 2.2);
}

// The whole figure gets one soft shadow down and to the right, then is saved.
void SavePortrait(Pack& pack, const std::string& name, Canvas& fig) {
    // A fresh canvas. The shadow goes down first and the figure is painted over it, so the shadow
    // shows only where the figure is transparent.
    Canvas out(kPortraitW, kPortraitH);
    // An alpha-only surface holds the figure's coverage, shifted 5 px right and 3 px down.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, kPortraitW, kPortraitH);
    cairo_t* m = cairo_create(mask);
    // Painting an RGBA source onto an A8 target keeps only its alpha.
    cairo_set_source_surface(m, fig.Surface(), 5, 3);
    cairo_paint(m);
    cairo_destroy(m);
    // cairo requires a flush before an image surface's pixels are touched directly, and mark_dirty
    // afterwards, or it may keep using stale data.
    cairo_surface_flush(mask);
    // The mask is blurred in place with radius 4, softening the shadow's edge.
    BoxBlur(cairo_image_surface_get_data(mask), kPortraitW, kPortraitH, cairo_image_surface_get_stride(mask), 1, 4);
    cairo_surface_mark_dirty(mask);
    cairo_t* cr = out.cr();
    SetColour(cr, WithAlpha(pal::Ink, 0.28));
    // Ink at 28% opacity painted through the blurred mask gives the soft drop shadow.
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_surface_destroy(mask);
    cairo_set_source_surface(cr, fig.Surface(), 0, 0);
    cairo_paint(cr);
    // Saved as gfx/Characters/<name>.png. The name may contain a space, as "John D" does.
    pack.SavePng("gfx/Characters/" + name + ".png", out);
}

// A row of round buttons (brass or cloth).
void Button(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    auto b = [&](cairo_t* k) { Circle(k, x, y, r); };
    // A lit disc with its outline, then a faint ring at half the radius inside it.
    Ball(cr, b, c, x, y, r, 1.8);
    Circle(cr, x, y, r * 0.5);
    Stroke(cr, WithAlpha(Darker(c, 0.45), 0.6), 1.2);
}

// A hairline band of short soft strokes (hair texture), in a lighter tone.
void Strands(cairo_t* cr, const Rgba& c, std::initializer_list<double> xyxyxy) {
    const double* p = xyxyxy.begin();
    // Reads the list six numbers at a time: start point, one control point used twice, end point.
    // Numbers left over short of a full six are ignored.
    for (std::size_t i = 0; i + 5 < xyxyxy.size(); i += 6) {
        cairo_move_to(cr, p[i], p[i + 1]);
        cairo_curve_to(cr, p[i + 2], p[i + 3], p[i + 2], p[i + 3], p[i + 4], p[i + 5]);
    }
    // All strands go into one path and are stroked together at 2 px.
    Stroke(cr, c, 2);
}

// ---- the townsfolk ----

// Bill, the old harbour master: white beard, navy peaked cap with a gold anchor,
// navy reefer jacket with brass buttons, a brass spyglass.
void Bill(Pack& pack) {
    Canvas cv(kPortraitW, kPortraitH);
    cairo_t* cr = cv.cr();
    Look f;
    f.cy = 204;
    f.rx = 60;
    f.ry = 64;
    f.jaw = 0.62;
    f.skin = Hex(0xF4CDB0);
    f.brow = Hex(0xF4F2F8);
    f.browWidth = 8;
    f.browTilt = 5;
    f.iris = pal::Azure;
    f.lids = 0.2;
    // The beard is drawn after Head, and Mouth is then called by hand on top of it.
    f.mouth = false;
    f.cheeks = 0.42;
    const Rgba navy = Mix(pal::Night, pal::Azure, 0.3);
    const Rgba beard = Hex(0xF3F1F7);
    // Neck line at y 286; body, shirt, lapels and buttons are all placed relative to it.
    const double top = 286;
    auto body = [&](cairo_t* c) { Torso(c, kMid, top, 128, 30, 44, 4); };
    Solid(cr, body, navy, top, kPortraitH);
    // A cream shirt wedge from the neck down to a point 80 px below it. The lapels drawn next
    // cover its sides.
    auto shirt = [&](cairo_t* c) { Poly(c, {kMid - 34, top - 4, kMid + 34, top - 4, kMid, top + 80}); };
    Solid(cr, shirt, pal::Cream, top, top + 80, 2);
    for (int s : {-1, 1}) {
        auto lapel = [&](cairo_t* c) {
            Poly(c, {kMid + s * 33, top - 3, kMid + s * 3, top + 84, kMid + s * 30, top + 70, kMid + s * 62, top + 26});
        };
        Solid(cr, lapel, Lighter(navy, 0.1), top, top + 84, 2.2);
        // Two brass buttons each side, 32 px from the middle, at y 386 and 416.
        for (double by : {top + 100.0, top + 130.0})
            Button(cr, kMid + s * 32, by, 7.5, pal::Gold);
    }
    Shade(cv, body, kMid - 30, kMid + 130, 0.3);
    // Neck before head, so the head covers the neck's top.
    Neck(cv, f, 26, top + 16);
    Head(cv, f);
    // White hair below the cap, over the ears.
    for (int s : {-1, 1}) {
        auto tuft = [&](cairo_t* c) {
            Circle(c, kMid + s * 60, f.cy - 16, 13);
            Circle(c, kMid + s * 55, f.cy - 32, 13);
            Circle(c, kMid + s * 64, f.cy - 2, 9);
        };
        Solid(cr, tuft, beard, f.cy - 46, f.cy + 8, 2.2, 0.3);
    }
    // The beard: from the temples round the jaw to a soft point on the chest.
    auto beardPath = [&](cairo_t* c) {
        const double cx = kMid, cy = f.cy;
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - 62, cy - 4);
        cairo_curve_to(c, cx - 54, cy + 18, cx - 40, cy + 26, cx - 26, cy + 32);
        cairo_curve_to(c, cx - 14, cy + 36, cx + 14, cy + 36, cx + 26, cy + 32);
        cairo_curve_to(c, cx + 40, cy + 26, cx + 54, cy + 18, cx + 62, cy - 4);
        cairo_curve_to(c, cx + 74, cy + 40, cx + 66, cy + 84, cx + 40, cy + 104);
        cairo_curve_to(c, cx + 24, cy + 116, cx + 10, cy + 120, cx, cy + 126);
        cairo_curve_to(c, cx - 10, cy + 120, cx - 24, cy + 116, cx - 40, cy + 104);
        cairo_curve_to(c, cx - 66, cy + 84, cx - 74, cy + 40, cx - 62, cy - 4);
        cairo_close_path(c);
    };
    // The beard casts onto the jacket before it is filled.
    CastOnto(cv, body, beardPath, 3, 6, 10, 0.35);
    Solid(cr, beardPath, beard, f.cy, f.cy + 126, 2.5, 0.32);
    Shade(cv, beardPath, kMid, kMid + 72, 0.16);
    // Thirty numbers give five strands: two on each side and one down the middle.
    Strands(cr, WithAlpha(Darker(beard, 0.2), 0.8),
            {kMid - 44, f.cy + 40, kMid - 46, f.cy + 62,  kMid - 34, f.cy + 84, kMid - 22, f.cy + 60,
             kMid - 24, f.cy + 84, kMid - 14, f.cy + 104, kMid + 44, f.cy + 40, kMid + 46, f.cy + 62,
             kMid + 34, f.cy + 84, kMid + 22, f.cy + 60,  kMid + 24, f.cy + 84, kMid + 14, f.cy + 104,
             kMid,      f.cy + 70, kMid + 1,  f.cy + 90,  kMid - 1,  f.cy + 110});
    // Mouth under a full moustache.
    f.mouthY = 46;
    f.smileWidth = 12;
    f.smileDepth = 6;
    // Head skipped the mouth. It is drawn now, over the beard, 46 px below centre, and the
    // moustache that follows covers its top.
    Mouth(cv, f);
    auto moustache = [&](cairo_t* c) {
        // Two mirrored halves meeting at the middle, each sweeping out to 38 px and back; both are
        // one path, so one shadow and one fill cover them.
        const double cx = kMid, y = f.cy + 33;
        for (int s : {-1, 1}) {
            cairo_new_sub_path(c);
            cairo_move_to(c, cx, y - 4);
            cairo_curve_to(c, cx + s * 14, y - 10, cx + s * 32, y - 6, cx + s * 38, y + 6);
            cairo_curve_to(c, cx + s * 30, y + 14, cx + s * 14, y + 12, cx, y + 6);
            cairo_close_path(c);
        }
    };
    cv.Shadow(moustache, 1, 3, 5, WithAlpha(pal::Ink, 0.3));
    Solid(cr, moustache, beard, f.cy + 24, f.cy + 46, 2.2, 0.32);
    // The peaked cap: a wide crown, a band with a gold cord and a glossy peak.
    auto crown = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 60, 134);
        cairo_curve_to(c, kMid - 80, 126, kMid - 94, 110, kMid - 84, 98);
        cairo_curve_to(c, kMid - 56, 80, kMid + 56, 80, kMid + 84, 98);
        cairo_curve_to(c, kMid + 94, 110, kMid + 80, 126, kMid + 60, 134);
        cairo_close_path(c);
    };
    auto band = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 61, 128);
        cairo_curve_to(c, kMid - 30, 122, kMid + 30, 122, kMid + 61, 128);
        cairo_line_to(c, kMid + 63, 152);
        cairo_curve_to(c, kMid + 30, 160, kMid - 30, 160, kMid - 63, 152);
        cairo_close_path(c);
    };
    auto peak = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 64, 150);
        cairo_curve_to(c, kMid - 40, 176, kMid + 40, 176, kMid + 64, 150);
        cairo_curve_to(c, kMid + 30, 160, kMid - 30, 160, kMid - 64, 150);
        cairo_close_path(c);
    };
    // The peak's shadow goes on the forehead first. Crown (y 80..134), band (122..160) and peak
    // (150..172) are then drawn back to front, each overlapping the one before.
    CastOnto(
        cv, [&](cairo_t* c) { HeadPath(c, f); }, peak, 1, 8, 12, 0.4);
    Solid(cr, crown, navy, 80, 134);
    Shade(cv, crown, kMid - 20, kMid + 94, 0.28);
    // A faint oval sheen on the crown's left, the lit side.
    Ellipse(cr, kMid - 36, 94, 26, 5, -6);
    SetColour(cr, WithAlpha(pal::White, 0.22));
    cairo_fill(cr);
    Solid(cr, band, Darker(navy, 0.3), 122, 160);
    // The gold cord, stroked twice over the same curve: dark 5 px under gold 3 px.
    cairo_move_to(cr, kMid - 58, 134);
    cairo_curve_to(cr, kMid - 30, 128, kMid + 30, 128, kMid + 58, 134);
    Stroke(cr, Darker(pal::Gold, 0.3), 5);
    cairo_move_to(cr, kMid - 58, 134);
    cairo_curve_to(cr, kMid - 30, 128, kMid + 30, 128, kMid + 58, 134);
    Stroke(cr, pal::Gold, 3);
    Solid(cr, peak, Mix(pal::Ink, navy, 0.35), 150, 172);
    // A light streak along the glossy peak.
    cairo_move_to(cr, kMid - 42, 160);
    cairo_curve_to(cr, kMid - 20, 166, kMid + 4, 167, kMid + 18, 166);
    Stroke(cr, WithAlpha(pal::White, 0.35), 2.5);
    // The anchor badge on the crown's front.
    auto anchor = [&](cairo_t* c) {
        const double ax = kMid, ay = 96;
        cairo_new_sub_path(c);
        cairo_arc(c, ax, ay + 4, 4.5, 0, 2 * kPi);
        cairo_move_to(c, ax, ay + 9);
        cairo_line_to(c, ax, ay + 33);
        cairo_move_to(c, ax - 9, ay + 14);
        cairo_line_to(c, ax + 9, ay + 14);
        cairo_move_to(c, ax - 14, ay + 22);
        cairo_curve_to(c, ax - 12, ay + 32, ax - 6, ay + 34, ax, ay + 34);
        cairo_curve_to(c, ax + 6, ay + 34, ax + 12, ay + 32, ax + 14, ay + 22);
        cairo_move_to(c, ax - 17, ay + 25);
        cairo_line_to(c, ax - 14, ay + 20);
        cairo_line_to(c, ax - 10, ay + 24);
        cairo_move_to(c, ax + 17, ay + 25);
        cairo_line_to(c, ax + 14, ay + 20);
        cairo_line_to(c, ax + 10, ay + 24);
    };
    // The anchor is made of strokes only: ring, shank, stock, arms and flukes. It is stroked wide
    // and dark, then narrower in gold over the same path, for an outline.
    anchor(cr);
    Stroke(cr, Darker(pal::Gold, 0.55), 6);
    anchor(cr);
    Stroke(cr, pal::Gold, 3.4);
    Spot(cr, kMid - 2, 100, 6, WithAlpha(pal::White, 0.7));
    // The spyglass, held across the chest.
    const double x0 = 70, y0 = 402, x1 = 244, y1 = 346;
    // The spyglass axis runs from (70, 402) to (244, 346), 182.8 px long, rising to the right.
    const double len = std::hypot(x1 - x0, y1 - y0), ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    // Writes the point t px along the axis into x and y.
    auto at = [&](double t, double& x, double& y) {
        x = x0 + ux * t;
        y = y0 + uy * t;
    };
    double ax, ay, bx, by;
    struct Tube {
        double t0, t1, r;
    };
    // Three draw tubes, thin to thick. Each starts 8 px before the previous one ends, so every
    // joint is covered by the wider tube drawn after it. The last runs to the far end, len.
    const Tube tubes[] = {{0, 70, 9}, {62, 128, 11.5}, {120, len, 14}};
    for (const Tube& tb : tubes) {
        at(tb.t0, ax, ay);
        at(tb.t1, bx, by);
        auto tube = [&](cairo_t* c) { Capsule(c, ax, ay, bx, by, tb.r, tb.r); };
        cv.Shadow(tube, 2, 4, 6, WithAlpha(pal::Ink, 0.3));
        // The widest tube (radius above 13) is wood, the thinner ones gold. The gradient runs from
        // the tube's upper end (by - r) to its lower end (ay + r), since the axis rises to the
        // right.
        Solid(cr, tube, tb.r > 13 ? Mix(pal::WoodDark, pal::Wood, 0.4) : pal::Gold, by - tb.r, ay + tb.r, 2.2);
        // A gold ring 4 px before each tube's far end.
        at(tb.t1 - 4, bx, by);
        auto ring = [&](cairo_t* c) {
            Capsule(c, bx - ux * 3, by - uy * 3, bx + ux * 3, by + uy * 3, tb.r + 1.5, tb.r + 1.5);
        };
        Solid(cr, ring, pal::Gold, by - tb.r, by + tb.r, 2);
    }
    at(len, bx, by);
    // The lens ellipse is turned to the axis's angle, converted from atan2's radians to degrees.
    auto lens = [&](cairo_t* c) { Ellipse(c, bx, by, 6, 15.5, Rad(0) + std::atan2(uy, ux) * 180 / kPi); };
    Solid(cr, lens, pal::Gold, by - 16, by + 16, 2);
    // Sleeve and fist come last, so the hand grips the spyglass from in front.
    Sleeve(cv, body, 40, 450, 118, 396, 30, 22, navy, Darker(navy, 0.25));
    Fist(cv, f, 128, 386, 20, -20);
    SavePortrait(pack, "Bill", cv);
}

// Colours used by several portraits: the dark hair of Chang, Lee and Pablo, and the ginger of
// Bobby and Jack.
const Rgba kHairBlack = Hex(0x2F2A44);
const Rgba kGinger = Hex(0xE07A3E);

// Bobby, a boy of ten: freckles, ginger hair under a red cap worn backwards,
// a striped shirt and a paper kite on a string.
void Bobby(Pack& pack) {
    Canvas cv(kPortraitW, kPortraitH);
    cairo_t* cr = cv.cr();
    Look f;
    f.cy = 228;
    f.rx = 60;
    f.ry = 58;
    f.jaw = 0.74;
    f.skin = Hex(0xF8D7BC);
    f.brow = kGinger;
    f.browWidth = 5;
    f.browTilt = -1;
    f.browY = 23;
    f.iris = Mix(pal::Leaf, pal::Teal, 0.4);
    f.eyeSize = 1.1;
    // lids 0 skips the eyelid entirely, leaving wide-open eyes.
    f.lids = 0;
    f.grin = true;
    f.mouthY = 34;
    f.smileWidth = 17;
    f.smileDepth = 6;
    // All seven freckle pairs.
    f.freckles = 7;
    f.cheeks = 0.38;
    f.noseY = 20;
    f.noseSize = 0.85;
    const Rgba red = pal::Coral;
    const Rgba stripe = pal::Azure;
    const double top = 304;
    // The kite, high on the right, its tail fluttering down beside him.
    const double kx = 240, ky = 88;
    // The kite comes first, behind everything. Its corners, listed clockwise from the top, are
    // repeated in `corner` below.
    auto kite = [&](cairo_t* c) { Poly(c, {kx - 4, ky - 60, kx + 44, ky - 6, kx + 4, ky + 74, kx - 46, ky + 2}); };
    cv.Shadow(kite, 4, 6, 8, WithAlpha(pal::Ink, 0.3));
    const double cxk = kx - 1, cyk = ky - 2;  // where the sticks cross
    const double corner[4][2] = {{kx - 4, ky - 60}, {kx + 44, ky - 6}, {kx + 4, ky + 74}, {kx - 46, ky + 2}};
    // Four triangles from the crossing point to each pair of neighbouring corners, alternating Sun
    // and Leaf. They have no outline, since the whole kite is outlined afterwards.
    for (int i = 0; i < 4; ++i) {
        const auto& a = corner[i];
        const auto& b = corner[(i + 1) % 4];
        auto tri = [&](cairo_t* c) { Poly(c, {cxk, cyk, a[0], a[1], b[0], b[1]}); };
        Solid(cr, tri, i % 2 == 0 ? pal::Sun : pal::Leaf, ky - 60, ky + 74, 0);
    }
    // The two sticks join opposite corners: 0 to 2 and 1 to 3.
    cairo_move_to(cr, corner[0][0], corner[0][1]);
    cairo_line_to(cr, corner[2][0], corner[2][1]);
    cairo_move_to(cr, corner[1][0], corner[1][1]);
    cairo_line_to(cr, corner[3][0], corner[3][1]);
    Stroke(cr, pal::WoodDark, 2.5);
    kite(cr);
    Stroke(cr, Darker(pal::Leaf, 0.5), 2.5);
    // Tail with three bows.
    cairo_move_to(cr, kx + 4, ky + 74);
    // The tail leaves the bottom corner and snakes down about 206 px beside him.
    cairo_curve_to(cr, kx + 24, ky + 100, kx - 4, ky + 124, kx + 18, ky + 150);
    cairo_curve_to(cr, kx + 34, ky + 170, kx + 20, ky + 190, kx + 30, ky + 206);
    Stroke(cr, Darker(pal::Stone, 0.3), 2);
    // Bows sit along the tail; the middle one is yellow, the others red.
    const double bows[3][2] = {{kx + 10, ky + 104}, {kx + 16, ky + 148}, {kx + 26, ky + 190}};
    for (int i = 0; i < 3; ++i) {
        const double bx = bows[i][0], by = bows[i][1];
        auto bow = [&](cairo_t* c) {
            Poly(c, {bx, by, bx - 11, by - 7, bx - 11, by + 7});
            Poly(c, {bx, by, bx + 11, by - 7, bx + 11, by + 7});
        };
        Solid(cr, bow, i == 1 ? pal::Sun : red, by - 7, by + 7, 1.8);
    }
    // The cap's peak, sticking out behind his head.
    auto brim = [&](cairo_t* c) { Ellipse(c, kMid - 74, f.cy - 56, 38, 12, -20); };
    // Drawn before the body and head, so only the tip of the backwards peak shows, behind the left
    // of his head.
    Solid(cr, brim, Darker(red, 0.18), f.cy - 80, f.cy - 40);
    // Striped shirt.
    auto body = [&](cairo_t* c) { Torso(c, kMid, top, 98, 24, 36, 2); };
    // Torso: neck at x 126 and 174 on y 304, shoulders at x 52 and 248.
    Solid(cr, body, pal::Cream, top, kPortraitH);
    // Stripes are 12 px bands every 24 px from top + 8, all filled at once with one azure gradient
    // and clipped to the body.
    Within(cv, body, [&](cairo_t* c) {
        for (double y = top + 8; y < kPortraitH; y += 24)
            cairo_rectangle(c, 0, y, kPortraitW, 12);
        FillVertical(c, top, kPortraitH, Lighter(stripe, 0.15), Darker(stripe, 0.1));
        cairo_new_path(c);
    });
    // The outline is stroked again because the clipped stripes painted over its inner half.
    body(cr);
    Stroke(cr, Darker(stripe, 0.5), 2.5);
    Shade(cv, body, kMid - 20, kMid + 100, 0.26);
    Neck(cv, f, 22, top + 14);
    // A round collar, stroked dark at 11 px and then blue at 7 px over the same curve.
    cairo_move_to(cr, kMid - 28, top - 1);
    cairo_curve_to(cr, kMid - 18, top + 16, kMid + 18, top + 16, kMid + 28, top - 1);
    Stroke(cr, Darker(stripe, 0.45), 11);
    cairo_move_to(cr, kMid - 28, top - 1);
    cairo_curve_to(cr, kMid - 18, top + 16, kMid + 18, top + 16, kMid + 28, top - 1);
    Stroke(cr, stripe, 7);
    Head(cv, f);
    // Messy ginger tufts under the cap.
    const double tufts[][4] = {{-58, -14, 12, -125}, {-64, -2, 11, -150}, {-50, -22, 10, -100},
                               {58, -14, 12, 125},   {64, -2, 11, 150},   {50, -22, 10, 100}};
    // Each row holds an x and y offset from the face centre, a size, and a rotation in degrees for
    // Leaf. The last three rows mirror the first three.
    for (const auto& t : tufts) {
        auto tuft = [&](cairo_t* c) { Leaf(c, kMid + t[0], f.cy + t[1], t[2], t[3]); };
        Solid(cr, tuft, kGinger, f.cy - 30, f.cy + 10, 2);
    }
    // The cap, worn backwards: its strap opening sits over the forehead.
    auto crown = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 63, f.cy - 14);
        cairo_curve_to(c, kMid - 70, f.cy - 64, kMid - 38, f.cy - 84, kMid, f.cy - 84);
        cairo_curve_to(c, kMid + 38, f.cy - 84, kMid + 70, f.cy - 64, kMid + 63, f.cy - 14);
        // The lower edge bows up in the middle (controls 26 px above its ends), so the forehead
        // shows beneath the cap.
        cairo_curve_to(c, kMid + 30, f.cy - 26, kMid - 30, f.cy - 26, kMid - 63, f.cy - 14);
        cairo_close_path(c);
    };
    // The crown's shadow on the forehead, before the crown is filled.
    CastOnto(
        cv, [&](cairo_t* c) { HeadPath(c, f); }, crown, 1, 7, 10, 0.35);
    Solid(cr, crown, red, f.cy - 84, f.cy - 14);
    Shade(cv, crown, kMid - 10, kMid + 70, 0.25);
    // Seams, a sheen and the strap opening, all clipped to the crown.
    Within(cv, crown, [&](cairo_t* c) {
        for (int sd : {-1, 1}) {
            cairo_move_to(c, kMid, f.cy - 84);
            cairo_curve_to(c, kMid + sd * 26, f.cy - 70, kMid + sd * 34, f.cy - 46, kMid + sd * 32, f.cy - 20);
        }
        Stroke(c, WithAlpha(Darker(red, 0.45), 0.6), 2);
        Ellipse(c, kMid - 30, f.cy - 66, 14, 7, -30);
        SetColour(c, WithAlpha(pal::White, 0.3));
        cairo_fill(c);
        // The opening, with hair showing through and the strap across it.
        auto hole = [&](cairo_t* k) {
            cairo_new_sub_path(k);
            // The opening is the upper half circle (180°..360°) of radius 17, 20 px above the face
            // centre, filled ginger for the hair showing through.
            cairo_arc(k, kMid, f.cy - 20, 17, Rad(180), Rad(360));
            cairo_close_path(k);
        };
        Solid(c, hole, kGinger, f.cy - 37, f.cy - 20, 2, 0.6);
        // The strap across the opening, with a small stone-grey buckle in the middle.
        cairo_move_to(c, kMid - 18, f.cy - 27);
        cairo_line_to(c, kMid + 18, f.cy - 27);
        Stroke(c, Darker(red, 0.35), 5);
        RoundedRect(c, kMid - 5, f.cy - 31, 10, 8, 2);
        SetColour(c, pal::Stone);
        cairo_fill_preserve(c);
        Stroke(c, Darker(pal::Stone, 0.5), 1.2);
    });
    // The button on top of the crown.
    auto button = [&](cairo_t* c) { Ellipse(c, kMid, f.cy - 84, 7, 4); };
    Solid(cr, button, red, f.cy - 88, f.cy - 80, 1.8);
    // His hand on the kite's string.
    const double hx = 232, hy = 352;
    // His hand is low on the right. The string runs from just above it up to the sticks' crossing
    // point (cxk, cyk).
    Sleeve(cv, body, 262, 450, hx + 4, hy + 14, 22, 16, Lighter(stripe, 0.1), pal::Cream);
    cairo_move_to(cr, hx - 2, hy);
    cairo_curve_to(cr, hx + 6, hy - 90, cxk - 10, cyk + 120, cxk, cyk);
    Stroke(cr, WithAlpha(pal::Ink, 0.55), 1.4);
    // At -100° the knuckles point up along the string.
    Fist(cv, f, hx, hy, 17, -100);
    SavePortrait(pack, "Bobby", cv);
}

// Carlos, the baker: round and rosy, a big dark moustache, a tall white hat,
// a flour-dusted apron and a fresh loaf.
void Carlos(Pack& pack) {
    Canvas cv(kPortraitW, kPortraitH);
    cairo_t* cr = cv.cr();
    Look f;
    f.cy = 212;
    f.rx = 68;
    f.ry = 64;
    f.jaw = 0.86;
    f.skin = Hex(0xE3A77C);
    f.brow = Hex(0x3A2A2E);
    f.browWidth = 7;
    f.browTilt = 3;
    f.iris = pal::WoodDark;
    f.eyeDx = 25;
    f.lids = 0.16;
    // Head leaves the mouth out; the grin is drawn after the temple hair and before the moustache.
    f.mouth = false;
    f.cheeks = 0.55;
    f.noseSize = 1.35;
    f.noseY = 22;
    const Rgba white = Hex(0xF7F4FA);
    const Rgba apron = Mix(pal::Cream, pal::Wood, 0.32);
    const Rgba dark = Hex(0x3A2A2E);
    const double top = 292;
    auto body = [&](cairo_t* c) { Torso(c, kMid, top, 138, 34, 40, 6); };
    // White jacket, with rim 0.35 for a soft outline.
    Solid(cr, body, white, top, kPortraitH, 2.5, 0.35);
    // Two buttons each side, 50 px out, at top + 34 and top + 62, a shade darker than the jacket.
    for (int s : {-1, 1})
        for (double by : {top + 34.0, top + 62.0})
            Button(cr, kMid + s * 50, by, 6, Darker(white, 0.12));
    Shade(cv, body, kMid - 30, kMid + 140, 0.24);
    // The apron: a bib on a neck strap, dusted with flour.
    const PathFn bib = ApronBib(cv, body, apron, top + 50, 58, 78, top + 52, 52, top + 2, 34);
    // Flour on the apron, clipped to the bib.
    Within(cv, bib, [&](cairo_t* c) {
        // A fixed seed and salt, so the flour falls in the same 14 spots on every run.
        Rng rng(7, 31);
        for (int i = 0; i < 14; ++i) {
            const double x = rng.Range(kMid - 70, kMid + 70), y = rng.Range(top + 56, kPortraitH - 4);
            Spot(c, x, y, rng.Range(6, 18), WithAlpha(pal::White, rng.Range(0.5, 0.85)));
        }
        // A floury hand print where he wiped it.
        Spot(c, kMid + 30, top + 92, 16, WithAlpha(pal::White, 0.7));
        // Four finger spots 9 px apart, above and left of the palm spot; the middle two are raised
        // 5 px.
        for (int k = 0; k < 4; ++k)
            Spot(c, kMid + 16 + k * 9, top + 70 - (k == 0 || k == 3 ? 0 : 5), 6, WithAlpha(pal::White, 0.7));
    });
    Shade(cv, bib, kMid, kMid + 80, 0.18);
    Neck(cv, f, 30, top + 14);
    // A tangerine neckerchief knotted at the throat.
    cairo_move_to(cr, kMid - 34, top - 4);
    // The neckerchief band, stroked dark 13 px and then tangerine 9 px over the same curve.
    cairo_curve_to(cr, kMid - 20, top + 10, kMid + 20, top + 10, kMid + 34, top - 4);
    Stroke(cr, Darker(pal::Tangerine, 0.45), 13);
    cairo_move_to(cr, kMid - 34, top - 4);
    cairo_curve_to(cr, kMid - 20, top + 10, kMid + 20, top + 10, kMid + 34, top - 4);
    Stroke(cr, pal::Tangerine, 9);
    // Two hanging ends below the knot, drawn before the knot covers their tops.
    auto ends = [&](cairo_t* c) {
        Poly(c, {kMid - 4, top + 8, kMid - 22, top + 34, kMid - 6, top + 32});
        Poly(c, {kMid + 4, top + 8, kMid + 20, top + 36, kMid + 6, top + 32});
    };
    Solid(cr, ends, pal::Tangerine, top, top + 36, 2);
    auto knot = [&](cairo_t* c) { Circle(c, kMid, top + 8, 9); };
    Ball(cr, knot, pal::Tangerine, kMid, top + 8, 9, 2);
    Head(cv, f);
    // Dark hair at the temples.
    for (int s : {-1, 1}) {
        // Each temple patch reaches from 4 px outside the head to 16 px inside it. It is clipped
        // to the head, so only the part on the face shows.
        auto side = [&](cairo_t* c) {
            Poly(c, {kMid + s * (f.rx + 4), f.cy - 40, kMid + s * (f.rx - 16), f.cy - 40, kMid + s * (f.rx - 12),
                     f.cy + 2, kMid + s * (f.rx + 4), f.cy + 2});
        };
        Within(
            cv, [&](cairo_t* c) { HeadPath(c, f); }, [&](cairo_t* c) { Solid(c, side, dark, f.cy - 40, f.cy, 2); });
    }
    // The grin goes on after the temples, and the moustache then covers its top.
    f.grin = true;
    f.mouthY = 46;
    f.smileWidth = 15;
    f.smileDepth = 6;
    Mouth(cv, f);
    // The moustache: two big curls.
    auto stache = [&](cairo_t* c) {
        // Each half sweeps out to 48 px, turns back up into a curl between 54 and 66 px out, and
        // returns under itself to the middle.
        const double cx = kMid, y = f.cy + 34;
        for (int s : {-1, 1}) {
            cairo_new_sub_path(c);
            cairo_move_to(c, cx, y - 7);
            cairo_curve_to(c, cx + s * 16, y - 15, cx + s * 38, y - 8, cx + s * 48, y - 1);
            cairo_curve_to(c, cx + s * 56, y - 2, cx + s * 60, y - 12, cx + s * 54, y - 18);
            cairo_curve_to(c, cx + s * 66, y - 14, cx + s * 66, y + 6, cx + s * 50, y + 10);
            cairo_curve_to(c, cx + s * 34, y + 15, cx + s * 14, y + 14, cx, y + 7);
            cairo_close_path(c);
        }
    };
    cv.Shadow(stache, 1, 3, 5, WithAlpha(pal::Ink, 0.3));
    Solid(cr, stache, dark, f.cy + 16, f.cy + 50, 2.2, 0.3);
    // Six numbers per strand give three on each half of the moustache.
    Strands(cr, WithAlpha(Lighter(dark, 0.25), 0.8),
            {kMid - 10, f.cy + 32, kMid - 24, f.cy + 28, kMid - 38, f.cy + 34, kMid + 10, f.cy + 32, kMid + 24,
             f.cy + 28, kMid + 38, f.cy + 34});
    // The tall baker's hat: a pleated band and a puffed top.
    auto puff = [&](cairo_t* c) {
        // The puffed top is five overlapping circles forming one shape.
        Circle(c, kMid - 44, 118, 34);
        Circle(c, kMid + 44, 118, 34);
        Circle(c, kMid - 22, 96, 38);
        Circle(c, kMid + 22, 96, 38);
        Circle(c, kMid, 80, 40);
    };
    // The circles are outlined first and filled over, so the fill hides every outline inside the
    // union and only the outer rim stays.
    cairo_new_path(cr);
    puff(cr);
    SetColour(cr, Darker(pal::Stone, 0.3));
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    FillVertical(cr, 40, 150, pal::White, Mix(white, pal::Stone, 0.45));
    cairo_new_path(cr);
    Shade(cv, puff, kMid - 10, kMid + 80, 0.14);
    Strands(cr, WithAlpha(Darker(pal::Stone, 0.1), 0.8),
            {kMid - 22, 76, kMid - 24, 100, kMid - 18, 124, kMid + 22, 76, kMid + 24, 100, kMid + 18, 124});
    // The band runs from y 128 down to 40 px above the face centre, y 172, curving with the head.
    auto bandPath = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 60, 128);
        cairo_curve_to(c, kMid - 30, 136, kMid + 30, 136, kMid + 60, 128);
        cairo_line_to(c, kMid + 64, f.cy - 40);
        cairo_curve_to(c, kMid + 30, f.cy - 30, kMid - 30, f.cy - 30, kMid - 64, f.cy - 40);
        cairo_close_path(c);
    };
    CastOnto(
        cv, [&](cairo_t* c) { HeadPath(c, f); }, bandPath, 1, 8, 12, 0.35);
    Solid(cr, bandPath, white, 128, f.cy - 30, 2.5, 0.35);
    Within(cv, bandPath, [&](cairo_t* c) {
        // Pleat lines every 16 px. Each lower end moves out by 3% of its distance from the middle,
        // so the pleats fan slightly: x = kMid + 48 ends at kMid + 49.44.
        for (double x = kMid - 48; x <= kMid + 48; x += 16) {
            cairo_move_to(c, x, 130);
            cairo_line_to(c, x * 1.03 - kMid * 0.03, f.cy - 30);
        }
        Stroke(c, WithAlpha(Darker(pal::Stone, 0.2), 0.55), 2);
    });
    Shade(cv, bandPath, kMid - 10, kMid + 64, 0.2);
    // A long loaf tucked in his arm.
    const double lx0 = 150, ly0 = 424, lx1 = 276, ly1 = 296;
    // The loaf runs from below the bottom edge at (150, 424) up to (276, 296), tapering from
    // radius 17 to 15.
    auto loaf = [&](cairo_t* c) { Capsule(c, lx0, ly0, lx1, ly1, 17, 15); };
    CastOnto(cv, body, loaf, 3, 6, 10, 0.35);
    const Rgba crust = Mix(pal::Gold, pal::Wood, 0.5);
    Solid(cr, loaf, crust, ly1 - 15, ly0);
    Shade(cv, loaf, lx0 - 10, lx1 + 15, 0.15);
    // Unit vector along the loaf, 179.6 px long, used to space the slashes.
    const double ll = std::hypot(lx1 - lx0, ly1 - ly0), ux = (lx1 - lx0) / ll, uy = (ly1 - ly0) / ll;
    // Slashes every 26 px from 30 px in, while more than 10 px from the far end: six of them, at
    // 30, 56, 82, 108, 134 and 160.
    for (double t = 30; t < ll - 10; t += 26) {
        const double x = lx0 + ux * t, y = ly0 + uy * t;
        // Each slash crosses the axis at a slant, offset by the perpendicular (-uy, ux) and along
        // the axis. It is stroked dark at 5 px, then light at 2.5 px.
        cairo_move_to(cr, x - uy * 9 - ux * 6, y + ux * 9 - uy * 6);
        cairo_line_to(cr, x + uy * 8 + ux * 8, y - ux * 8 + uy * 8);
        Stroke(cr, Darker(crust, 0.3), 5);
        cairo_move_to(cr, x - uy * 9 - ux * 6, y + ux * 9 - uy * 6);
        cairo_line_to(cr, x + uy * 8 + ux * 8, y - ux * 8 + uy * 8);
        Stroke(cr, Lighter(pal::GoldLight, 0.3), 2.5);
    }
    // The arm comes in from the lower right and ends under the loaf.
    Sleeve(cv, body, 290, 452, 216, 398, 30, 22, white, Darker(white, 0.08));
    // thumbUp is false, but at -140° the thumb's local offset (0.15 r, 0.55 r) turns to about
    // (0.24 r, -0.52 r), which puts it on top of the hand.
    Fist(cv, f, 204, 388, 21, -140, false);
    SavePortrait(pack, "Carlos", cv);
}

// Chang, the glassmaker: calm, round glasses, neat black hair, a teal
// smock, and a small glass lamp glowing in his hands.
void Chang(Pack& pack) {
    Canvas cv(kPortraitW, kPortraitH);
    cairo_t* cr = cv.cr();
    Look f;
    f.cy = 206;
    f.rx = 58;
    f.ry = 64;
    f.jaw = 0.6;
    f.skin = Hex(0xF2D0AA);
    f.brow = kHairBlack;
    f.browWidth = 5;
    f.browTilt = 1;
    f.iris = pal::WoodDark;
    // Lids a third of the way down give the calm look.
    f.lids = 0.36;
    f.smileWidth = 12;
    f.smileDepth = 6;
    f.cheeks = 0.25;
    const Rgba smock = pal::Teal;
    const double top = 288;
    auto body = [&](cairo_t* c) { Torso(c, kMid, top, 122, 30, 44, 2); };
    Solid(cr, body, smock, top, kPortraitH);
    // Placket and pocket.
    cairo_move_to(cr, kMid + 4, top + 30);
    // Placket line from below the neck to past the bottom edge.
    cairo_line_to(cr, kMid + 4, kPortraitH + 4);
    Stroke(cr, Darker(smock, 0.4), 2);
    auto pocket = [&](cairo_t* c) { RoundedRect(c, kMid + 40, top + 40, 40, 36, 5); };
    Solid(cr, pocket, smock, top + 40, top + 76, 2);
    // A glass rod in the pocket.
    Capsule(cr, kMid + 52, top + 42, kMid + 56, top + 18, 3, 3);
    // The glass rod stands in the pocket, running from top + 42 up to top + 18, so it rises above
    // the pocket's top edge at top + 40.
    SetColour(cr, WithAlpha(pal::Sky, 0.9));
    cairo_fill_preserve(cr);
    Stroke(cr, Darker(pal::Sky, 0.5), 1.5);
    Shade(cv, body, kMid - 30, kMid + 124, 0.28);
    Neck(cv, f, 26, top + 16);
    // Shirt collar points.
    for (int s : {-1, 1}) {
        // Collar points go on after the neck and before the head.
        auto collar = [&](cairo_t* c) {
            Poly(c, {kMid + s * 30, top - 8, kMid + s * 2, top + 16, kMid + s * 34, top + 22});
        };
        Solid(cr, collar, pal::Cream, top - 8, top + 22, 2);
    }
    Head(cv, f);
    // Neat hair, combed to one side.
    auto hair = [&](cairo_t* c) {
        // The outer edge follows the top of the head 22 px above it. The inner hairline rises from
        // the right temple across at cy - 44 and dips to cy - 26 on the left.
        const double cx = kMid, cy = f.cy;
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - 61, cy + 2);
        cairo_curve_to(c, cx - 72, cy - 58, cx - 40, cy - 82, cx, cy - 82);
        cairo_curve_to(c, cx + 44, cy - 82, cx + 72, cy - 56, cx + 61, cy + 2);
        cairo_line_to(c, cx + 56, cy - 10);
        cairo_curve_to(c, cx + 52, cy - 34, cx + 28, cy - 44, cx - 2, cy - 44);
        cairo_curve_to(c, cx - 24, cy - 44, cx - 40, cy - 40, cx - 50, cy - 26);
        cairo_line_to(c, cx - 55, cy - 8);
        cairo_close_path(c);
    };
    Solid(cr, hair, kHairBlack, f.cy - 82, f.cy);
    Strands(cr, WithAlpha(Lighter(kHairBlack, 0.35), 0.9),
            {kMid - 26, f.cy - 78, kMid - 16, f.cy - 62, kMid - 4, f.cy - 50, kMid - 14, f.cy - 76, kMid + 12,
             f.cy - 70, kMid + 40, f.cy - 50, kMid - 4, f.cy - 78, kMid + 30, f.cy - 74, kMid + 52, f.cy - 44});
    // A darker stroke on the left marks the parting.
    cairo_move_to(cr, kMid - 28, f.cy - 80);
    cairo_curve_to(cr, kMid - 32, f.cy - 66, kMid - 36, f.cy - 54, kMid - 44, f.cy - 40);
    Stroke(cr, Darker(kHairBlack, 0.4), 2);
    Shade(cv, hair, kMid, kMid + 70, 0.25);
    // Round glasses.
    const Rgba frame = Darker(pal::Gold, 0.35);
    // Each lens is a tinted circle of radius 16 round the eye, with a glint. A temple arm runs out
    // to 57 px from the middle, 1 px inside the head's 58 px half width.
    for (int s : {-1, 1}) {
        const double ex = kMid + s * f.eyeDx, ey = f.cy + f.eyeY;
        Circle(cr, ex, ey, 16);
        SetColour(cr, WithAlpha(pal::Sky, 0.15));
        cairo_fill_preserve(cr);
        Stroke(cr, frame, 2.6);
        cairo_move_to(cr, ex - 8, ey - 6);
        cairo_line_to(cr, ex - 2, ey - 12);
        Stroke(cr, WithAlpha(pal::White, 0.7), 2);
        cairo_move_to(cr, ex + s * 16, ey - 2);
        cairo_line_to(cr, kMid + s * 57, ey - 4);
        Stroke(cr, frame, 2.4);
    }
    // The bridge arches 5 px above the eye line between the lenses.
    cairo_move_to(cr, kMid - 8, f.cy + f.eyeY - 2);
    cairo_curve_to(cr, kMid - 4, f.cy + f.eyeY - 7, kMid + 4, f.cy + f.eyeY - 7, kMid + 8, f.cy + f.eyeY - 2);
    Stroke(cr, frame, 2.4);
    // The glass lamp: a warm light in a clear globe, brass cap and foot.
    const double lx = kMid, ly = 352;
    // The lamp sits low in the middle, between his hands.
    auto globe = [&](cairo_t* c) { Ellipse(c, lx, ly, 30, 34); };
    // Two glows: a wide gold one, then a narrower white one over it, so the light is whitest close
    // to the globe.
    cv.Glow(globe, 44, WithAlpha(pal::GoldLight, 0.95));
    cv.Glow(globe, 16, WithAlpha(pal::White, 0.6));
    globe(cr);
    // Globe gradient: near white just below centre, gold at 35%, and sky blue, more transparent,
    // at the rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(lx, ly + 4, 2, lx, ly, 34);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.95, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.35, pal::GoldLight.r, pal::GoldLight.g, pal::GoldLight.b, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, pal::Sky.r, pal::Sky.g, pal::Sky.b, 0.75);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Stroke(cr, WithAlpha(Darker(pal::Teal, 0.3), 0.8), 2);
    // A flame in the globe, white at the top, yellow below.
    Drop(cr, lx, ly + 4, 11);
    FillVertical(cr, ly - 8, ly + 15, pal::White, pal::Sun);
    cairo_new_path(cr);
    Ellipse(cr, lx - 14, ly - 14, 5, 9, 30);
    SetColour(cr, WithAlpha(pal::White, 0.8));
    cairo_fill(cr);
    // Brass cap above the globe, with a ring on top stroked dark and then gold.
    auto cap = [&](cairo_t* c) { RoundedRect(c, lx - 14, ly - 42, 28, 12, 4); };
    Solid(cr, cap, pal::Gold, ly - 42, ly - 30, 2);
    Circle(cr, lx, ly - 49, 6);
    Stroke(cr, Darker(pal::Gold, 0.4), 4.5);
    Circle(cr, lx, ly - 49, 6);
    Stroke(cr, pal::Gold, 2.5);
    auto foot = [&](cairo_t* c) { RoundedRect(c, lx - 26, ly + 30, 52, 14, 5); };
    Solid(cr, foot, pal::Gold, ly + 30, ly + 44, 2);
    // Both hands under the foot.
    for (int s : {-1, 1}) {
        // Sleeves are mirrored from the bottom corners. Fists at 10° on the left and 170° on the
        // right point the knuckles inward. thumbUp is true only on the left, but the 170° turn
        // moves the right thumb's local offset (0.15 r, 0.55 r) to about (-0.24 r, -0.52 r), so
        // both thumbs sit on top.
        Sleeve(cv, body, kMid + s * 104, 452, kMid + s * 50, ly + 52, 26, 18, smock, Darker(smock, 0.2));
        Fist(cv, f, kMid + s * 36, ly + 46, 18, s < 0 ? 10 : 170, s < 0);
    }
    SavePortrait(pack, "Chang", cv);
}

// Costello, the mayor: tall, grey hair, a small bowler hat, a green waistcoat
// under a dark coat and the gold chain of office.
void Costello(Pack& pack) {
    Canvas cv(kPortraitW, kPortraitH);
    cairo_t* cr = cv.cr();
    Look f;
    f.cy = 180;
    f.rx = 54;
    f.ry = 70;
    f.jaw = 0.56;
    f.skin = Hex(0xF3D2B8);
    const Rgba grey = Hex(0xBDBACB);
    f.brow = grey;
    f.browWidth = 6;
    f.browTilt = -1;
    f.browY = 23;
    f.iris = Darker(pal::Leaf, 0.3);
    f.eyeDx = 21;
    f.lids = 0.24;
    f.mouthY = 47;
    f.smileWidth = 13;
    f.noseY = 22;
    f.noseSize = 1.1;
    f.cheeks = 0.28;
    const Rgba coat = Mix(pal::PlumDeep, pal::Ink, 0.15);
    const Rgba vest = Darker(Mix(pal::Leaf, pal::Teal, 0.35), 0.2);
    const double top = 276;
    auto body = [&](cairo_t* c) { Torso(c, kMid, top, 114, 28, 48, 3); };
    Solid(cr, body, coat, top, kPortraitH);
    // The waistcoat front: a wedge from the neck widening to 120 px across at the foot.
    auto front = [&](cairo_t* c) {
        Poly(c, {kMid - 30, top - 2, kMid + 30, top - 2, kMid + 60, kPortraitH + 6, kMid - 60, kPortraitH + 6});
    };
    Solid(cr, front, vest, top, kPortraitH);
    auto shirt = [&](cairo_t* c) { Poly(c, {kMid - 28, top - 4, kMid + 28, top - 4, kMid, top + 62}); };
    Solid(cr, shirt, pal::Cream, top, top + 62, 2);
    // Three small gold buttons down the waistcoat's middle.
    for (double by : {top + 76.0, top + 100.0, top + 124.0})
        Button(cr, kMid, by, 4.5, pal::Gold);
    for (int s : {-1, 1}) {
        auto lapel = [&](cairo_t* c) {
            // Lapels run the full height of the coat, mirrored by s.
            Poly(c, {kMid + s * 30, top - 2, kMid + s * 58, kPortraitH + 6, kMid + s * 74, kPortraitH + 6,
                     kMid + s * 64, top + 60, kMid + s * 52, top + 14});
        };
        Solid(cr, lapel, Lighter(coat, 0.1), top, kPortraitH, 2);
    }
    Shade(cv, body, kMid - 30, kMid + 116, 0.3);
    Neck(cv, f, 24, top + 14);
    // White cravat.
    auto cravat = [&](cairo_t* c) {
        // The cravat is a knot ellipse and a tapering drop to top + 46, drawn as one shape; the
        // collar points go on after it.
        Ellipse(c, kMid, top + 6, 14, 10);
        Poly(c, {kMid - 8, top + 10, kMid + 8, top + 10, kMid + 12, top + 40, kMid, top + 46, kMid - 12, top + 40});
    };
    Solid(cr, cravat, pal::White, top, top + 46, 2, 0.3);
    auto collar = [&](cairo_t* c) {
        for (int s : {-1, 1})
            Poly(c, {kMid + s * 24, top - 16, kMid + s * 6, top + 2, kMid + s * 28, top + 6});
    };
    Solid(cr, collar, pal::White, top - 16, top + 6, 2, 0.3);
    // The chain of office across the shoulders, its medallion on the chest.
    auto chainAt = [&](double t, double& x, double& y) {
        // A hanging curve from shoulder to shoulder.
        const double a = (t - 0.5) * 2;
        // a runs from -1 to 1 as t runs from 0 to 1. The chain hangs as the parabola y = top + 96
        // - 78 a²: its ends are 78 px each side of the middle at top + 18, and its lowest point is
        // top + 96.
        x = kMid + a * 78;
        y = top + 96 - a * a * 78;
    };
    // 23 links at t = i / 22.
    for (int i = 0; i <= 22; ++i) {
        const double t = i / 22.0;
        // Skips the links with |t - 0.5| < 0.07, that is i = 10, 11 and 12, leaving a gap at the
        // bottom where the medallion hangs.
        if (std::fabs(t - 0.5) < 0.07)
            continue;
        double x, y, x2, y2;
        chainAt(t, x, y);
        // The tangent comes from a point 0.01 further along, and each link is turned to it.
        chainAt(t + 0.01, x2, y2);
        const double ang = std::atan2(y2 - y, x2 - x) * 180 / kPi;
        // Odd links are drawn thin (3) and even ones broad (5), so the links alternate.
        auto link = [&](cairo_t* c) { Ellipse(c, x, y, 7, i % 2 ? 3 : 5, ang); };
        cv.Shadow(link, 1, 2, 3, WithAlpha(pal::Ink, 0.4));
        Ball(cr, link, pal::Gold, x, y, 7, 1.6);
        // Only the broad links get a dark hole in the middle.
        if (i % 2 == 0) {
            Ellipse(cr, x, y, 3, 1.5, ang);
            SetColour(cr, Darker(pal::Gold, 0.5));
            cairo_fill(cr);
        }
    }
    // The medallion hangs below the chain's gap, with a ring, a raised star and a hook on top.
    const double mx = kMid, my = top + 112;
    auto medal = [&](cairo_t* c) { Circle(c, mx, my, 24); };
    cv.Shadow(medal, 2, 4, 6, WithAlpha(pal::Ink, 0.45));
    Ball(cr, medal, pal::Gold, mx, my, 24, 2.2);
    Circle(cr, mx, my, 17);
    Stroke(cr, Darker(pal::Gold, 0.35), 2);
    auto star = [&](cairo_t* c) { Star(c, mx, my, 12, 5.5, 5, 0); };
    Solid(cr, star, pal::GoldLight, my - 12, my + 10, 1.6, 0.55);
    auto hook = [&](cairo_t* c) { RoundedRect(c, mx - 5, my - 34, 10, 12, 3); };
    Solid(cr, hook, pal::Gold, my - 34, my - 22, 1.6);
    Head(cv, f);
    // Grey hair, combed, greying back from the temples.
    auto hair = [&](cairo_t* c) {
        // The outer edge rises 78 px above the face centre. The inner hairline sits at cy - 50,
        // and the sides come down to the ears.
        const double cx = kMid, cy = f.cy;
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - 58, cy - 2);
        cairo_curve_to(c, cx - 66, cy - 60, cx - 36, cy - 78, cx, cy - 78);
        cairo_curve_to(c, cx + 36, cy - 78, cx + 66, cy - 60, cx + 58, cy - 2);
        cairo_curve_to(c, cx + 54, cy - 16, cx + 52, cy - 34, cx + 44, cy - 50);
        cairo_curve_to(c, cx + 24, cy - 58, cx - 24, cy - 58, cx - 44, cy - 50);
        cairo_curve_to(c, cx - 52, cy - 34, cx - 54, cy - 16, cx - 58, cy - 2);
        cairo_close_path(c);
    };
    Solid(cr, hair, grey, f.cy - 78, f.cy, 2.4, 0.4);
    Strands(cr, WithAlpha(Darker(grey, 0.2), 0.8),
            {kMid - 52, f.cy - 14, kMid - 54, f.cy - 36, kMid - 44, f.cy - 58, kMid + 52, f.cy - 14, kMid + 54,
             f.cy - 36, kMid + 44, f.cy - 58});
    Shade(cv, hair, kMid, kMid + 66, 0.2);
    auto stache = [&](cairo_t* c) {
        const double cx = kMid, y = f.cy + 35;
        for (int sd : {-1, 1}) {
            cairo_new_sub_path(c);
            cairo_move_to(c, cx, y - 3);
            cairo_curve_to(c, cx + sd * 12, y - 8, cx + sd * 24, y - 6, cx + sd * 30, y - 2);
            // Each half ends in a small upturned tip 36 px out.
            cairo_curve_to(c, cx + sd * 34, y - 4, cx + sd * 36, y - 8, cx + sd * 36, y - 10);
            cairo_curve_to(c, cx + sd * 38, y - 2, cx + sd * 32, y + 4, cx + sd * 24, y + 4);
            cairo_curve_to(c, cx + sd * 14, y + 4, cx + sd * 6, y + 3, cx, y + 2);
            cairo_close_path(c);
        }
    };
    cv.Shadow(stache, 1, 2, 4, WithAlpha(pal::Ink, 0.3));
    Solid(cr, stache, grey, f.cy + 26, f.cy + 40, 2, 0.45);
    // The small bowler, set a little to one side.
    cairo_save(cr);
    // The hat is drawn in a frame moved to (kMid + 4, cy - 66) and turned -7°, so the coordinates
    // below are relative to the brim's middle and the whole hat tilts. The restore at the end ends
    // the tilt.
    cairo_translate(cr, kMid + 4, f.cy - 66);
    cairo_rotate(cr, Rad(-7));
    const Rgba hat = Mix(pal::Ink, pal::PlumDeep, 0.45);
    auto crown = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -38, 0);
        cairo_curve_to(c, -42, -56, 42, -56, 38, 0);
        cairo_close_path(c);
    };
    auto brim = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -56, -6);
        cairo_curve_to(c, -50, 4, 50, 4, 56, -6);
        cairo_curve_to(c, 60, 4, 40, 12, 0, 12);
        cairo_curve_to(c, -40, 12, -60, 4, -56, -6);
        cairo_close_path(c);
    };
    // Crown from -44 to 0 in hat coordinates; the gradient is set in that frame too, so it tilts
    // with the hat.
    Solid(cr, crown, hat, -44, 0);
    cairo_rectangle(cr, -40, -10, 80, 8);
    cairo_new_path(cr);
    // The hat band: a dark 7 px stroke curving across the crown's base.
    cairo_move_to(cr, -38, -6);
    cairo_curve_to(cr, -20, -2, 20, -2, 38, -6);
    Stroke(cr, Darker(hat, 0.5), 7);
    Ellipse(cr, -16, -30, 9, 5, -30);
    SetColour(cr, WithAlpha(pal::White, 0.28));
    cairo_fill(cr);
    // The brim goes on last, over the crown's lower edge.
    Solid(cr, brim, hat, -6, 12);
    cairo_restore(cr);
    SavePortrait(pack, "Costello", cv);
}

// Daisy, the gardener: an auburn braid, a straw sun hat with flowers, green
// dungarees and a bunch of flowers from her beds.
void Daisy(Pack& pack) {
    Canvas cv(kPortraitW, kPortraitH);
    cairo_t* cr = cv.cr();
    Look f;
    f.cy = 216;
    f.rx = 56;
    f.ry = 60;
    f.jaw = 0.55;
    f.skin = Hex(0xF6D4BC);
    // Auburn hair, used for brows, back hair, braid and fringe.
    const Rgba auburn = Mix(pal::Coral, pal::WoodDark, 0.5);
    f.brow = auburn;
    f.browWidth = 4.5;
    f.browTilt = 1;
    f.browY = 22;
    f.iris = Mix(pal::Leaf, pal::Teal, 0.5);
    // Lashes and slightly larger eyes.
    f.lashes = true;
    f.eyeSize = 1.06;
    f.lids = 0.08;
    f.cheeks = 0.42;
    f.freckles = 3;
    f.smileWidth = 14;
    f.mouthY = 38;
    f.noseSize = 0.82;
    f.noseY = 21;
    const Rgba blouse = Mix(pal::Cream, pal::GoldLight, 0.55);
    const Rgba denim = Mix(pal::Leaf, pal::Teal, 0.3);
    const Rgba straw = Mix(pal::GoldLight, pal::Wood, 0.22);
    const double top = 298;
    // Hair behind the head.
    auto back = [&](cairo_t* c) { Ellipse(c, kMid, f.cy - 8, f.rx + 9, f.ry + 2); };
    // Hair behind the head is drawn first: an ellipse 9 px wider each side and raised 8 px. The
    // head later covers it, leaving a rim round the top and sides.
    Solid(cr, back, auburn, f.cy - 70, f.cy + 50);
    auto body = [&](cairo_t* c) { Torso(c, kMid, top, 106, 26, 40, 2); };
    Solid(cr, body, blouse, top, kPortraitH, 2.5, 0.45);
    Shade(cv, body, kMid - 30, kMid + 108, 0.22);
    // Dungarees: bib with a stitched pocket, straps over the shoulders.
    auto bib = [&](cairo_t* c) {
        // The bib has rounded top corners; its top edge is at top + 46.
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 58, top + 58);
        cairo_curve_to(c, kMid - 58, top + 50, kMid - 54, top + 46, kMid - 46, top + 46);
        cairo_line_to(c, kMid + 46, top + 46);
        cairo_curve_to(c, kMid + 54, top + 46, kMid + 58, top + 50, kMid + 58, top + 58);
        cairo_line_to(c, kMid + 76, kPortraitH + 6);
        cairo_line_to(c, kMid - 76, kPortraitH + 6);
        cairo_close_path(c);
    };
    for (int sd : {-1, 1}) {
        // Straps from the bib's top corners up over the shoulders, drawn before the bib so it
        // covers their lower ends.
        auto strap = [&](cairo_t* c) { Capsule(c, kMid + sd * 48, top + 54, kMid + sd * 66, top + 2, 8, 8); };
        Solid(cr, strap, denim, top, top + 56, 2.2);
    }
    CastOnto(cv, body, bib, 2, 4, 8, 0.3);
    Solid(cr, bib, denim, top + 46, kPortraitH);
    Shade(cv, bib, kMid - 10, kMid + 80, 0.2);
    for (int sd : {-1, 1})
        Button(cr, kMid + sd * 46, top + 56, 6, pal::Gold);
    // The pocket outline is stroked with a 4-on, 3-off dash for stitching.
    RoundedRect(cr, kMid - 26, top + 70, 52, 38, 6);
    // cairo copies the dash array when it is set, so a temporary vector is enough. The dash is
    // cleared right after, so later strokes are solid.
    cairo_set_dash(cr, std::vector<double>{4, 3}.data(), 2, 0);
    Stroke(cr, Lighter(denim, 0.5), 1.6);
    cairo_set_dash(cr, nullptr, 0, 0);
    Neck(cv, f, 22, top + 14);
    // Rounded blouse collar.
    for (int sd : {-1, 1}) {
        auto collar = [&](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, kMid + sd * 24, top - 6);
            cairo_curve_to(c, kMid + sd * 40, top - 2, kMid + sd * 40, top + 22, kMid + sd * 20, top + 22);
            cairo_curve_to(c, kMid + sd * 8, top + 22, kMid + sd * 2, top + 12, kMid, top + 6);
            cairo_close_path(c);
        };
        Solid(cr, collar, Lighter(blouse, 0.4), top - 6, top + 22, 2, 0.45);
    }
    // The braid over her left shoulder, tied with a ribbon.
    const double braid[][2] = {{kMid + 52, f.cy + 34},  {kMid + 58, f.cy + 58},  {kMid + 62, f.cy + 82},
                               {kMid + 64, f.cy + 106}, {kMid + 64, f.cy + 130}, {kMid + 62, f.cy + 152}};
    // Six braid sections down the picture's right side. Each is a pair of lobes tilted ±28°, with
    // radius shrinking from 15 to 9 (15 - 1.2 i).
    for (int i = 0; i < 6; ++i) {
        const double r = 15 - i * 1.2;
        for (int sd : {-1, 1}) {
            auto lobe = [&](cairo_t* c) {
                Ellipse(c, braid[i][0] + sd * r * 0.42, braid[i][1], r * 0.62, r * 1.0, sd * 28);
            };
            // Only the top pair casts a shadow; each lower section is drawn over the one above.
            if (i == 0)
                cv.Shadow(lobe, 2, 4, 6, WithAlpha(pal::Ink, 0.3));
            Solid(cr, lobe, auburn, braid[i][1] - r, braid[i][1] + r, 2);
        }
    }
    // The braid's tip and a berry ribbon, 168 px below the face centre.
    const double bx = kMid + 61, by = f.cy + 168;
    auto tip = [&](cairo_t* c) { Poly(c, {bx - 7, by, bx + 7, by, bx + 10, by + 22, bx, by + 18, bx - 9, by + 22}); };
    Solid(cr, tip, auburn, by, by + 22, 2);
    auto ribbon = [&](cairo_t* c) {
        Poly(c, {bx, by, bx - 14, by - 8, bx - 14, by + 8});
        Poly(c, {bx, by, bx + 14, by - 8, bx + 14, by + 8});
    };
    Solid(cr, ribbon, pal::Berry, by - 8, by + 8, 1.8);
    Head(cv, f);
    // Side-swept fringe.
    auto fringe = [&](cairo_t* c) {
        // The outer edge covers the top of the head. The inner edge sweeps from the right temple
        // up and across to the left, so the fringe falls to one side.
        const double cx = kMid, cy = f.cy;
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - 60, cy + 6);
        cairo_curve_to(c, cx - 66, cy - 40, cx - 40, cy - 66, cx, cy - 66);
        cairo_curve_to(c, cx + 40, cy - 66, cx + 66, cy - 40, cx + 60, cy + 6);
        cairo_curve_to(c, cx + 56, cy - 10, cx + 52, cy - 20, cx + 46, cy - 26);
        cairo_curve_to(c, cx + 20, cy - 28, cx - 10, cy - 40, cx - 26, cy - 48);
        cairo_curve_to(c, cx - 34, cy - 36, cx - 44, cy - 28, cx - 52, cy - 22);
        cairo_curve_to(c, cx - 56, cy - 10, cx - 58, cy, cx - 60, cy + 6);
        cairo_close_path(c);
    };
    Solid(cr, fringe, auburn, f.cy - 66, f.cy);
    Strands(cr, WithAlpha(Lighter(auburn, 0.3), 0.9),
            {kMid - 24, f.cy - 58, kMid + 2, f.cy - 46, kMid + 38, f.cy - 36, kMid - 40, f.cy - 50, kMid - 48,
             f.cy - 36, kMid - 54, f.cy - 14});
    // Straw hat: a wide brim, a low crown, a berry ribbon and flowers.
    auto brim = [&](cairo_t* c) { Ellipse(c, kMid, f.cy - 50, 116, 26, -3); };
    // The brim is a wide flat ellipse, 116 by 26, tipped -3°. Its shadow falls on the head and
    // fringe only, 12 px down.
    CastOnto(
        cv,
        [&](cairo_t* c) {
            HeadPath(c, f);
            fringe(c);
        },
        brim, 0, 12, 16, 0.4);
    Solid(cr, brim, straw, f.cy - 76, f.cy - 24);
    Within(cv, brim, [&](cairo_t* c) {
        // Two straw rings inside the brim, at 62% and 80% of its size.
        for (double k : {0.62, 0.8})
            Ellipse(c, kMid, f.cy - 50, 116 * k, 26 * k, -3);
        Stroke(c, WithAlpha(Darker(straw, 0.25), 0.55), 1.5);
    });
    Shade(cv, brim, kMid, kMid + 118, 0.2);
    // A low crown rising 118 px above the face centre at its control points; its base dips lower
    // on the left than the right.
    auto crown = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 56, f.cy - 52);
        cairo_curve_to(c, kMid - 60, f.cy - 118, kMid + 60, f.cy - 118, kMid + 56, f.cy - 56);
        cairo_curve_to(c, kMid + 20, f.cy - 46, kMid - 20, f.cy - 44, kMid - 56, f.cy - 52);
        cairo_close_path(c);
    };
    Solid(cr, crown, straw, f.cy - 104, f.cy - 46);
    Within(cv, crown, [&](cairo_t* c) {
        // Straw weave lines every 9 px, then the berry band stroked dark at 14 px and berry at 10
        // px, all clipped to the crown.
        for (double y = f.cy - 96; y < f.cy - 56; y += 9) {
            cairo_move_to(c, kMid - 60, y + 3);
            cairo_curve_to(c, kMid - 20, y - 3, kMid + 20, y - 4, kMid + 60, y + 1);
        }
        Stroke(c, WithAlpha(Darker(straw, 0.25), 0.5), 1.4);
        cairo_move_to(c, kMid - 60, f.cy - 58);
        cairo_curve_to(c, kMid - 20, f.cy - 50, kMid + 20, f.cy - 51, kMid + 60, f.cy - 61);
        Stroke(c, Darker(pal::Berry, 0.35), 14);
        cairo_move_to(c, kMid - 60, f.cy - 58);
        cairo_curve_to(c, kMid - 20, f.cy - 50, kMid + 20, f.cy - 51, kMid + 60, f.cy - 61);
        Stroke(c, pal::Berry, 10);
    });
    Shade(cv, crown, kMid - 10, kMid + 60, 0.22);
    // Eight petals at 45° steps, their centres 0.62 r out, each 0.45 r by 0.22 r and turned along
    // its ray. The petals are outlined before they are filled, so the fill hides the inner
    // outlines where they overlap. A lit yellow heart of 0.3 r goes on top.
    auto daisy = [&](double x, double y, double r, const Rgba& petal) {
        auto petals = [&](cairo_t* c) {
            for (int i = 0; i < 8; ++i)
                Ellipse(c, x + std::cos(i * kPi / 4) * r * 0.62, y + std::sin(i * kPi / 4) * r * 0.62, r * 0.45,
                        r * 0.22, i * 45);
        };
        cv.Shadow(petals, 1, 2, 3, WithAlpha(pal::Ink, 0.35));
        cairo_new_path(cr);
        petals(cr);
        SetColour(cr, Darker(petal, 0.45));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke_preserve(cr);
        FillVertical(cr, y - r, y + r, Lighter(petal, 0.3), petal);
        cairo_new_path(cr);
        auto heart = [&](cairo_t* c) { Circle(c, x, y, r * 0.3); };
        Ball(cr, heart, pal::Sun, x, y, r * 0.3, 1.5);
    };
    // Three flowers and a leaf on the hat band.
    daisy(kMid - 44, f.cy - 60, 15, pal::White);
    daisy(kMid - 20, f.cy - 56, 12, Lighter(pal::Berry, 0.2));
    daisy(kMid - 60, f.cy - 46, 11, pal::White);
    auto leafA = [&](cairo_t* c) { Leaf(c, kMid - 4, f.cy - 58, 8, 70); };
    Solid(cr, leafA, pal::Leaf, f.cy - 66, f.cy - 50, 1.6);
    // A bunch of flowers in her right hand.
    const double hx = 92, hy = 390;
    // The sleeve comes in from the lower left. Stems, leaves, tulips and daisies are then layered
    // back to front, and the fist is drawn last, over the stems' lower ends.
    Sleeve(cv, body, 44, 452, hx - 6, hy + 10, 24, 17, blouse, Lighter(blouse, 0.3));
    // Five stems fanning out: each spreads from 0.2 dx at the bottom to 1.2 dx at the top, rising
    // 92 px.
    for (double dx : {-22.0, -10.0, 2.0, 14.0, 24.0}) {
        cairo_move_to(cr, hx + dx * 0.2, hy + 30);
        cairo_curve_to(cr, hx + dx * 0.3, hy - 10, hx + dx * 0.8, hy - 40, hx + dx * 1.2, hy - 62);
        Stroke(cr, Darker(pal::Leaf, 0.35), 3);
    }
    for (double a : {-40.0, 35.0}) {
        auto lf = [&](cairo_t* c) { Leaf(c, hx + a * 0.5, hy - 34, 12, a); };
        Solid(cr, lf, pal::Leaf, hy - 46, hy - 22, 1.8);
    }
    auto tulip = [&](double x, double y, const Rgba& c0) {
        auto t = [&](cairo_t* c) {
            cairo_new_sub_path(c);
            TulipCup(c, x, y, {10, -10, 4, -4, -13, 12, 4, 6, 10});
        };
        cv.Shadow(t, 1, 2, 3, WithAlpha(pal::Ink, 0.35));
        Solid(cr, t, c0, y - 13, y + 10, 2);
    };
    tulip(hx + 16, hy - 70, pal::Berry);
    tulip(hx - 26, hy - 60, pal::Tangerine);
    daisy(hx - 4, hy - 76, 15, pal::White);
    daisy(hx + 30, hy - 52, 13, pal::White);
    tulip(hx - 14, hy - 46, pal::Berry);
    // At -95° the knuckles point up along the stems.
    Fist(cv, f, hx, hy, 17, -95);
    SavePortrait(pack, "Daisy", cv);
}

// Frank, the builder: broad, a yellow hard hat, an orange work vest over a
// blue shirt, a short brown beard and the rolled plans of the next job.
void Frank(Pack& pack) {
    Canvas cv(kPortraitW, kPortraitH);
    cairo_t* cr = cv.cr();
    Look f;
    f.cy = 210;
    f.rx = 62;
    f.ry = 62;
    f.jaw = 0.86;
    f.skin = Hex(0xB47C55);
    const Rgba beard = Mix(pal::WoodDark, pal::Ink, 0.25);
    f.brow = beard;
    f.browWidth = 7;
    f.browTilt = 0;
    f.iris = pal::WoodDark;
    f.eyeDx = 24;
    f.lids = 0.18;
    f.mouth = false;
    f.cheeks = 0.22;
    f.noseSize = 1.2;
    // Blue work shirt under an orange vest.
    const Rgba shirt = Mix(pal::Azure, pal::Stone, 0.3);
    const Rgba vest = pal::Tangerine;
    const double top = 290;
    auto body = [&](cairo_t* c) { Torso(c, kMid, top, 138, 34, 40, 2); };
    Solid(cr, body, shirt, top, kPortraitH);
    for (int sd : {-1, 1}) {
        // Each vest panel runs from beside the middle out past the shoulders; it is clipped to the
        // body, so only the part over the shirt shows.
        auto panel = [&](cairo_t* c) {
            Poly(c, {kMid + sd * 32, top - 6, kMid + sd * 16, kPortraitH + 6, kMid + sd * 170, kPortraitH + 6,
                     kMid + sd * 170, top - 30, kMid + sd * 80, top - 30});
        };
        Within(cv, body, [&](cairo_t* c) {
            // The panel is filled orange inside the body clip.
            Solid(c, panel, vest, top, kPortraitH);
            for (double y : {top + 80.0, top + 108.0}) {
                cairo_new_path(c);
                cairo_rectangle(c, kMid + (sd < 0 ? -170 : 0), y, 170, 12);
                cairo_save(c);
                panel(c);
                cairo_restore(c);
            }
            cairo_new_path(c);
        });
        // Reflective stripes at top + 80 and top + 108, 12 px high. The body clip and this panel
        // clip intersect, so the stripes show only on the vest.
        Within(cv, body, [&](cairo_t* c) {
            cairo_new_path(c);
            panel(c);
            cairo_clip(c);
            cairo_new_path(c);
            for (double y : {top + 80.0, top + 108.0}) {
                cairo_rectangle(c, 0, y, kPortraitW, 12);
                FillVertical(c, y, y + 12, pal::White, pal::Stone);
                cairo_new_path(c);
                cairo_move_to(c, 0, y);
                cairo_line_to(c, kPortraitW, y);
                cairo_move_to(c, 0, y + 12);
                cairo_line_to(c, kPortraitW, y + 12);
                Stroke(c, Darker(pal::Stone, 0.45), 1.5);
            }
        });
    }
    auto pocket = [&](cairo_t* c) { RoundedRect(c, kMid + 50, top + 30, 36, 30, 4); };
    Solid(cr, pocket, vest, top + 30, top + 60, 2);
    // A yellow pencil standing in the pocket, drawn after it so it rises above the pocket's top.
    Capsule(cr, kMid + 60, top + 32, kMid + 62, top + 10, 3, 3);
    SetColour(cr, pal::Sun);
    cairo_fill_preserve(cr);
    Stroke(cr, Darker(pal::Sun, 0.5), 1.5);
    // The body outline is stroked again over the vest panels.
    body(cr);
    Stroke(cr, Darker(shirt, 0.5), 2.5);
    Shade(cv, body, kMid - 30, kMid + 140, 0.28);
    Neck(cv, f, 30, top + 14);
    for (int sd : {-1, 1}) {
        auto collar = [&](cairo_t* c) {
            Poly(c, {kMid + sd * 34, top - 10, kMid + sd * 4, top + 16, kMid + sd * 38, top + 22});
        };
        Solid(cr, collar, shirt, top - 10, top + 22, 2);
    }
    Head(cv, f);
    // Short beard round the jaw and over the lip.
    auto beardPath = [&](cairo_t* c) {
        // The outer edge runs from the temples, 63 px out, round the jaw to 76 px below centre.
        // The inner edge climbs from the temples to about 29 px below centre round the mouth, so
        // the cheeks stay bare.
        const double cx = kMid, cy = f.cy;
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - 63, cy - 12);
        cairo_curve_to(c, cx - 66, cy + 40, cx - 44, cy + 74, cx, cy + 76);
        cairo_curve_to(c, cx + 44, cy + 74, cx + 66, cy + 40, cx + 63, cy - 12);
        cairo_line_to(c, cx + 54, cy - 12);
        cairo_curve_to(c, cx + 52, cy + 16, cx + 38, cy + 28, cx + 22, cy + 29);
        cairo_curve_to(c, cx + 10, cy + 24, cx - 10, cy + 24, cx - 22, cy + 29);
        cairo_curve_to(c, cx - 38, cy + 28, cx - 52, cy + 16, cx - 54, cy - 12);
        cairo_close_path(c);
    };
    Solid(cr, beardPath, beard, f.cy, f.cy + 76, 2.4, 0.35);
    Within(cv, beardPath, [&](cairo_t* c) {
        // Seventy short downward strokes at fixed pseudo-random spots, clipped to the beard.
        Rng rng(11, 5);
        for (int i = 0; i < 70; ++i) {
            const double x = rng.Range(kMid - 64, kMid + 64), y = rng.Range(f.cy - 10, f.cy + 76);
            cairo_move_to(c, x, y);
            cairo_line_to(c, x + rng.Range(-2, 2), y + 4);
        }
        Stroke(c, WithAlpha(Lighter(beard, 0.3), 0.7), 1.5);
    });
    Shade(cv, beardPath, kMid, kMid + 66, 0.18);
    // The grin is drawn on top of the beard, 44 px below centre.
    f.grin = true;
    f.mouthY = 44;
    f.smileWidth = 15;
    f.smileDepth = 6;
    Mouth(cv, f);
    // The hard hat: a ridged dome and a brim.
    auto dome = [&](cairo_t* c) {
        // The dome rises from 34 px above the face centre to about 92 px; its shadow on the head
        // comes from the brim, cast before either is drawn.
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 66, f.cy - 34);
        cairo_curve_to(c, kMid - 70, f.cy - 112, kMid + 70, f.cy - 112, kMid + 66, f.cy - 34);
        cairo_close_path(c);
    };
    auto brim = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 82, f.cy - 40);
        cairo_curve_to(c, kMid - 40, f.cy - 48, kMid + 40, f.cy - 48, kMid + 82, f.cy - 40);
        cairo_curve_to(c, kMid + 86, f.cy - 30, kMid + 40, f.cy - 20, kMid, f.cy - 18);
        cairo_curve_to(c, kMid - 40, f.cy - 20, kMid - 86, f.cy - 30, kMid - 82, f.cy - 40);
        cairo_close_path(c);
    };
    CastOnto(
        cv, [&](cairo_t* c) { HeadPath(c, f); }, brim, 1, 8, 12, 0.4);
    Solid(cr, dome, pal::Sun, f.cy - 92, f.cy - 34);
    Within(cv, dome, [&](cairo_t* c) {
        // A 9 px ridge down the middle, filled lighter and outlined, clipped to the dome so its
        // ends follow the dome's edge.
        Capsule(c, kMid, f.cy - 100, kMid, f.cy - 40, 9, 9);
        FillVertical(c, f.cy - 100, f.cy - 40, Lighter(pal::Sun, 0.5), pal::Sun);
        Stroke(c, Darker(pal::Sun, 0.4), 2);
    });
    Shade(cv, dome, kMid - 10, kMid + 70, 0.25);
    // A white sheen high on the lit left.
    Ellipse(cr, kMid - 34, f.cy - 70, 10, 16, 30);
    SetColour(cr, WithAlpha(pal::White, 0.5));
    cairo_fill(cr);
    Solid(cr, brim, pal::Sun, f.cy - 48, f.cy - 18);
    Shade(cv, brim, kMid, kMid + 86, 0.22);
    // Rolled plans under his arm.
    const double rx0 = 22, ry0 = 362, rx1 = 156, ry1 = 384;
    // The rolled plans lie across the lower left, from (22, 362) to (156, 384); their open end
    // faces out at (22, 362).
    auto roll = [&](cairo_t* c) { Capsule(c, rx0, ry0, rx1, ry1, 16, 16); };
    cv.Shadow(roll, 3, 5, 8, WithAlpha(pal::Ink, 0.35));
    const Rgba paper = Lighter(pal::Sky, 0.25);
    Solid(cr, roll, paper, ry0 - 16, ry1 + 16);
    Within(cv, roll, [&](cairo_t* c) {
        // Blue lines across the roll at 30%, 52% and 74% of its length, each slanting 6 px. A
        // coral band at 40% goes on after them.
        for (double t = 0.3; t < 0.9; t += 0.22) {
            const double x = rx0 + (rx1 - rx0) * t, y = ry0 + (ry1 - ry0) * t;
            cairo_move_to(c, x - 3, y - 18);
            cairo_line_to(c, x + 3, y + 18);
        }
        Stroke(c, WithAlpha(pal::Azure, 0.5), 1.5);
        const double x = rx0 + (rx1 - rx0) * 0.4, y = ry0 + (ry1 - ry0) * 0.4;
        cairo_move_to(c, x - 2, y - 18);
        cairo_line_to(c, x + 3, y + 18);
        Stroke(c, pal::Coral, 4);
    });
    // The end of the roll: an ellipse 7 by 16, turned 9°, in a lighter tone.
    auto end = [&](cairo_t* c) { Ellipse(c, rx0, ry0, 7, 16, 9); };
    Solid(cr, end, Lighter(paper, 0.3), ry0 - 16, ry0 + 16, 2);
    cairo_new_sub_path(cr);
    // The paper rolled up, seen end-on: 40 points, 0.45 rad apart, with radius growing as 1 + 0.14
    // i up to 6.46 px. x is squeezed to 0.45 to match the end's 7 by 16 ellipse.
    for (int i = 0; i < 40; ++i) {
        const double a = i * 0.45, r = 1 + i * 0.14;
        const double x = rx0 + std::cos(a) * r * 0.45, y = ry0 + std::sin(a) * r;
        // The first point starts the line and the rest extend it.
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    Stroke(cr, Darker(paper, 0.4), 1.2);
    // Sleeve and fist go on over the roll's right end, holding it under his arm.
    Sleeve(cv, body, 24, 454, 118, 404, 30, 22, shirt, Darker(shirt, 0.15));
    Fist(cv, f, 130, 392, 21, -30);
    SavePortrait(pack, "Frank", cv);
}

// Hank, the fisherman: a yellow sou'wester, stubble, a thick cream jumper and
// the catch of the day.
void Hank(Pack& pack) {
    Canvas cv(kPortraitW, kPortraitH);
    cairo_t* cr = cv.cr();
    Look f;
    f.cy = 214;
    f.rx = 60;
    f.ry = 62;
    f.jaw = 0.74;
    f.skin = Hex(0xE6B08A);
    f.brow = Mix(pal::WoodDark, pal::Stone, 0.3);
    f.browWidth = 6.5;
    f.browTilt = 3;
    f.iris = Mix(pal::Teal, pal::Azure, 0.5);
    f.lids = 0.22;
    f.cheeks = 0.5;
    f.smileWidth = 15;
    f.smileDepth = 8;
    // Cream jumper and yellow oilskin hat.
    const Rgba jumper = Mix(pal::Cream, pal::Wood, 0.12);
    const Rgba oilskin = Mix(pal::Sun, pal::Gold, 0.45);
    const double top = 294;
    auto body = [&](cairo_t* c) { Torso(c, kMid, top, 126, 30, 42, 4); };
    Solid(cr, body, jumper, top, kPortraitH, 2.5, 0.4);
    Within(cv, body, [&](cairo_t* c) {
        // Cables down the front, ribs between.
        for (double x = kMid - 120; x < kMid + 130; x += 10) {
            // Rib lines every 10 px across the whole front.
            cairo_move_to(c, x, top);
            cairo_line_to(c, x, kPortraitH);
        }
        Stroke(c, WithAlpha(Darker(jumper, 0.18), 0.35), 1.5);
        // Three cable panels 26 px wide, at kMid - 52, kMid and kMid + 52. Each is painted plain
        // over the ribs, then given twisted strokes every 18 px and an edge line on each side.
        for (double cxr : {kMid - 52, kMid, kMid + 52}) {
            cairo_rectangle(c, cxr - 13, top, 26, kPortraitH - top);
            SetColour(c, jumper);
            cairo_fill(c);
            for (double y = top + 10; y < kPortraitH + 10; y += 18) {
                cairo_move_to(c, cxr - 9, y);
                cairo_curve_to(c, cxr - 9, y + 10, cxr + 9, y + 8, cxr + 9, y + 18);
                cairo_move_to(c, cxr + 9, y);
                cairo_curve_to(c, cxr + 9, y + 6, cxr + 4, y + 8, cxr + 2, y + 9);
            }
            Stroke(c, WithAlpha(Darker(jumper, 0.3), 0.7), 2.2);
            cairo_move_to(c, cxr - 13, top);
            cairo_line_to(c, cxr - 13, kPortraitH);
            cairo_move_to(c, cxr + 13, top);
            cairo_line_to(c, cxr + 13, kPortraitH);
            Stroke(c, WithAlpha(Darker(jumper, 0.3), 0.5), 1.5);
        }
    });
    // The body outline is stroked again over the knit texture.
    body(cr);
    Stroke(cr, Darker(jumper, 0.4), 2.5);
    Shade(cv, body, kMid - 30, kMid + 128, 0.26);
    Neck(cv, f, 26, top + 10);
    // A roll neck 88 by 36 with fully rounded ends (radius 18, half its height), drawn over the
    // neck's base.
    auto rollNeck = [&](cairo_t* c) { RoundedRect(c, kMid - 44, top - 22, 88, 36, 18); };
    CastOnto(cv, body, rollNeck, 1, 5, 8, 0.3);
    Solid(cr, rollNeck, jumper, top - 22, top + 14, 2.5, 0.4);
    Within(cv, rollNeck, [&](cairo_t* c) {
        for (double x = kMid - 40; x <= kMid + 40; x += 8) {
            cairo_move_to(c, x, top - 24);
            cairo_line_to(c, x, top + 16);
        }
        Stroke(c, WithAlpha(Darker(jumper, 0.25), 0.5), 1.5);
    });
    Head(cv, f);
    // Stubble: a grey-blue shadow and fine dots round the jaw.
    Within(
        cv, [&](cairo_t* c) { HeadPath(c, f); },
        [&](cairo_t* c) {
            // Stubble shadow: an ellipse over the jaw with a circle round the lips cut out by the
            // even-odd rule. The save/restore returns the fill rule to the default afterwards.
            cairo_save(c);
            cairo_new_path(c);
            Ellipse(c, kMid, f.cy + 50, 62, 34);
            Circle(c, kMid, f.cy + 44, 12);  // keep the lips clear
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            SetColour(c, WithAlpha(Mix(pal::Stone, pal::Plum, 0.3), 0.3));
            cairo_fill(c);
            cairo_restore(c);
            // 160 dots spread evenly over an ellipse 60 by 32 round (kMid, cy + 50). Taking the
            // square root of a uniform number for the radius keeps the dots from crowding the
            // middle.
            Rng rng(5, 9);
            for (int i = 0; i < 160; ++i) {
                const double a = rng.Range(0, 2 * kPi), r = std::sqrt(rng.Next());
                const double x = kMid + std::cos(a) * r * 60, y = f.cy + 50 + std::sin(a) * r * 32;
                if (std::hypot(x - kMid, y - f.cy - 42) < 18)
                    continue;
                // Dots within 18 px of (kMid, cy + 42) were skipped just above, keeping the lips
                // clear. All the rest are added to one path and filled once.
                Circle(c, x, y, 1.1);
            }
            SetColour(c, WithAlpha(Darker(f.skin, 0.55), 0.45));
            cairo_fill(c);
        });
    // The mouth goes on after the stubble, so it stays clean.
    Mouth(cv, f);
    // The sou'wester: a round crown and a brim sloping down over the ears.
    auto crown = [&](cairo_t* c) {
        // A round crown rising to cy - 112 at its control points, over a brim drawn afterwards.
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 58, f.cy - 36);
        cairo_curve_to(c, kMid - 64, f.cy - 112, kMid + 64, f.cy - 112, kMid + 58, f.cy - 36);
        cairo_close_path(c);
    };
    auto brim = [&](cairo_t* c) {
        // The brim slopes down to cy + 18 at 102 px out each side, over the ears, and is cut out
        // above the face.
        const double cx = kMid, cy = f.cy;
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - 62, cy - 50);
        cairo_curve_to(c, cx - 84, cy - 44, cx - 100, cy - 10, cx - 102, cy + 18);
        cairo_curve_to(c, cx - 90, cy + 20, cx - 74, cy + 4, cx - 62, cy - 16);
        cairo_curve_to(c, cx - 40, cy - 30, cx + 40, cy - 30, cx + 62, cy - 16);
        cairo_curve_to(c, cx + 74, cy + 4, cx + 90, cy + 20, cx + 102, cy + 18);
        cairo_curve_to(c, cx + 100, cy - 10, cx + 84, cy - 44, cx + 62, cy - 50);
        cairo_curve_to(c, cx + 30, cy - 58, cx - 30, cy - 58, cx - 62, cy - 50);
        cairo_close_path(c);
    };
    CastOnto(
        cv, [&](cairo_t* c) { HeadPath(c, f); }, brim, 1, 8, 12, 0.4);
    Solid(cr, crown, oilskin, f.cy - 96, f.cy - 36);
    Within(cv, crown, [&](cairo_t* c) {
        for (int sd : {-1, 1}) {
            cairo_move_to(c, kMid + sd * 20, f.cy - 96);
            cairo_curve_to(c, kMid + sd * 30, f.cy - 76, kMid + sd * 32, f.cy - 56, kMid + sd * 30, f.cy - 36);
        }
        Stroke(c, WithAlpha(Darker(oilskin, 0.4), 0.6), 2);
    });
    Shade(cv, crown, kMid - 10, kMid + 64, 0.25);
    Ellipse(cr, kMid - 30, f.cy - 78, 9, 14, 30);
    SetColour(cr, WithAlpha(pal::White, 0.45));
    cairo_fill(cr);
    Solid(cr, brim, oilskin, f.cy - 58, f.cy + 20);
    Within(cv, brim, [&](cairo_t* c) {
        // Dashed stitching along the brim, 5 on and 4 off; the dash is cleared after the stroke.
        cairo_set_dash(c, std::vector<double>{5, 4}.data(), 2, 0);
        cairo_move_to(c, kMid - 92, f.cy + 10);
        cairo_curve_to(c, kMid - 80, f.cy - 8, kMid - 70, f.cy - 20, kMid - 58, f.cy - 26);
        cairo_curve_to(c, kMid - 30, f.cy - 36, kMid + 30, f.cy - 36, kMid + 58, f.cy - 26);
        cairo_curve_to(c, kMid + 70, f.cy - 20, kMid + 80, f.cy - 8, kMid + 92, f.cy + 10);
        Stroke(c, WithAlpha(Darker(oilskin, 0.4), 0.7), 1.5);
        cairo_set_dash(c, nullptr, 0, 0);
    });
    Shade(cv, brim, kMid, kMid + 104, 0.22);
    // The fish, held up in both hands.
    const double fx = kMid - 6, fy = 372;
    // The fish runs from its head at fx - 80 to a forked tail at fx + 100.
    auto fishBody = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, fx - 80, fy + 2);
        cairo_curve_to(c, fx - 60, fy - 30, fx + 20, fy - 34, fx + 66, fy - 4);
        cairo_line_to(c, fx + 100, fy - 30);
        cairo_curve_to(c, fx + 92, fy - 10, fx + 92, fy + 10, fx + 100, fy + 30);
        cairo_line_to(c, fx + 66, fy + 6);
        cairo_curve_to(c, fx + 20, fy + 34, fx - 60, fy + 30, fx - 80, fy + 2);
        cairo_close_path(c);
    };
    auto fin = [&](cairo_t* c) { Poly(c, {fx - 20, fy - 24, fx + 4, fy - 44, fx + 30, fy - 24}); };
    // One shadow covers body and fin together. The fin is filled first, so the body covers its
    // base.
    cv.Shadow(
        [&](cairo_t* c) {
            fishBody(c);
            fin(c);
        },
        3, 6, 10, WithAlpha(pal::Ink, 0.35));
    Solid(cr, fin, pal::Azure, fy - 44, fy - 24, 2);
    const Rgba scales = Mix(pal::Teal, pal::Azure, 0.3);
    cairo_new_path(cr);
    fishBody(cr);
    FillVertical(cr, fy - 30, fy + 30, Darker(scales, 0.1), pal::SkyLow);
    Stroke(cr, Darker(scales, 0.5), 2.5);
    // Scales as short arcs of 120° (-60° to 60°), every 14 px across and 12 px down. Then a gill
    // line and a pale stripe along the back, all clipped to the body.
    Within(cv, fishBody, [&](cairo_t* c) {
        for (double x = fx - 30; x < fx + 60; x += 14)
            for (double y = fy - 16; y < fy + 14; y += 12) {
                cairo_new_sub_path(c);
                cairo_arc(c, x + (int((y - fy) / 12) % 2) * 7, y, 7, Rad(-60), Rad(60));
            }
        Stroke(c, WithAlpha(pal::White, 0.4), 1.5);
        cairo_move_to(c, fx - 44, fy - 24);
        cairo_curve_to(c, fx - 36, fy - 6, fx - 36, fy + 10, fx - 44, fy + 26);
        Stroke(c, Darker(scales, 0.35), 2);
        Ellipse(c, fx - 20, fy - 16, 30, 5, -4);
        SetColour(c, WithAlpha(pal::White, 0.35));
        cairo_fill(c);
    });
    // The eye: a lit white ball with an ink pupil 1 px right of and below its centre.
    auto eye = [&](cairo_t* c) { Circle(c, fx - 60, fy - 6, 7); };
    Ball(cr, eye, pal::White, fx - 60, fy - 6, 7, 1.5);
    Circle(cr, fx - 59, fy - 5, 3.5);
    SetColour(cr, pal::Ink);
    cairo_fill(cr);
    // A short stroke for the fish's mouth at its nose.
    cairo_move_to(cr, fx - 80, fy + 2);
    cairo_line_to(cr, fx - 70, fy + 6);
    Stroke(cr, Darker(scales, 0.5), 2);
    // Left hand at fx - 34, right hand at fx + 50, both 22 px below the fish's middle. Knuckles
    // point at -80° and -100°, and the thumb is flipped on the right.
    for (int sd : {-1, 1}) {
        const double hx = sd < 0 ? fx - 34 : fx + 50;
        Sleeve(cv, body, hx + sd * 40, 454, hx + sd * 4, fy + 34, 26, 19, jumper, Darker(jumper, 0.1));
        Fist(cv, f, hx, fy + 22, 19, -90 - sd * 10, sd > 0);
    }
    SavePortrait(pack, "Hank", cv);
}

// Jack, the railwayman: a blue conductor's cap, a ginger moustache, a red
// scarf and his whistle.
void Jack(Pack& pack) {
    Canvas cv(kPortraitW, kPortraitH);
    cairo_t* cr = cv.cr();
    Look f;
    f.cy = 212;
    f.rx = 58;
    f.ry = 62;
    f.jaw = 0.62;
    f.skin = Hex(0xF2C6A4);
    f.brow = kGinger;
    f.browWidth = 6;
    f.browTilt = 2;
    f.iris = pal::Azure;
    f.lids = 0.14;
    f.mouth = false;
    f.cheeks = 0.38;
    f.noseSize = 1.05;
    // Blue-plum uniform and a coral scarf.
    const Rgba uniform = Mix(pal::Azure, pal::PlumDeep, 0.4);
    const Rgba scarf = pal::Coral;
    const double top = 292;
    auto body = [&](cairo_t* c) { Torso(c, kMid, top, 122, 30, 42, 2); };
    Solid(cr, body, uniform, top, kPortraitH);
    auto shirt = [&](cairo_t* c) { Poly(c, {kMid - 30, top - 4, kMid + 30, top - 4, kMid, top + 70}); };
    Solid(cr, shirt, pal::Cream, top, top + 70, 2);
    for (int sd : {-1, 1}) {
        auto lapel = [&](cairo_t* c) {
            Poly(c, {kMid + sd * 30, top - 3, kMid + sd * 2, top + 74, kMid + sd * 24, top + 60, kMid + sd * 56,
                     top + 24});
        };
        Solid(cr, lapel, Lighter(uniform, 0.1), top, top + 74, 2.2);
    }
    for (double by : {top + 90.0, top + 118.0})
        Button(cr, kMid + 2, by, 6.5, pal::Gold);
    // A narrow 8 px pocket flap on the right chest; the whistle cord later starts beside it.
    auto pocket = [&](cairo_t* c) { RoundedRect(c, kMid + 52, top + 44, 34, 8, 2); };
    Solid(cr, pocket, Darker(uniform, 0.2), top + 44, top + 52, 1.6);
    Shade(cv, body, kMid - 30, kMid + 124, 0.3);
    Neck(cv, f, 26, top + 14);
    // The scarf: wrapped round the neck, knotted, two ends hanging.
    auto ends = [&](cairo_t* c) {
        // Two scarf ends hanging from the knot on the left, drawn before the wrap so the wrap
        // covers their tops.
        Poly(c, {kMid - 30, top + 6, kMid - 12, top + 8, kMid - 26, top + 86, kMid - 46, top + 80});
        Poly(c, {kMid - 22, top + 8, kMid - 4, top + 10, kMid - 2, top + 74, kMid - 20, top + 76});
    };
    CastOnto(cv, body, ends, 2, 4, 6, 0.35);
    Solid(cr, ends, scarf, top, top + 86, 2.2);
    // Two cream stripes across the ends, clipped to them.
    Within(cv, ends, [&](cairo_t* c) {
        for (double y : {top + 56.0, top + 64.0}) {
            cairo_move_to(c, kMid - 50, y + 6);
            cairo_line_to(c, kMid, y - 2);
        }
        Stroke(c, WithAlpha(pal::Cream, 0.8), 3);
    });
    // The wrap round the neck, with its shadow cast on the body first; the knot sits on the left.
    auto wrap = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 42, top - 26);
        cairo_curve_to(c, kMid - 20, top - 14, kMid + 20, top - 14, kMid + 42, top - 26);
        cairo_curve_to(c, kMid + 48, top - 10, kMid + 40, top + 8, kMid + 30, top + 12);
        cairo_curve_to(c, kMid + 10, top + 18, kMid - 10, top + 18, kMid - 30, top + 12);
        cairo_curve_to(c, kMid - 40, top + 8, kMid - 48, top - 10, kMid - 42, top - 26);
        cairo_close_path(c);
    };
    CastOnto(cv, body, wrap, 1, 4, 8, 0.35);
    Solid(cr, wrap, scarf, top - 26, top + 18);
    auto knot = [&](cairo_t* c) { Ellipse(c, kMid - 19, top + 8, 10, 8, -20); };
    Ball(cr, knot, scarf, kMid - 19, top + 8, 10, 2.2);
    Head(cv, f);
    for (int sd : {-1, 1}) {
        // Ginger hair at each temple, clipped to the head like Carlos's.
        auto side = [&](cairo_t* c) {
            Poly(c, {kMid + sd * (f.rx + 4), f.cy - 40, kMid + sd * (f.rx - 16), f.cy - 40, kMid + sd * (f.rx - 9),
                     f.cy + 8, kMid + sd * (f.rx + 4), f.cy + 8});
        };
        Within(
            cv, [&](cairo_t* c) { HeadPath(c, f); }, [&](cairo_t* c) { Solid(c, side, kGinger, f.cy - 34, f.cy, 2); });
    }
    // Head skipped the mouth. It is drawn here and the moustache covers its top.
    f.mouthY = 46;
    f.smileWidth = 12;
    f.smileDepth = 6;
    Mouth(cv, f);
    auto stache = [&](cairo_t* c) {
        const double cx = kMid, y = f.cy + 33;
        for (int sd : {-1, 1}) {
            cairo_new_sub_path(c);
            cairo_move_to(c, cx, y - 6);
            cairo_curve_to(c, cx + sd * 18, y - 14, cx + sd * 40, y - 8, cx + sd * 46, y + 4);
            cairo_curve_to(c, cx + sd * 48, y + 12, cx + sd * 40, y + 16, cx + sd * 30, y + 10);
            cairo_curve_to(c, cx + sd * 18, y + 8, cx + sd * 8, y + 12, cx, y + 7);
            cairo_close_path(c);
        }
    };
    cv.Shadow(stache, 1, 3, 5, WithAlpha(pal::Ink, 0.3));
    Solid(cr, stache, kGinger, f.cy + 20, f.cy + 50, 2.2);
    Strands(cr, WithAlpha(Lighter(kGinger, 0.35), 0.9),
            {kMid - 8, f.cy + 32, kMid - 22, f.cy + 28, kMid - 36, f.cy + 34, kMid + 8, f.cy + 32, kMid + 22, f.cy + 28,
             kMid + 36, f.cy + 34});
    // The conductor's cap: straight sides, a flat top, a gold band and badge.
    const Rgba capBlue = Mix(pal::Azure, pal::PlumDeep, 0.3);
    // Straight sides that flare slightly, from 60 px out at the base to 64 px at the flat top.
    auto cap = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 60, f.cy - 40);
        cairo_line_to(c, kMid - 64, f.cy - 92);
        cairo_curve_to(c, kMid - 30, f.cy - 100, kMid + 30, f.cy - 100, kMid + 64, f.cy - 92);
        cairo_line_to(c, kMid + 60, f.cy - 40);
        cairo_curve_to(c, kMid + 30, f.cy - 32, kMid - 30, f.cy - 32, kMid - 60, f.cy - 40);
        cairo_close_path(c);
    };
    // The peak's shape is shared with the cap's lower edge; its shadow falls on the forehead
    // before the cap is drawn.
    auto peak = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 60, f.cy - 40);
        cairo_curve_to(c, kMid - 36, f.cy - 16, kMid + 36, f.cy - 16, kMid + 60, f.cy - 40);
        cairo_curve_to(c, kMid + 30, f.cy - 32, kMid - 30, f.cy - 32, kMid - 60, f.cy - 40);
        cairo_close_path(c);
    };
    CastOnto(
        cv, [&](cairo_t* c) { HeadPath(c, f); }, peak, 1, 8, 12, 0.4);
    Solid(cr, cap, capBlue, f.cy - 100, f.cy - 34);
    // Clipped to the cap: a pale band across the flat top, and a gold band near the base, dark 9
    // px under gold 6 px.
    Within(cv, cap, [&](cairo_t* c) {
        Ellipse(c, kMid, f.cy - 94, 66, 8);
        SetColour(c, WithAlpha(pal::White, 0.18));
        cairo_fill(c);
        cairo_move_to(c, kMid - 64, f.cy - 50);
        cairo_curve_to(c, kMid - 30, f.cy - 43, kMid + 30, f.cy - 43, kMid + 64, f.cy - 50);
        Stroke(c, Darker(pal::Gold, 0.4), 9);
        cairo_move_to(c, kMid - 64, f.cy - 50);
        cairo_curve_to(c, kMid - 30, f.cy - 43, kMid + 30, f.cy - 43, kMid + 64, f.cy - 50);
        Stroke(c, pal::Gold, 6);
    });
    Shade(cv, cap, kMid - 10, kMid + 66, 0.28);
    // Badge: a winged wheel.
    const double bx = kMid, by = f.cy - 72;
    // The badge sits 72 px above the face centre, on the cap's front.
    auto wings = [&](cairo_t* c) {
        for (int sd : {-1, 1})
            Poly(c, {bx + sd * 6, by - 4, bx + sd * 24, by - 8, bx + sd * 20, by - 2, bx + sd * 22, by + 2, bx + sd * 6,
                     by + 4});
    };
    Solid(cr, wings, pal::Gold, by - 8, by + 4, 1.6);
    auto wheel = [&](cairo_t* c) { Circle(c, bx, by, 8); };
    Ball(cr, wheel, pal::Gold, bx, by, 8, 1.6);
    // Four lines through the centre at 45° steps make eight spokes.
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, bx + std::cos(i * kPi / 4) * 6, by + std::sin(i * kPi / 4) * 6);
        cairo_line_to(cr, bx - std::cos(i * kPi / 4) * 6, by - std::sin(i * kPi / 4) * 6);
    }
    Stroke(cr, Darker(pal::Gold, 0.45), 1.2);
    // The peak goes on last, over the cap's lower edge.
    Solid(cr, peak, Mix(pal::Ink, capBlue, 0.3), f.cy - 40, f.cy - 20);
    cairo_move_to(cr, kMid - 38, f.cy - 30);
    cairo_curve_to(cr, kMid - 20, f.cy - 25, kMid, f.cy - 24, kMid + 14, f.cy - 25);
    Stroke(cr, WithAlpha(pal::White, 0.35), 2.5);
    // The whistle on its cord, in his hand.
    const double hx = 216, hy = 372;
    // His hand is low on the right, with the whistle above and left of it.
    Sleeve(cv, body, 262, 452, hx + 8, hy + 14, 24, 17, uniform, Darker(uniform, 0.2));
    // The cord runs from the pocket flap down to the whistle.
    cairo_move_to(cr, kMid + 68, top + 46);
    cairo_curve_to(cr, kMid + 60, top + 80, hx - 20, hy - 10, hx - 6, hy - 14);
    Stroke(cr, Darker(pal::Gold, 0.3), 2.5);
    // Mouthpiece capsule and round barrel, as one shape.
    auto whistle = [&](cairo_t* c) {
        Capsule(c, hx - 12, hy - 10, hx + 30, hy - 34, 8, 10);
        Circle(c, hx + 40, hy - 22, 18);
    };
    cv.Shadow(whistle, 2, 4, 6, WithAlpha(pal::Ink, 0.35));
    // Outlined first and then filled over, so the join between the two parts doesn't show.
    cairo_new_path(cr);
    whistle(cr);
    SetColour(cr, Darker(pal::Stone, 0.5));
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    FillLit(cr, hx + 32, hy - 30, 28, pal::White, pal::Stone, Darker(pal::Stone, 0.3));
    cairo_new_path(cr);
    // The whistle's mouth slot, turned -30° along the mouthpiece.
    cairo_save(cr);
    cairo_translate(cr, hx + 16, hy - 27);
    cairo_rotate(cr, Rad(-30));
    RoundedRect(cr, -6, -6, 12, 7, 2);
    cairo_restore(cr);
    SetColour(cr, Darker(pal::Stone, 0.6));
    cairo_fill(cr);
    // A white glint on the barrel.
    Ellipse(cr, hx + 34, hy - 30, 7, 4, -30);
    SetColour(cr, WithAlpha(pal::White, 0.8));
    cairo_fill(cr);
    Fist(cv, f, hx, hy, 18, -110);
    SavePortrait(pack, "Jack", cv);
}

// John D, the schoolteacher: bald on top with grey at the sides, glasses,
// a bow tie, a brown tweed jacket and a book under his hand.
void JohnD(Pack& pack) {
    Canvas cv(kPortraitW, kPortraitH);
    cairo_t* cr = cv.cr();
    Look f;
    f.cy = 202;
    f.rx = 60;
    f.ry = 68;
    f.jaw = 0.62;
    // A deep brown skin; SkinLine and the lip colour derive from it.
    f.skin = Hex(0x8E5B3C);
    const Rgba grey = Hex(0xC9C5D2);
    f.brow = grey;
    f.browWidth = 6;
    f.browTilt = 3;
    f.browY = 24;
    f.iris = pal::WoodDark;
    f.eyeDx = 24;
    f.lids = 0.2;
    f.cheeks = 0.22;
    f.noseSize = 1.15;
    f.smileWidth = 15;
    f.mouthY = 44;
    const Rgba tweed = Mix(pal::Wood, pal::WoodDark, 0.35);
    const double top = 292;
    auto body = [&](cairo_t* c) { Torso(c, kMid, top, 120, 30, 42, 2); };
    Solid(cr, body, tweed, top, kPortraitH);
    // Tweed: 45° lines in both directions every 7 px, the first set darker and the second lighter
    // and fainter. The d ranges, -420..300 for lines going down-right and 0..720 for lines going
    // down-left, are wide enough that every line crossing the body is drawn.
    Within(cv, body, [&](cairo_t* c) {
        for (double d = -kPortraitH; d < kPortraitW; d += 7) {
            cairo_move_to(c, d, top);
            cairo_line_to(c, d + kPortraitH, top + kPortraitH);
        }
        Stroke(c, WithAlpha(Darker(tweed, 0.3), 0.22), 1.2);
        for (double d = 0; d < kPortraitW + kPortraitH; d += 7) {
            cairo_move_to(c, d, top);
            cairo_line_to(c, d - kPortraitH, top + kPortraitH);
        }
        Stroke(c, WithAlpha(Lighter(tweed, 0.3), 0.18), 1.2);
    });
    // A deep shirt wedge, down to top + 96, since the lapels meet low.
    auto shirt = [&](cairo_t* c) { Poly(c, {kMid - 30, top - 4, kMid + 30, top - 4, kMid, top + 96}); };
    Solid(cr, shirt, pal::Cream, top, top + 96, 2);
    for (int sd : {-1, 1}) {
        auto lapel = [&](cairo_t* c) {
            Poly(c, {kMid + sd * 30, top - 3, kMid + sd * 2, top + 100, kMid + sd * 26, top + 80, kMid + sd * 58,
                     top + 28});
        };
        Solid(cr, lapel, Lighter(tweed, 0.08), top, top + 100, 2.2);
    }
    // One button where the lapels meet.
    Button(cr, kMid + 4, top + 112, 6, Darker(tweed, 0.3));
    Shade(cv, body, kMid - 30, kMid + 122, 0.3);
    Neck(cv, f, 27, top + 14);
    for (int sd : {-1, 1}) {
        auto collar = [&](cairo_t* c) {
            Poly(c, {kMid + sd * 28, top - 12, kMid + sd * 4, top + 8, kMid + sd * 30, top + 14});
        };
        Solid(cr, collar, pal::White, top - 12, top + 14, 2, 0.3);
    }
    // Bow tie with dots.
    auto bow = [&](cairo_t* c) {
        // Each wing is a loop from the knot out to 28..30 px and back; both are one path for the
        // shadow and fill.
        const double y = top + 6;
        for (int sd : {-1, 1}) {
            cairo_new_sub_path(c);
            cairo_move_to(c, kMid, y);
            cairo_curve_to(c, kMid + sd * 10, y - 12, kMid + sd * 26, y - 16, kMid + sd * 28, y - 8);
            cairo_curve_to(c, kMid + sd * 30, y, kMid + sd * 30, y + 10, kMid + sd * 26, y + 16);
            cairo_curve_to(c, kMid + sd * 20, y + 20, kMid + sd * 10, y + 12, kMid, y);
            cairo_close_path(c);
        }
    };
    cv.Shadow(bow, 1, 3, 5, WithAlpha(pal::Ink, 0.35));
    Solid(cr, bow, pal::Berry, top - 10, top + 22, 2.2);
    // Cream dots on the wings, with the lower row shifted 3 px right.
    Within(cv, bow, [&](cairo_t* c) {
        for (double dx : {-20.0, -12.0, 12.0, 20.0})
            for (double dy : {-4.0, 6.0})
                Circle(c, kMid + dx + (dy > 0 ? 3 : 0), top + 6 + dy, 2);
        SetColour(c, WithAlpha(pal::Cream, 0.85));
        cairo_fill(c);
    });
    auto knot = [&](cairo_t* c) { RoundedRect(c, kMid - 6, top - 1, 12, 14, 4); };
    Solid(cr, knot, pal::Berry, top - 1, top + 13, 2);
    Head(cv, f);
    // A shine on the bald crown, grey hair round the sides.
    Spot(cr, kMid - 22, f.cy - 44, 26, WithAlpha(pal::White, 0.32));
    // A brighter oval over the soft shine, on the lit side of the bald crown.
    Ellipse(cr, kMid - 24, f.cy - 48, 12, 6, -25);
    SetColour(cr, WithAlpha(pal::White, 0.45));
    cairo_fill(cr);
    // Grey tufts of three circles at each side, with mirrored strands.
    for (int sd : {-1, 1}) {
        auto tuft = [&](cairo_t* c) {
            Circle(c, kMid + sd * 58, f.cy - 22, 12);
            Circle(c, kMid + sd * 63, f.cy - 8, 11);
            Circle(c, kMid + sd * 52, f.cy - 34, 10);
        };
        Solid(cr, tuft, grey, f.cy - 44, f.cy + 4, 2.2, 0.4);
        Strands(cr, WithAlpha(Darker(grey, 0.2), 0.8),
                {kMid + sd * 52, f.cy - 30, kMid + sd * 58, f.cy - 24, kMid + sd * 56, f.cy - 16, kMid + sd * 60,
                 f.cy - 14, kMid + sd * 66, f.cy - 8, kMid + sd * 62, f.cy});
    }
    // Glasses with rounded square lenses.
    const Rgba frame = Mix(pal::WoodDark, pal::Ink, 0.3);
    // Rounded-square lenses, 34 by 28, tinted, each with a glint. Temple arms run to 59 px out, 1
    // px inside the head's 60 px half width.
    for (int sd : {-1, 1}) {
        const double ex = kMid + sd * f.eyeDx, ey = f.cy + f.eyeY;
        RoundedRect(cr, ex - 17, ey - 14, 34, 28, 9);
        SetColour(cr, WithAlpha(pal::Sky, 0.15));
        cairo_fill_preserve(cr);
        Stroke(cr, frame, 3);
        cairo_move_to(cr, ex - 9, ey - 6);
        cairo_line_to(cr, ex - 3, ey - 11);
        Stroke(cr, WithAlpha(pal::White, 0.7), 2);
        cairo_move_to(cr, ex + sd * 17, ey - 4);
        cairo_line_to(cr, kMid + sd * 59, ey - 6);
        Stroke(cr, frame, 2.6);
    }
    cairo_move_to(cr, kMid - 7, f.cy + f.eyeY - 3);
    cairo_curve_to(cr, kMid - 3, f.cy + f.eyeY - 8, kMid + 3, f.cy + f.eyeY - 8, kMid + 7, f.cy + f.eyeY - 3);
    Stroke(cr, frame, 2.6);
    // The book, held against his chest.
    cairo_save(cr);
    // The book is drawn in a frame at (86, 372) turned -10°, so the coordinates below are relative
    // to its centre.
    cairo_translate(cr, 86, 372);
    cairo_rotate(cr, Rad(-10));
    const Rgba cover = Mix(pal::Azure, pal::PlumDeep, 0.2);
    auto book = [&](cairo_t* c) { RoundedRect(c, -40, -52, 80, 104, 5); };
    cv.Shadow(book, 3, 6, 10, WithAlpha(pal::Ink, 0.4));
    // The pages are the cover's size shifted 4 px right and are drawn first, so the cover leaves
    // only a sliver of page edge, x 40..44, which gets a fine line every 5 px.
    auto pages = [&](cairo_t* c) { RoundedRect(c, -36, -48, 80, 100, 3); };
    Solid(cr, pages, pal::Cream, -48, 52, 2, 0.4);
    for (double y = -40; y < 48; y += 5) {
        cairo_move_to(cr, 40, y);
        cairo_line_to(cr, 43, y);
    }
    Stroke(cr, WithAlpha(Darker(pal::Cream, 0.35), 0.7), 1);
    Solid(cr, book, cover, -52, 52);
    // A darker spine down the left, then a gold title panel with two lines on the cover.
    auto spine = [&](cairo_t* c) { RoundedRect(c, -40, -52, 14, 104, 5); };
    Solid(cr, spine, Darker(cover, 0.15), -52, 52, 2);
    RoundedRect(cr, -16, -34, 44, 24, 3);
    Stroke(cr, pal::Gold, 2);
    for (double y : {-26.0, -18.0}) {
        cairo_move_to(cr, -10, y);
        cairo_line_to(cr, 22, y);
    }
    Stroke(cr, pal::GoldLight, 2);
    cairo_restore(cr);
    // Sleeve and fist go on over the book's lower left.
    Sleeve(cv, body, 40, 452, 96, 414, 28, 20, tweed, Darker(tweed, 0.2));
    Fist(cv, f, 106, 404, 20, -40);
    // The file name keeps the space: gfx/Characters/John D.png.
    SavePortrait(pack, "John D", cv);
}

// Lee, the clockmaker: a short black bob, brass goggles pushed up, a plum
// apron and a little pocket watch held up to show.
void Lee(Pack& pack) {
    Canvas cv(kPortraitW, kPortraitH);
    cairo_t* cr = cv.cr();
    Look f;
    f.cy = 216;
    f.rx = 56;
    f.ry = 60;
    f.jaw = 0.55;
    f.skin = Hex(0xF4D2B0);
    f.brow = kHairBlack;
    f.browWidth = 4.5;
    f.browTilt = 0;
    f.browY = 22;
    f.iris = pal::WoodDark;
    f.lashes = true;
    f.eyeSize = 1.06;
    f.lids = 0.14;
    f.cheeks = 0.36;
    f.smileWidth = 13;
    f.mouthY = 38;
    f.noseSize = 0.82;
    f.noseY = 21;
    const Rgba blouse = Lighter(pal::Sky, 0.3);
    const Rgba apron = pal::Plum;
    const double top = 298;
    // The bob, behind the head.
    auto back = [&](cairo_t* c) {
        // The bob's back: straight sides from cy - 14 down to cy + 42, about 14..16 px outside the
        // head, with a gently curved hem. It is drawn before the body and head.
        const double cx = kMid, cy = f.cy;
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - 70, cy + 42);
        cairo_line_to(c, cx - 72, cy - 14);
        cairo_curve_to(c, cx - 72, cy - 84, cx + 72, cy - 84, cx + 72, cy - 14);
        cairo_line_to(c, cx + 70, cy + 42);
        cairo_curve_to(c, cx + 40, cy + 50, cx - 40, cy + 50, cx - 70, cy + 42);
        cairo_close_path(c);
    };
    Solid(cr, back, kHairBlack, f.cy - 80, f.cy + 46);
    auto body = [&](cairo_t* c) { Torso(c, kMid, top, 106, 26, 40, 2); };
    Solid(cr, body, blouse, top, kPortraitH, 2.5, 0.45);
    Shade(cv, body, kMid - 30, kMid + 108, 0.22);
    // Apron: a bib on a neck strap with a pocket of small tools.
    const PathFn bib = ApronBib(cv, body, apron, top + 44, 54, 74, top + 46, 48, top + 2, 26);
    // For Lee the bib's top is at y 342 from x 96 to 204, widening to 76..224 at the foot. Her
    // straps run from (102, 344) and (198, 344) up to (124, 300) and (176, 300).
    Shade(cv, bib, kMid - 10, kMid + 76, 0.22);
    // Tools in the pocket: a screwdriver and tweezers.
    Capsule(cr, kMid - 32, top + 78, kMid - 30, top + 50, 4, 4);
    // Tools go on before the pocket, so the pocket, whose top is at top + 70, covers their lower
    // ends: a coral screwdriver handle from top + 50 to top + 78, then the tweezers' two lines.
    Solid(
        cr, [&](cairo_t* c) { Capsule(c, kMid - 32, top + 78, kMid - 30, top + 50, 4, 4); }, pal::Coral, top + 50,
        top + 78, 1.6);
    cairo_move_to(cr, kMid - 14, top + 80);
    cairo_line_to(cr, kMid - 10, top + 52);
    cairo_move_to(cr, kMid - 10, top + 80);
    cairo_line_to(cr, kMid - 4, top + 52);
    Stroke(cr, Darker(pal::Stone, 0.4), 2.2);
    auto pocket = [&](cairo_t* c) { RoundedRect(c, kMid - 44, top + 70, 50, 36, 5); };
    Solid(cr, pocket, apron, top + 70, top + 106, 2);
    Neck(cv, f, 22, top + 14);
    auto collar = [&](cairo_t* c) {
        for (int sd : {-1, 1})
            Poly(c, {kMid + sd * 24, top - 8, kMid + sd * 2, top + 12, kMid + sd * 28, top + 18});
    };
    Solid(cr, collar, Lighter(blouse, 0.4), top - 8, top + 18, 2, 0.45);
    Head(cv, f);
    // Fringe cut straight, side locks down to the jaw.
    auto front = [&](cairo_t* c) {
        // Shares the back's outer outline. The inner edge cuts the face opening: side locks reach
        // down to cy + 40 about 52 px out, and the fringe is cut nearly straight at cy - 20..22.
        const double cx = kMid, cy = f.cy;
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - 70, cy + 42);
        cairo_line_to(c, cx - 72, cy - 14);
        cairo_curve_to(c, cx - 72, cy - 84, cx + 72, cy - 84, cx + 72, cy - 14);
        cairo_line_to(c, cx + 70, cy + 42);
        cairo_curve_to(c, cx + 64, cy + 44, cx + 58, cy + 44, cx + 52, cy + 40);
        cairo_curve_to(c, cx + 54, cy + 10, cx + 52, cy - 10, cx + 48, cy - 22);
        cairo_curve_to(c, cx + 20, cy - 20, cx - 20, cy - 20, cx - 48, cy - 22);
        cairo_curve_to(c, cx - 52, cy - 10, cx - 54, cy + 10, cx - 52, cy + 40);
        cairo_curve_to(c, cx - 58, cy + 44, cx - 64, cy + 44, cx - 70, cy + 42);
        cairo_close_path(c);
    };
    Solid(cr, front, kHairBlack, f.cy - 80, f.cy + 46);
    Strands(cr, WithAlpha(Lighter(kHairBlack, 0.35), 0.9),
            {kMid - 40, f.cy - 60, kMid - 30, f.cy - 40, kMid - 28, f.cy - 24, kMid + 10, f.cy - 66, kMid + 12,
             f.cy - 44, kMid + 10, f.cy - 24, kMid - 62, f.cy - 20, kMid - 64, f.cy + 10, kMid - 60, f.cy + 36});
    Shade(cv, front, kMid, kMid + 72, 0.22);
    // Brass goggles pushed up on her hair.
    cairo_move_to(cr, kMid - 70, f.cy - 34);
    // The goggle strap across the hair, stroked dark at 11 px and then brown at 7 px over the same
    // curve.
    cairo_curve_to(cr, kMid - 40, f.cy - 66, kMid + 40, f.cy - 66, kMid + 70, f.cy - 34);
    Stroke(cr, Darker(pal::WoodDark, 0.3), 11);
    cairo_move_to(cr, kMid - 70, f.cy - 34);
    cairo_curve_to(cr, kMid - 40, f.cy - 66, kMid + 40, f.cy - 66, kMid + 70, f.cy - 34);
    Stroke(cr, pal::WoodDark, 7);
    for (int sd : {-1, 1}) {
        // Each goggle sits 24 px from the middle and 58 px above the face centre. It has a gold
        // rim of radius 18, a tinted lens of 12, a glint, and six rivets at 60° steps on radius
        // 15, turned 0.5 rad off the axes.
        const double gx = kMid + sd * 24, gy = f.cy - 58;
        auto rim = [&](cairo_t* c) { Circle(c, gx, gy, 18); };
        cv.Shadow(rim, 2, 4, 6, WithAlpha(pal::Ink, 0.4));
        Ball(cr, rim, pal::Gold, gx, gy, 18, 2.2);
        Circle(cr, gx, gy, 12);
        FillLit(cr, gx, gy, 12, pal::White, Mix(pal::Sky, pal::Teal, 0.3), Darker(pal::Teal, 0.3));
        Stroke(cr, Darker(pal::Gold, 0.5), 1.8);
        cairo_move_to(cr, gx - 6, gy - 3);
        cairo_line_to(cr, gx - 1, gy - 8);
        Stroke(cr, WithAlpha(pal::White, 0.85), 2.2);
        for (int i = 0; i < 6; ++i) {
            Circle(cr, gx + std::cos(i * kPi / 3 + 0.5) * 15, gy + std::sin(i * kPi / 3 + 0.5) * 15, 1.3);
            SetColour(cr, Darker(pal::Gold, 0.45));
            cairo_fill(cr);
        }
    }
    // The gold bridge between the two rims.
    auto bridge = [&](cairo_t* c) { RoundedRect(c, kMid - 8, f.cy - 62, 16, 8, 3); };
    Solid(cr, bridge, pal::Gold, f.cy - 62, f.cy - 54, 1.6);
    // The pocket watch, held up on its chain.
    const double hx = 224, hy = 372, wx = 224, wy = 322;
    // Her hand is low on the right and the watch 50 px above it. The chain runs from the watch's
    // ring down to the apron pocket.
    Sleeve(cv, body, 264, 452, hx + 6, hy + 14, 22, 16, blouse, Lighter(blouse, 0.4));
    cairo_move_to(cr, wx, wy - 30);
    cairo_curve_to(cr, wx - 40, wy - 20, kMid - 6, top + 50, kMid - 20, top + 74);
    Stroke(cr, Darker(pal::Gold, 0.45), 3.5);
    cairo_move_to(cr, wx, wy - 30);
    cairo_curve_to(cr, wx - 40, wy - 20, kMid - 6, top + 50, kMid - 20, top + 74);
    // The chain is a dark 3.5 px line under a dashed 2 px gold line. The dash is cleared right
    // after so later strokes are solid.
    cairo_set_dash(cr, std::vector<double>{3, 2}.data(), 2, 0);
    Stroke(cr, pal::Gold, 2);
    cairo_set_dash(cr, nullptr, 0, 0);
    auto watch = [&](cairo_t* c) { Circle(c, wx, wy, 24); };
    // Shadow first, then the ring above the watch, the crown knob, the gold case and the cream
    // face, back to front.
    cv.Shadow(watch, 3, 5, 8, WithAlpha(pal::Ink, 0.4));
    Circle(cr, wx, wy - 28, 5);
    Stroke(cr, Darker(pal::Gold, 0.45), 4);
    Circle(cr, wx, wy - 28, 5);
    Stroke(cr, pal::Gold, 2);
    auto crownKnob = [&](cairo_t* c) { RoundedRect(c, wx - 5, wy - 30, 10, 8, 2); };
    Solid(cr, crownKnob, pal::Gold, wy - 30, wy - 22, 1.6);
    Ball(cr, watch, pal::Gold, wx, wy, 24, 2.4);
    auto face = [&](cairo_t* c) { Circle(c, wx, wy, 18); };
    Solid(cr, face, pal::Cream, wy - 18, wy + 18, 1.6, 0.4);
    // Twelve ticks from radius 15 inward: to 11 at the quarter hours (i divisible by 3), to 13
    // elsewhere.
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        cairo_move_to(cr, wx + std::cos(a) * 15, wy + std::sin(a) * 15);
        cairo_line_to(cr, wx + std::cos(a) * (i % 3 == 0 ? 11 : 13), wy + std::sin(a) * (i % 3 == 0 ? 11 : 13));
    }
    Stroke(cr, pal::Ink, 1.4);
    // Hands: one 12 px straight up, one 8 px right and 3 px down, over a coral hub.
    cairo_move_to(cr, wx, wy);
    cairo_line_to(cr, wx, wy - 12);
    cairo_move_to(cr, wx, wy);
    cairo_line_to(cr, wx + 8, wy + 3);
    Stroke(cr, pal::Ink, 2.2);
    Circle(cr, wx, wy, 2);
    SetColour(cr, pal::Coral);
    cairo_fill(cr);
    // A glint across the glass.
    Ellipse(cr, wx - 8, wy - 9, 6, 3, -40);
    SetColour(cr, WithAlpha(pal::White, 0.6));
    cairo_fill(cr);
    Fist(cv, f, hx, hy, 17, -100);
    SavePortrait(pack, "Lee", cv);
}

// Pablo, the painter: black curls, a purple beret, a smock spattered with
// paint, a brush in his hand and his palette.
void Pablo(Pack& pack) {
    Canvas cv(kPortraitW, kPortraitH);
    cairo_t* cr = cv.cr();
    Look f;
    f.cy = 214;
    f.rx = 58;
    f.ry = 62;
    f.jaw = 0.62;
    f.skin = Hex(0xD89E74);
    f.brow = kHairBlack;
    f.browWidth = 5.5;
    f.browTilt = 1;
    f.iris = pal::WoodDark;
    f.lids = 0.1;
    f.grin = true;
    f.mouthY = 38;
    f.smileWidth = 15;
    f.smileDepth = 6;
    f.cheeks = 0.3;
    const Rgba smock = Hex(0xF4EFE6);
    const Rgba beret = pal::Violet;
    const double top = 296;
    // Curls round the back of the head.
    auto curls = [&](cairo_t* c) {
        // Thirteen curls at 18.3° steps, from 160° to 379.6°, round an ellipse just outside the
        // head (rx + 2 by ry - 2, centred 8 px up). They sweep over the top from just below the
        // left side to just below the right, with radii alternating 20 and 18.
        for (int i = 0; i <= 12; ++i) {
            const double a = Rad(160 + i * 18.3);
            Circle(c, kMid + std::cos(a) * (f.rx + 2), f.cy - 8 + std::sin(a) * (f.ry - 2), i % 2 ? 18 : 20);
        }
    };
    Solid(cr, curls, kHairBlack, f.cy - 90, f.cy + 30);
    auto body = [&](cairo_t* c) { Torso(c, kMid, top, 116, 28, 42, 6); };
    Solid(cr, body, smock, top, kPortraitH, 2.5, 0.4);
    // Folds and spatters of paint.
    Within(cv, body, [&](cairo_t* c) {
        // Four long fold lines down the smock.
        for (double x : {kMid - 70, kMid - 30, kMid + 40, kMid + 84}) {
            cairo_move_to(c, x, top + 40);
            cairo_curve_to(c, x - 4, top + 80, x + 6, top + 100, x + 2, kPortraitH);
        }
        Stroke(c, WithAlpha(Darker(smock, 0.25), 0.5), 2);
        struct Splat {
            double x, y, r;
            Rgba c;
        };
        const Splat splats[] = {{kMid - 62, top + 60, 8, pal::Coral},  {kMid + 70, top + 40, 7, pal::Azure},
                                {kMid - 20, top + 96, 6, pal::Sun},    {kMid + 40, top + 104, 9, pal::Leaf},
                                {kMid - 86, top + 104, 6, pal::Azure}, {kMid + 92, top + 90, 6, pal::Berry},
                                {kMid + 16, top + 56, 5, pal::Violet}, {kMid - 44, top + 30, 5, pal::Leaf}};
        // Fixed seed. Each splat gets five droplets at 1.3..2.2 times its radius in a
        // pseudo-random direction, sized 0.18..0.35 of it, and all are filled in the splat's
        // colour with one fill.
        Rng rng(3, 77);
        for (const Splat& sp : splats) {
            Circle(c, sp.x, sp.y, sp.r);
            for (int k = 0; k < 5; ++k) {
                const double a = rng.Range(0, 2 * kPi), d = sp.r * rng.Range(1.3, 2.2);
                Circle(c, sp.x + std::cos(a) * d, sp.y + std::sin(a) * d, sp.r * rng.Range(0.18, 0.35));
            }
            SetColour(c, sp.c);
            cairo_fill(c);
        }
    });
    Shade(cv, body, kMid - 30, kMid + 120, 0.24);
    Neck(cv, f, 24, top + 14);
    // A floppy coral bow at the neck.
    auto bow = [&](cairo_t* c) {
        // Each side adds a loop and a tail hanging 52 px down, so one shadow and one fill cover
        // all four parts.
        for (int sd : {-1, 1}) {
            cairo_new_sub_path(c);
            cairo_move_to(c, kMid, top + 6);
            cairo_curve_to(c, kMid + sd * 14, top - 14, kMid + sd * 34, top - 6, kMid + sd * 30, top + 8);
            cairo_curve_to(c, kMid + sd * 28, top + 20, kMid + sd * 12, top + 18, kMid, top + 6);
            cairo_close_path(c);
            Poly(c,
                 {kMid - sd * 2, top + 10, kMid + sd * 8, top + 12, kMid + sd * 18, top + 52, kMid + sd * 6, top + 50});
        }
    };
    cv.Shadow(bow, 1, 3, 6, WithAlpha(pal::Ink, 0.35));
    Solid(cr, bow, pal::Coral, top - 12, top + 52, 2.2);
    auto knot = [&](cairo_t* c) { Ellipse(c, kMid, top + 7, 8, 7); };
    Ball(cr, knot, pal::Coral, kMid, top + 7, 8, 2);
    Head(cv, f);
    // A small pointed beard under the lip.
    auto goatee = [&](cairo_t* c) {
        // The goatee runs from just under the lip at cy + 54 to a point at cy + 76, past the chin.
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 10, f.cy + 54);
        cairo_curve_to(c, kMid - 8, f.cy + 66, kMid - 2, f.cy + 72, kMid, f.cy + 76);
        cairo_curve_to(c, kMid + 2, f.cy + 72, kMid + 8, f.cy + 66, kMid + 10, f.cy + 54);
        cairo_curve_to(c, kMid + 4, f.cy + 57, kMid - 4, f.cy + 57, kMid - 10, f.cy + 54);
        cairo_close_path(c);
    };
    Solid(cr, goatee, kHairBlack, f.cy + 54, f.cy + 76, 2);
    // Curls over the forehead.
    for (int i = 0; i < 5; ++i) {
        // Five curls 22 px apart from kMid - 44. The outer two sit 8 px lower and the odd ones 3
        // px lower, so the row is uneven.
        const double x = kMid - 44 + i * 22, y = f.cy - 50 + (i == 0 || i == 4 ? 8 : 0) + (i % 2) * 3;
        auto curl = [&](cairo_t* c) { Circle(c, x, y, 15); };
        Solid(cr, curl, kHairBlack, y - 15, y + 15, 2.2);
        cairo_new_sub_path(cr);
        // A lighter swirl in each curl: an arc of 280°, from 200° to 480°.
        cairo_arc(cr, x + 1, y + 1, 7, Rad(200), Rad(480));
        Stroke(cr, WithAlpha(Lighter(kHairBlack, 0.35), 0.9), 2);
    }
    // The beret, tipped to one side, with its little stalk.
    auto beretPath = [&](cairo_t* c) {
        // The beret tips to the right, reaching 88..98 px out there and only 58 px on the left.
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 58, f.cy - 56);
        cairo_curve_to(c, kMid - 78, f.cy - 100, kMid + 30, f.cy - 124, kMid + 88, f.cy - 80);
        cairo_curve_to(c, kMid + 98, f.cy - 70, kMid + 80, f.cy - 56, kMid + 56, f.cy - 54);
        cairo_curve_to(c, kMid + 20, f.cy - 48, kMid - 30, f.cy - 46, kMid - 58, f.cy - 56);
        cairo_close_path(c);
    };
    // The stalk is drawn before the beret, so the beret covers its base.
    auto stalk = [&](cairo_t* c) { Capsule(c, kMid + 2, f.cy - 104, kMid + 6, f.cy - 118, 3.5, 3); };
    Solid(cr, stalk, Darker(beret, 0.1), f.cy - 120, f.cy - 104, 2);
    CastOnto(
        cv, [&](cairo_t* c) { HeadPath(c, f); }, beretPath, 1, 8, 12, 0.4);
    Solid(cr, beretPath, beret, f.cy - 112, f.cy - 48);
    // The beret's lower edge line.
    cairo_move_to(cr, kMid - 52, f.cy - 56);
    cairo_curve_to(cr, kMid - 20, f.cy - 48, kMid + 30, f.cy - 50, kMid + 60, f.cy - 58);
    Stroke(cr, WithAlpha(Darker(beret, 0.4), 0.7), 2.5);
    Shade(cv, beretPath, kMid, kMid + 96, 0.25);
    Ellipse(cr, kMid - 26, f.cy - 92, 18, 7, -18);
    SetColour(cr, WithAlpha(pal::White, 0.3));
    cairo_fill(cr);
    // The palette in his left hand, low on the left.
    cairo_save(cr);
    // The palette is drawn in a frame at (70, 392) turned -14°; the restore after the paint blobs
    // ends it.
    cairo_translate(cr, 70, 392);
    cairo_rotate(cr, Rad(-14));
    auto palette = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -56, 0);
        cairo_curve_to(c, -58, -36, 20, -44, 50, -22);
        cairo_curve_to(c, 66, -10, 56, 10, 40, 6);
        cairo_curve_to(c, 26, 2, 22, 18, 34, 26);
        cairo_curve_to(c, 40, 40, 0, 46, -30, 36);
        cairo_curve_to(c, -50, 30, -56, 16, -56, 0);
        cairo_close_path(c);
        Circle(c, -30, 10, 8);  // the thumb hole (filled even-odd)
    };
    cv.Shadow(palette, 3, 6, 10, WithAlpha(pal::Ink, 0.4));
    cairo_new_path(cr);
    palette(cr);
    // Even-odd makes the thumb circle a hole. The fill rule stays in force until changed, so it is
    // set back to winding right after.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillVertical(cr, -44, 44, Lighter(pal::Wood, 0.35), pal::Wood);
    Stroke(cr, Darker(pal::Wood, 0.5), 2.5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Six paint blobs, each a lit ellipse turned 30° more than the last.
    const double blobs[][2] = {{-34, -16}, {-12, -26}, {14, -28}, {36, -18}, {-6, 20}, {12, 6}};
    const Rgba blobColours[] = {pal::Coral, pal::Sun, pal::Leaf, pal::Azure, pal::White, pal::Violet};
    for (int i = 0; i < 6; ++i) {
        auto blob = [&](cairo_t* c) { Ellipse(c, blobs[i][0], blobs[i][1], 8, 6.5, i * 30); };
        Ball(cr, blob, blobColours[i], blobs[i][0], blobs[i][1], 8, 1.6);
    }
    cairo_restore(cr);
    // The brush, raised in his right hand.
    const double hx = 222, hy = 360;
    // The brush is raised in the right hand. Handle, ferrule, bristles and the wet coral tip are
    // drawn back to front, and the fist last, over the handle.
    Sleeve(cv, body, 262, 452, hx + 6, hy + 14, 24, 17, smock, Darker(smock, 0.1));
    // The handle runs from 34 px below the hand to 86 px above it, widening toward the ferrule.
    auto handle = [&](cairo_t* c) { Capsule(c, hx - 10, hy + 34, hx + 24, hy - 86, 4, 5.5); };
    cv.Shadow(handle, 2, 4, 6, WithAlpha(pal::Ink, 0.35));
    Solid(cr, handle, Mix(pal::Coral, pal::WoodDark, 0.4), hy - 86, hy + 34, 2);
    auto ferrule = [&](cairo_t* c) { Capsule(c, hx + 22, hy - 80, hx + 28, hy - 100, 6, 6); };
    Solid(cr, ferrule, pal::Stone, hy - 100, hy - 80, 2);
    auto tuftPath = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, hx + 20, hy - 100);
        cairo_curve_to(c, hx + 20, hy - 114, hx + 30, hy - 126, hx + 36, hy - 132);
        cairo_curve_to(c, hx + 38, hy - 120, hx + 38, hy - 108, hx + 34, hy - 98);
        cairo_close_path(c);
    };
    Solid(cr, tuftPath, pal::WoodDark, hy - 132, hy - 98, 2);
    auto paint = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, hx + 24, hy - 118);
        cairo_curve_to(c, hx + 28, hy - 124, hx + 32, hy - 128, hx + 36, hy - 132);
        cairo_curve_to(c, hx + 38, hy - 124, hx + 37, hy - 118, hx + 36, hy - 112);
        cairo_close_path(c);
    };
    Solid(cr, paint, pal::Coral, hy - 132, hy - 112, 1.5);
    Fist(cv, f, hx, hy, 17, -100);
    SavePortrait(pack, "Pablo", cv);
}

// Willy, the old lighthouse keeper: a grey knit cap, thick grey sideburns, a
// navy fisherman's sweater and his brass lantern.
void Willy(Pack& pack) {
    Canvas cv(kPortraitW, kPortraitH);
    cairo_t* cr = cv.cr();
    Look f;
    f.cy = 214;
    f.rx = 58;
    f.ry = 62;
    f.jaw = 0.66;
    f.skin = Hex(0xF0C8A8);
    const Rgba grey = Hex(0xCFCBD8);
    f.brow = grey;
    f.browWidth = 8;
    f.browTilt = 5;
    f.iris = pal::Azure;
    f.lids = 0.26;
    f.mouth = false;
    f.cheeks = 0.45;
    f.noseSize = 1.2;
    const Rgba navy = Mix(pal::Night, pal::Azure, 0.45);
    const Rgba knit = Mix(pal::Stone, pal::Ink, 0.3);
    const double top = 292;
    auto body = [&](cairo_t* c) { Torso(c, kMid, top, 124, 30, 42, 4); };
    Solid(cr, body, navy, top, kPortraitH);
    Within(cv, body, [&](cairo_t* c) {
        // Two sets of vertical ribs 9 px apart: dark ones starting at kMid - 124 and light ones at
        // kMid - 120, so each light line sits 4 px right of a dark one.
        for (double x = kMid - 124; x < kMid + 130; x += 9) {
            cairo_move_to(c, x, top);
            cairo_line_to(c, x, kPortraitH);
        }
        Stroke(c, WithAlpha(Darker(navy, 0.4), 0.45), 2);
        for (double x = kMid - 120; x < kMid + 130; x += 9) {
            cairo_move_to(c, x, top);
            cairo_line_to(c, x, kPortraitH);
        }
        Stroke(c, WithAlpha(Lighter(navy, 0.25), 0.25), 1.2);
    });
    body(cr);
    Stroke(cr, Darker(navy, 0.5), 2.5);
    Shade(cv, body, kMid - 30, kMid + 126, 0.28);
    Neck(cv, f, 26, top + 10);
    // Roll neck 84 by 34 with fully rounded ends, ribbed every 8 px.
    auto rollNeck = [&](cairo_t* c) { RoundedRect(c, kMid - 42, top - 22, 84, 34, 17); };
    CastOnto(cv, body, rollNeck, 1, 5, 8, 0.35);
    Solid(cr, rollNeck, navy, top - 22, top + 12);
    Within(cv, rollNeck, [&](cairo_t* c) {
        for (double x = kMid - 38; x <= kMid + 38; x += 8) {
            cairo_move_to(c, x, top - 24);
            cairo_line_to(c, x, top + 14);
        }
        Stroke(c, WithAlpha(Darker(navy, 0.4), 0.6), 2);
    });
    Head(cv, f);
    // Mutton-chop sideburns joined by a moustache; the chin stays bare.
    auto chops = [&](cairo_t* c) {
        // Each chop runs from the temple (56 px out, cy - 30) down the cheek, curves under to 22
        // px out, then runs along the upper lip to meet the other at the middle between cy + 28
        // and cy + 36. It returns up inside to the temple, 48 px out.
        const double cx = kMid, cy = f.cy;
        for (int sd : {-1, 1}) {
            cairo_new_sub_path(c);
            cairo_move_to(c, cx + sd * 56, cy - 30);
            cairo_curve_to(c, cx + sd * 68, cy - 6, cx + sd * 70, cy + 30, cx + sd * 52, cy + 50);
            cairo_curve_to(c, cx + sd * 42, cy + 58, cx + sd * 30, cy + 52, cx + sd * 22, cy + 44);
            cairo_curve_to(c, cx + sd * 12, cy + 42, cx + sd * 4, cy + 40, cx, cy + 36);
            cairo_line_to(c, cx, cy + 28);
            cairo_curve_to(c, cx + sd * 14, cy + 24, cx + sd * 30, cy + 26, cx + sd * 38, cy + 24);
            cairo_curve_to(c, cx + sd * 48, cy + 8, cx + sd * 48, cy - 12, cx + sd * 48, cy - 30);
            cairo_close_path(c);
        }
    };
    // The mouth goes on before the chops, so the chops and their shadow are painted over it.
    f.mouthY = 48;
    f.smileWidth = 12;
    f.smileDepth = 6;
    Mouth(cv, f);
    cv.Shadow(chops, 1, 3, 5, WithAlpha(pal::Ink, 0.3));
    Solid(cr, chops, grey, f.cy - 30, f.cy + 56, 2.4, 0.4);
    Strands(cr, WithAlpha(Darker(grey, 0.22), 0.8),
            {kMid - 56, f.cy - 10, kMid - 60, f.cy + 14, kMid - 52, f.cy + 36, kMid + 56, f.cy - 10,
             kMid + 60, f.cy + 14, kMid + 52, f.cy + 36, kMid - 8,  f.cy + 32, kMid - 20, f.cy + 30,
             kMid - 34, f.cy + 34, kMid + 8,  f.cy + 32, kMid + 20, f.cy + 30, kMid + 34, f.cy + 34});
    Shade(cv, chops, kMid, kMid + 70, 0.16);
    // Knit cap: a round crown over a turned-up ribbed cuff.
    auto crown = [&](cairo_t* c) {
        // Round crown over a turned-up cuff; the cuff's shadow falls on the head before either is
        // drawn.
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 62, f.cy - 40);
        cairo_curve_to(c, kMid - 70, f.cy - 118, kMid + 70, f.cy - 118, kMid + 62, f.cy - 40);
        cairo_close_path(c);
    };
    auto cuff = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, kMid - 66, f.cy - 58);
        cairo_curve_to(c, kMid - 30, f.cy - 66, kMid + 30, f.cy - 66, kMid + 66, f.cy - 58);
        cairo_line_to(c, kMid + 66, f.cy - 30);
        cairo_curve_to(c, kMid + 30, f.cy - 22, kMid - 30, f.cy - 22, kMid - 66, f.cy - 30);
        cairo_close_path(c);
    };
    CastOnto(
        cv, [&](cairo_t* c) { HeadPath(c, f); }, cuff, 1, 8, 12, 0.4);
    Solid(cr, crown, knit, f.cy - 100, f.cy - 40);
    Within(cv, crown, [&](cairo_t* c) {
        // Nine ridges fanning out from 3 px apart near the top to 15 px apart at the cuff.
        for (double k = -4; k <= 4; k += 1) {
            cairo_move_to(c, kMid + k * 3, f.cy - 100);
            cairo_curve_to(c, kMid + k * 10, f.cy - 90, kMid + k * 15, f.cy - 70, kMid + k * 15, f.cy - 40);
        }
        Stroke(c, WithAlpha(Darker(knit, 0.3), 0.5), 2);
    });
    Shade(cv, crown, kMid - 10, kMid + 66, 0.25);
    Solid(cr, cuff, knit, f.cy - 66, f.cy - 22);
    Within(cv, cuff, [&](cairo_t* c) {
        // Cuff ribs every 8 px, clipped to the cuff.
        for (double x = kMid - 62; x <= kMid + 62; x += 8) {
            cairo_move_to(c, x, f.cy - 70);
            cairo_line_to(c, x, f.cy - 20);
        }
        Stroke(c, WithAlpha(Darker(knit, 0.35), 0.6), 2.2);
    });
    Shade(cv, cuff, kMid - 10, kMid + 66, 0.25);
    // The lantern, held up by its handle.
    const double lx = 74, ly = 336;
    // The lantern hangs on the left. The sleeve reaches up to its handle.
    Sleeve(cv, body, 128, 452, lx + 6, ly - 50, 26, 17, navy, Darker(navy, 0.25));
    auto chamber = [&](cairo_t* c) { RoundedRect(c, lx - 22, ly - 24, 44, 54, 8); };
    // A wide gold glow painted first, so it shows all round the lantern.
    cv.Glow(chamber, 40, WithAlpha(pal::GoldLight, 0.9));
    cairo_new_path(cr);
    cairo_new_sub_path(cr);
    // The handle: the upper half (180°..360°) of a circle of radius 16 above the chamber, stroked
    // dark and then gold.
    cairo_arc(cr, lx, ly - 40, 16, Rad(180), Rad(360));
    Stroke(cr, Darker(pal::Gold, 0.5), 5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, lx, ly - 40, 16, Rad(180), Rad(360));
    Stroke(cr, pal::Gold, 2.5);
    chamber(cr);
    // Chamber gradient: near white just below centre, gold at 40%, yellow at the rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(lx, ly + 6, 2, lx, ly, 34);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.95, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.4, pal::GoldLight.r, pal::GoldLight.g, pal::GoldLight.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, pal::Sun.r, pal::Sun.g, pal::Sun.b, 0.9);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Stroke(cr, Darker(pal::Gold, 0.5), 2);
    // The flame, white at the top and tangerine below.
    Drop(cr, lx, ly + 6, 10);
    FillVertical(cr, ly - 4, ly + 16, pal::White, pal::Tangerine);
    cairo_new_path(cr);
    // Three bars over the glass, stroked dark and then gold over the same lines.
    for (double dx : {-22.0, 0.0, 22.0}) {
        cairo_move_to(cr, lx + dx, ly - 24);
        cairo_line_to(cr, lx + dx, ly + 30);
    }
    Stroke(cr, Darker(pal::Gold, 0.45), 4.5);
    for (double dx : {-22.0, 0.0, 22.0}) {
        cairo_move_to(cr, lx + dx, ly - 24);
        cairo_line_to(cr, lx + dx, ly + 30);
    }
    Stroke(cr, pal::Gold, 2.5);
    // Domed cap and base plate, both in gold.
    auto capTop = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, lx - 28, ly - 22);
        cairo_curve_to(c, lx - 24, ly - 44, lx + 24, ly - 44, lx + 28, ly - 22);
        cairo_close_path(c);
    };
    Solid(cr, capTop, pal::Gold, ly - 42, ly - 22, 2.2);
    auto base = [&](cairo_t* c) { RoundedRect(c, lx - 28, ly + 28, 56, 14, 5); };
    Solid(cr, base, pal::Gold, ly + 28, ly + 42, 2.2);
    // The fist sits at ly - 58, at the top of the handle's arc (ly - 40 - 16 = ly - 56).
    Fist(cv, f, lx, ly - 58, 17, -70);
    SavePortrait(pack, "Willy", cv);
}

// ---- dialog furniture ----

// The speech balloon. The game holds it by the middle of its top edge and
// centres up to four lines of 18 px text (400 px wide, about 21 px a line) on
// a point 48 px below the top, so the text may reach from 6 to 90 px down: the
// body starts right at the top (5 to 135) with only shallow scallops above, and
// its corners stay clear of the 400 px block. The tail points down from the
// middle of the bottom edge toward the speaker.
void SpeechBalloon(Pack& pack) {
    // Canvas 464 by 176; the body and tail leave room for the shadow's offset and blur.
    constexpr int kW = 464, kH = 176;
    Canvas cv(kW, kH);
    cairo_t* cr = cv.cr();
    // Body rectangle from (12, 5) to (452, 135); the tail hangs from mid = 232.
    const double x0 = 12, y0 = 5, x1 = kW - 12.0, y1 = 135, mid = kW / 2.0;
    auto shape = [&](cairo_t* c) {
        RoundedRect(c, x0, y0, x1 - x0, y1 - y0, 30);
        // Scallops: circles whose rims stand a few pixels proud of the body,
        // 3 px along the top, 6 at the sides and 7 along the bottom.
        for (double x = x0 + 46; x <= x1 - 45; x += 55) {
            // Scallop columns at x = 58, 113, ..., 388, seven of them 55 px apart. Top circles
            // centred at y 38 with radius 36 reach y 2, 3 px above the body. Bottom ones, shifted
            // 14 px right and centred at y 106, reach 142, 7 px below. Side circles at x 36 and
            // 428, radius 30, reach 6 and 458, 6 px out.
            Circle(c, x, y0 + 33, 36);
            Circle(c, x + 14, y1 - 29, 36);
        }
        for (double y : {y0 + 42.0, y1 - 42.0}) {
            Circle(c, x0 + 24, y, 30);
            Circle(c, x1 - 24, y, 30);
        }
        // The tail runs the same way round as the circles, so that the union fills.
        cairo_new_sub_path(c);
        // The tail starts 6 px inside the bottom edge, so it joins the body without a gap, and
        // ends in a rounded tip at y 167, 9 px above the canvas bottom.
        cairo_move_to(c, mid + 22, y1 - 6);
        cairo_curve_to(c, mid + 12, y1 + 6, mid + 6, y1 + 18, mid + 2, y1 + 30);
        cairo_curve_to(c, mid + 1, y1 + 32, mid, y1 + 32, mid - 1, y1 + 30);
        cairo_curve_to(c, mid - 4, y1 + 20, mid - 12, y1 + 8, mid - 22, y1 - 6);
        cairo_close_path(c);
    };
    // The shadow of the whole shape goes down first, 4 px below it.
    cv.Shadow(shape, 2, 4, 8, WithAlpha(pal::Ink, 0.3));
    // Outline first and fill over it, so that only the outer rim of the union
    // of shapes shows.
    cairo_new_path(cr);
    shape(cr);
    SetColour(cr, WithAlpha(pal::Plum, 0.9));
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // White at the top fading to a warm cream by the tail's tip.
    FillVertical(cr, y0, y1 + 30, pal::White, Mix(pal::Cream, Hex(0xF3E4C8), 0.4));
    cairo_new_path(cr);
    // A soft sheen along the top and a warm shade along the bottom.
    Within(cv, shape, [&](cairo_t* c) {
        // Transparent down to 75% of the height, then a faint gold toward the tail.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1 + 30);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.75, 1, 1, 1, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 1, pal::Gold.r, pal::Gold.g, pal::Gold.b, 0.16);
        cairo_set_source(c, p);
        cairo_paint(c);
        cairo_pattern_destroy(p);
        // A rounded 10 px strip just under the top edge, fading from 90% white to clear.
        RoundedRect(c, x0 + 30, y0 + 2, x1 - x0 - 60, 10, 5);
        FillVertical(c, y0, y0 + 12, WithAlpha(pal::White, 0.9), WithAlpha(pal::White, 0));
    });
    // Saved as gfx/gui/dialogs/cloud.png.
    pack.SavePng("gfx/gui/dialogs/cloud.png", cv);
}

// One golden scroll line, drawn as a chain of overlapping discs so that it
// tapers from w0 to w1: a curve from (sx, sy) leaving along (tx, ty) into a
// spiral round (cx, cy) that starts at radius r and angle a0 (degrees) and
// winds `turns` times (negative: counter-clockwise on the screen).
void ScrollPath(cairo_t* cr, double sx, double sy, double tx, double ty, double cx, double cy, double r, double a0,
                double turns, double w0, double w1, bool mirror, double width) {
    // dir is -1 for negative turns. It sets which way the angle moves round the spiral and which
    // way its starting tangent points.
    const double a = Rad(a0), dir = turns < 0 ? -1 : 1;
    // The spiral's starting point on radius r at angle a0 round (cx, cy), where the curve ends.
    const double px = cx + std::cos(a) * r, py = cy + std::sin(a) * r;
    // The spiral's tangent where it starts.
    const double qx = -std::sin(a) * dir, qy = std::cos(a) * dir;
    // Both Bézier handles are 0.45 of the straight distance to the spiral. The first leaves along
    // (tx, ty); the second arrives along the spiral's tangent, so curve and spiral join without a
    // kink.
    const double lead = std::hypot(px - sx, py - sy) * 0.45;
    const double c1x = sx + tx * lead, c1y = sy + ty * lead, c2x = px - qx * lead, c2y = py - qy * lead;
    // Rough lengths used only to share the taper between the two parts. The spiral's radius
    // shrinks from r to 0.28 r, so it counts 0.6 of a full-radius circle per turn; the curve
    // counts as 1.1 times its chord.
    const double spiralLen = std::fabs(turns) * 2 * kPi * r * 0.6;
    const double curveLen = std::hypot(px - sx, py - sy) * 1.1;
    // Ornament's main scroll: start (186, 30), spiral start (304, 36). The chord is 118.2,
    // curveLen 130.0, spiralLen 1.35 · 2π · 12 · 0.6 = 61.1, total 191.0. The width falls from 6
    // to about 3.4 where curve meets spiral, then to 2.2 at the heart.
    const double total = curveLen + spiralLen;
    // With mirror set, x is reflected across the canvas width, so one call draws the left twin of
    // a right-hand scroll.
    auto disc = [&](double x, double y, double rad) { Circle(cr, mirror ? width - x : x, y, rad); };
    // 91 discs along the curve and 140 along the spiral are close enough to merge into a smooth
    // band.
    const int n1 = 90, n2 = 140;
    for (int i = 0; i <= n1; ++i) {
        const double t = double(i) / n1, u = 1 - t;
        // The cubic Bézier point at t, from the start, the two handles and the spiral's starting
        // point.
        const double x = u * u * u * sx + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * px;
        const double y = u * u * u * sy + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * py;
        disc(x, y, (w0 + (w1 - w0) * (t * curveLen / total)) / 2);
    }
    for (int i = 1; i <= n2; ++i) {
        const double t = double(i) / n2;
        const double ang = a + dir * t * std::fabs(turns) * 2 * kPi;
        // The radius shrinks linearly from r to 0.28 r over the turns.
        const double rad = r * (1 - 0.72 * t);
        const double w = w0 + (w1 - w0) * ((curveLen + t * spiralLen) / total);
        disc(cx + std::cos(ang) * rad, cy + std::sin(ang) * rad, w / 2);
    }
    // A bead at the spiral's heart.
    const double endAng = a + dir * std::fabs(turns) * 2 * kPi;
    // A bead at the spiral's heart: radius 0.9 w1, nearly twice the line's half width at that end.
    disc(cx + std::cos(endAng) * r * 0.28, cy + std::sin(endAng) * r * 0.28, w1 * 0.9);
}

// The golden flourish around a chapter title: scrolls from a small star in the
// middle out to curled ends, with leaves. Shown on a dark screen upright at the
// top-left and turned half round at the bottom-right.
void Ornament(Pack& pack) {
    // Canvas 340 by 60, the middle at x 170 and the scroll's axis at y 30.
    constexpr int kW = 340, kH = 60;
    Canvas cv(kW, kH);
    cairo_t* cr = cv.cr();
    const double mid = kW / 2.0, cy = 30;
    auto shape = [&](cairo_t* c) {
        // The right half is drawn, then the same calls with mirror set draw its reflection; all of
        // it goes into one path.
        for (bool mirror : {false, true}) {
            // The main scroll, out to a curl that winds upward.
            ScrollPath(c, mid + 16, cy, 1, -0.35, mid + 134, cy - 6, 12, 90, -1.35, 6, 2.2, mirror, kW);
            // A small curl rising near the middle, one falling further out.
            ScrollPath(c, mid + 44, cy - 3, 0.9, -0.6, mid + 68, cy - 15, 7.5, 90, -1.2, 3.6, 1.6, mirror, kW);
            // A small curl falling below the axis, winding the other way from the rising one.
            ScrollPath(c, mid + 84, cy + 3, 0.9, 0.5, mid + 104, cy + 15, 7, -90, 1.2, 3.4, 1.6, mirror, kW);
            const double sgn = mirror ? -1 : 1;
            // Two leaves beside the star, 30 px out, pointing up-out and down-out.
            Leaf(c, mid + sgn * 30, cy - 8, 6.5, sgn * 60);
            Leaf(c, mid + sgn * 30, cy + 8, 6.5, sgn * 120);
            // A dot just past each end curl, at x 328 and 12.
            Circle(c, mid + sgn * 158, cy - 6, 2.6);
        }
        // Two four-point stars stacked, the smaller turned 45°, at the middle.
        Star(c, mid, cy, 14, 5, 4, 0);
        Star(c, mid, cy, 8, 3.2, 4, 45);
    };
    // The glow is painted first, so the gold drawn over it keeps a soft halo on the dark screen.
    cv.Glow(shape, 10, WithAlpha(pal::Gold, 0.45));
    cairo_new_path(cr);
    // Outlined first and filled over, so the overlapping discs and curls show one outer rim.
    shape(cr);
    SetColour(cr, Darker(pal::Gold, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // Vertical gold gradient over y 14..46: pale at the top, gold at 45%, darker below.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 16, 0, cy + 16);
    cairo_pattern_add_color_stop_rgb(p, 0, Lighter(pal::GoldLight, 0.4).r, Lighter(pal::GoldLight, 0.4).g,
                                     Lighter(pal::GoldLight, 0.4).b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, pal::Gold.r, pal::Gold.g, pal::Gold.b);
    cairo_pattern_add_color_stop_rgb(p, 1, Darker(pal::Gold, 0.3).r, Darker(pal::Gold, 0.3).g,
                                     Darker(pal::Gold, 0.3).b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A white glint on the star.
    Spot(cr, mid - 3, cy - 4, 6, WithAlpha(pal::White, 0.85));
    pack.SavePng("gfx/gui/ornament.png", cv);
}

// The story scenes' Skip button: a light button like the level screen's Menu
// button, one picture (the game adds the hover glow itself), the same size.
void SkipButton(Pack& pack, const std::string& language) {
    Canvas cv(120, 44);
    // A 120 by 44 button labelled with the language's word for "skip", saved under that language's
    // folder.
    DrawButton(cv, pack.GetFonts(), StoryWord(language, "skip"), pal::Azure);
    pack.SavePng("Local/" + language + "/gfx/story/storyskipbutton.png", cv);
}
}  // namespace

// Each picture builds its own canvas and seeds any random stream inside itself, so the results
// don't depend on the order of these calls. Only the Skip button depends on `language`.
void MakeStoryPictures(Pack& pack, const std::string& language) {
    Bill(pack);
    Bobby(pack);
    Carlos(pack);
    Chang(pack);
    Costello(pack);
    Daisy(pack);
    Frank(pack);
    Hank(pack);
    Jack(pack);
    JohnD(pack);
    Lee(pack);
    Pablo(pack);
    Willy(pack);
    SpeechBalloon(pack);
    Ornament(pack);
    SkipButton(pack, language);
}

}  // namespace gp

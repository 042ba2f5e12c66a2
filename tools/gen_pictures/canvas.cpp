/*
 * Provides cairo drawing helpers for generated pictures: colour arithmetic on Rgba, a named
 * palette, path builders, gradient fills, a Canvas that owns an ARGB32 image surface and its
 * context, raw pixel operations, and FreeType-backed text. The path builders only append closed
 * sub-paths; the caller chooses a source and fills or strokes. Every direct pixel access is
 * wrapped in cairo_surface_flush before and cairo_surface_mark_dirty after, so cairo drawing and
 * raw writes stay in step. Fonts caches cairo font faces by file name. Text drawing fetches its
 * face through Fonts on each call, and text shadows go through Canvas::Shadow using a path
 * callback.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace gp {

// Unpacks 0xRRGGBB into channels in 0..1; for example 0x80FF00 gives r = 128/255 ≈ 0.502, g = 1, b
// = 0.
Rgba Hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}

// Interpolates each channel linearly, alpha included: t = 0 yields a and t = 1 yields b. There is
// no clamping, so t outside 0..1 extrapolates; mixing black with white at t = 0.25 gives 0.25 in
// each colour channel.
Rgba Mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Tints toward White or Ink but restores the input's alpha, so lightening or darkening never
// changes opacity.
Rgba Lighter(const Rgba& c, double t) { return WithAlpha(Mix(c, pal::White, t), c.a); }
Rgba Darker(const Rgba& c, double t) { return WithAlpha(Mix(c, pal::Ink, t), c.a); }
Rgba WithAlpha(const Rgba& c, double a) { return {c.r, c.g, c.b, a}; }

namespace pal {
// Each entry is built at start-up from a 0xRRGGBB value through Hex with its default alpha.
const Rgba Ink = Hex(0x2B2540);
const Rgba Cream = Hex(0xFFF6E3);
const Rgba White = Hex(0xFFFFFF);
const Rgba Night = Hex(0x1C2140);
const Rgba SkyTop = Hex(0x5FB4E8);
const Rgba Sky = Hex(0x8FD3F4);
const Rgba SkyLow = Hex(0xE4F4F1);
const Rgba Coral = Hex(0xEE5A52);
const Rgba Tangerine = Hex(0xFF9F43);
const Rgba Sun = Hex(0xFFD23F);
const Rgba Leaf = Hex(0x7BC950);
const Rgba Teal = Hex(0x2FB6A6);
const Rgba Azure = Hex(0x3D8BDB);
const Rgba Violet = Hex(0x8E6CDB);
const Rgba Berry = Hex(0xE85D9A);
const Rgba Plum = Hex(0x5B4A8A);
const Rgba PlumDeep = Hex(0x3E3264);
const Rgba Gold = Hex(0xF5B82E);
const Rgba GoldLight = Hex(0xFFE38A);
const Rgba Wood = Hex(0xB9784A);
const Rgba WoodDark = Hex(0x7A4A2E);
const Rgba Stone = Hex(0xC9C3D6);
}  // namespace pal

static constexpr double kPi = 3.14159265358979323846;
// cairo_arc takes radians, while the helpers below accept angles in degrees.
static double Rad(double deg) { return deg * kPi / 180.0; }

// The radius is capped at half the width and half the height so opposite corner arcs cannot
// overlap; w = 40, h = 20, r = 15 becomes r = 10, a pill shape. The arcs run clockwise in cairo's
// y-down space, and cairo draws the straight edges between consecutive arcs.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, Rad(-90), Rad(0));
    cairo_arc(cr, x + w - r, y + h - r, r, Rad(0), Rad(90));
    cairo_arc(cr, x + r, y + h - r, r, Rad(90), Rad(180));
    cairo_arc(cr, x + r, y + r, r, Rad(180), Rad(270));
    cairo_close_path(cr);
}

// Starting a new sub-path prevents a stray line from any earlier current point to the circle's
// start.
void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// Takes a flat list of x, y pairs. A trailing odd value is ignored because the loop needs both
// members of a pair. The first cairo_line_to after new_sub_path acts as a move_to.
void Poly(cairo_t* cr, std::initializer_list<double> xy) {
    const double* v = xy.begin();
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
        cairo_line_to(cr, v[i], v[i + 1]);
    cairo_close_path(cr);
}

// Builds a tapered stroke from (x0, y0) with radius r0 to (x1, y1) with radius r1. Angle a points
// along the axis; for a horizontal axis a = 0, and the first arc is the right-hand cap from -90°
// to 90°. Cairo then joins the two half-circles with straight sides.
void Capsule(cairo_t* cr, double x0, double y0, double x1, double y1, double r0, double r1) {
    const double a = std::atan2(y1 - y0, x1 - x0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1, y1, r1, a - kPi / 2, a + kPi / 2);
    cairo_arc(cr, x0, y0, r0, a + kPi / 2, a + 3 * kPi / 2);
    cairo_close_path(cr);
}

// Emits 2 × points vertices 180/points degrees apart, alternating the outer and inner radius. With
// rotDeg = 0 the first outer tip points straight up; with five points the vertices are 36° apart.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        double a = Rad(rotDeg - 90 + i * 180.0 / points);
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Vertices start at the top for rotDeg = 0 and step 360/sides degrees.
void RegularPolygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotDeg, double cornerR) {
    // Corners are rounded by arcs tangent to both edges.
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < sides; ++i) {
        double a = Rad(rotDeg - 90 + i * 360.0 / sides);
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        // For i = 0 the previous vertex wraps to the last one.
        auto [x0, y0] = pts[(i + sides - 1) % sides];
        auto [x1, y1] = pts[i];
        auto [x2, y2] = pts[(i + 1) % sides];
        // Builds unit vectors from the corner toward each neighbour. Half the angle between them
        // determines how far along each edge the rounding starts.
        double ax = x0 - x1, ay = y0 - y1, bx = x2 - x1, by = y2 - y1;
        double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        ax /= la;
        ay /= la;
        bx /= lb;
        by /= lb;
        // The clamp keeps acos in its domain when rounding pushes the dot product slightly past
        // ±1.
        double half = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0)) / 2;
        // d is the distance from the vertex to each tangent point. For a square, half = 45° gives
        // d = cornerR; for a hexagon, half = 60° gives d ≈ 0.577 × cornerR. With cornerR = 0 the
        // corners stay sharp. If d exceeds half an edge, neighbouring corners overlap.
        double d = cornerR / std::tan(half);
        double px = x1 + ax * d, py = y1 + ay * d;
        double qx = x1 + bx * d, qy = y1 + by * d;
        // The first tangent point opens the path. Later ones draw the straight edge from the
        // previous corner, and close_path adds the last edge.
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
        // A cubic with control points 0.45 × d from the vertex along each edge approximates the
        // tangent arc.
        cairo_curve_to(cr, x1 + ax * d * 0.45, y1 + ay * d * 0.45, x1 + bx * d * 0.45, y1 + by * d * 0.45, qx, qy);
    }
    cairo_close_path(cr);
}

// Mirror-symmetric curves place the point at cy + 0.95s and the central dip at cy − 0.45s, with
// lobes spanning roughly ±s horizontally.
void Heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.62, cx - s * 1.0, cy + s * 0.2, cx - s * 0.95, cy - s * 0.3);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.85, cx - s * 0.2, cy - s * 0.95, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.95, cx + s * 0.9, cy - s * 0.85, cx + s * 0.95, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 1.0, cy + s * 0.2, cx + s * 0.35, cy + s * 0.62, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

// Draws a pointed tip at cy − s and a rounded base reaching cy + s, with a widest half-width of
// about 0.78s.
void Drop(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - s);
    cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.55, cx + s * 0.78, cy - s * 0.05, cx + s * 0.78, cy + s * 0.3);
    cairo_curve_to(cr, cx + s * 0.78, cy + s * 0.78, cx + s * 0.4, cy + s * 1.0, cx, cy + s * 1.0);
    cairo_curve_to(cr, cx - s * 0.4, cy + s * 1.0, cx - s * 0.78, cy + s * 0.78, cx - s * 0.78, cy + s * 0.3);
    cairo_curve_to(cr, cx - s * 0.78, cy - s * 0.05, cx - s * 0.3, cy - s * 0.55, cx, cy - s);
    cairo_close_path(cr);
}

// The outline is built in local coordinates after translate and rotate. Cairo stores path points
// in device space, so the rotation stays in the path after cairo_restore resets the transform.
void Leaf(cairo_t* cr, double cx, double cy, double s, double rotDeg) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, Rad(rotDeg));
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -s);
    cairo_curve_to(cr, s * 0.85, -s * 0.55, s * 0.85, s * 0.55, 0, s);
    cairo_curve_to(cr, -s * 0.85, s * 0.55, -s * 0.85, -s * 0.55, 0, -s);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void SetColour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The gradient depends only on y, from y0 to y1. fill_preserve leaves the path available for a
// later stroke. The pattern can be released immediately because the context keeps its own
// reference.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// A small inner circle is offset toward the light, and the outer circle extends 5% past r, so the
// shade stop falls just outside the shape's edge.
void FillLit(cairo_t* cr, double cx, double cy, double r, const Rgba& light, const Rgba& base, const Rgba& shade) {
    // The light source sits up and to the left; the far edge falls into shade.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.05);
    cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, light.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, shade.r, shade.g, shade.b, shade.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

Canvas::Canvas(int w, int h) : w_(w), h_(h) {
    // ARGB32 stores premultiplied colour, which the pixel routines below rely on.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

// The context holds the surface, so it is destroyed first.
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Blurs one byte channel in place. step is the byte distance between horizontal neighbours: 1 for
// an A8 mask, 4 for one channel of ARGB32. Three box passes approximate a Gaussian. Radius 0 or an
// empty image leaves the data unchanged.
void BoxBlur(std::uint8_t* data, int w, int h, int stride, int step, int radius) {
    if (radius <= 0 || w <= 0 || h <= 0)
        return;
    // One scratch buffer serves both rows and columns. A copy is needed because the destination is
    // overwritten while the window still reads old values.
    std::vector<int> line(std::max(w, h));
    for (int pass = 0; pass < 3; ++pass) {
        // Horizontal then vertical running sums; edges are clamped.
        for (int y = 0; y < h; ++y) {
            std::uint8_t* row = data + y * stride;
            for (int x = 0; x < w; ++x)
                line[x] = row[x * step];
            int sum = 0;
            // The initial window for position 0 clamps at the edge, so the first pixel is counted
            // radius + 1 times.
            for (int k = -radius; k <= radius; ++k)
                sum += line[std::clamp(k, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                // Adding radius before dividing rounds to nearest; with radius 1 and a sum of 4,
                // the result is (4 + 1) / 3 = 1.
                row[x * step] = static_cast<std::uint8_t>((sum + radius) / (2 * radius + 1));
                // Slides the window by adding the entering pixel and subtracting the leaving one,
                // both clamped to the edge.
                sum += line[std::min(x + radius + 1, w - 1)] - line[std::max(x - radius, 0)];
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[y] = data[y * stride + x * step];
            int sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += line[std::clamp(k, 0, h - 1)];
            for (int y = 0; y < h; ++y) {
                data[y * stride + x * step] = static_cast<std::uint8_t>((sum + radius) / (2 * radius + 1));
                sum += line[std::min(y + radius + 1, h - 1)] - line[std::max(y - radius, 0)];
            }
        }
    }
}

// The shape is filled into an A8 mask offset by dx, dy. The mask is blurred with box radius
// lround(blur / 2), so blur 5 gives 3. The colour is then painted through the mask. The mask
// matches the canvas size, so shadow beyond the edges is lost, and shape must build its path on
// the context it receives.
void Canvas::Shadow(const PathFn& shape, double dx, double dy, double blur, const Rgba& colour) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w_, h_);
    cairo_t* m = cairo_create(mask);
    cairo_translate(m, dx, dy);
    shape(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    cairo_surface_flush(mask);
    BoxBlur(cairo_image_surface_get_data(mask), w_, h_, cairo_image_surface_get_stride(mask), 1,
            static_cast<int>(std::lround(blur / 2)));
    cairo_surface_mark_dirty(mask);
    cairo_save(cr_);
    // Any path pending on the canvas context is dropped here; save/restore does not preserve
    // paths.
    cairo_new_path(cr_);
    SetColour(cr_, colour);
    cairo_mask_surface(cr_, mask, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
}

// Blurs each of the four bytes of every pixel separately, covering all channels regardless of byte
// order. Because the data is premultiplied, colour stays bounded by alpha.
void Canvas::BlurAll(double radius) {
    cairo_surface_flush(surface_);
    std::uint8_t* d = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    int r = static_cast<int>(std::lround(radius / 2));
    for (int c = 0; c < 4; ++c)
        BoxBlur(d + c, w_, h_, stride, 4, r);
    cairo_surface_mark_dirty(surface_);
}

// Evaluates colour on a samples × samples grid of sub-pixel centres. With samples = 2, pixel (3,
// 5) is sampled at 3.25 and 3.75 in each axis. Inputs are clamped to 0..1 and averaged
// premultiplied, then composited over the existing pixel.
void PaintPixels(Canvas& cv, const std::function<Rgba(double x, double y)>& colour, int samples) {
    cairo_surface_t* s = cv.Surface();
    cairo_surface_flush(s);
    std::uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const double n = static_cast<double>(samples) * samples;
    for (int y = 0; y < cv.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < cv.Width(); ++x) {
            // Average premultiplied samples, then lay the result over the pixel.
            double a = 0, r = 0, g = 0, b = 0;
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i) {
                    const Rgba c = colour(x + (i + 0.5) / samples, y + (j + 0.5) / samples);
                    const double ca = std::clamp(c.a, 0.0, 1.0);
                    a += ca;
                    r += std::clamp(c.r, 0.0, 1.0) * ca;
                    g += std::clamp(c.g, 0.0, 1.0) * ca;
                    b += std::clamp(c.b, 0.0, 1.0) * ca;
                }
            a /= n;
            r /= n;
            g /= n;
            b /= n;
            const std::uint32_t d = row[x];
            const double keep = 1 - a;
            auto channel = [&](double src, int shift) {
                // This is the source-over operator: source plus destination scaled by one minus
                // the source alpha.
                const double v = src * 255 + ((d >> shift) & 255) * keep;
                return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
            };
            const std::uint32_t oa = channel(a, 24);
            // Each colour channel is capped at alpha to keep the premultiplied invariant that
            // ARGB32 requires.
            std::uint32_t orr = std::min(channel(r, 16), oa), og = std::min(channel(g, 8), oa),
                          ob = std::min(channel(b, 0), oa);
            row[x] = (oa << 24) | (orr << 16) | (og << 8) | ob;
        }
    }
    cairo_surface_mark_dirty(s);
}

// Returns true only when every pixel on the border rows and columns has zero alpha, meaning
// nothing touches the canvas edge.
bool EdgesClear(const Canvas& cv) {
    cairo_surface_t* s = cv.Surface();
    cairo_surface_flush(s);
    const std::uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int w = cv.Width(), h = cv.Height();
    auto alpha = [&](int x, int y) { return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24; };
    for (int x = 0; x < w; ++x)
        if (alpha(x, 0) != 0 || alpha(x, h - 1) != 0)
            return false;
    for (int y = 0; y < h; ++y)
        if (alpha(0, y) != 0 || alpha(w - 1, y) != 0)
            return false;
    return true;
}

// One FreeType library serves all faces; failure to start it throws.
Fonts::Fonts(std::string fontDir) : dir_(std::move(fontDir)) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
        throw std::runtime_error("FreeType could not start");
    library_ = lib;
}

// Cached faces are released first. Their user-data destructors call FT_Done_Face, which must run
// before the library is shut down.
Fonts::~Fonts() {
    for (auto& [name, face] : faces_)
        cairo_font_face_destroy(face);
    faces_.clear();
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Only this key's address matters; cairo uses it to identify the attached data.
static const cairo_user_data_key_t kFtFaceKey{};

// Faces are cached by file name. On a miss, face index 0 is opened from dir_/file, and failure
// throws. The cache holds the single reference returned by the create call.
cairo_font_face_t* Fonts::Face(const std::string& file) {
    auto it = faces_.find(file);
    if (it != faces_.end())
        return it->second;
    std::string path = dir_ + "/" + file;
    FT_Face ft = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &ft) != 0)
        throw std::runtime_error("cannot open font " + path);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    // The FreeType face lives exactly as long as the cairo face that uses it.
    cairo_font_face_set_user_data(face, &kFtFaceKey, ft, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
    faces_[file] = face;
    return face;
}

// Grey antialiasing with hinting and metric hinting off makes outlines and advances scale smoothly
// with size, so measurement and drawing agree.
static void PrepareFont(cairo_t* cr, Fonts& fonts, const TextStyle& style) {
    cairo_set_font_face(cr, fonts.Face(style.font));
    cairo_set_font_size(cr, style.size);
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, opt);
    cairo_font_options_destroy(opt);
}

// Returns the pen advance rather than the ink width; save/restore keeps the font settings from
// leaking into the canvas context.
double TextWidth(Canvas& cv, Fonts& fonts, const std::string& text, const TextStyle& style) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    PrepareFont(cr, fonts, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    return ext.x_advance;
}

void DrawText(Canvas& cv, Fonts& fonts, const std::string& text, double x, double y, Align align,
              const TextStyle& style) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    PrepareFont(cr, fonts, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_text_extents_t cap;
    cairo_text_extents(cr, "H", &cap);
    // x is the left edge, centre or right edge of the advance, depending on align.
    double bx = x - (align == Align::Centre ? ext.x_advance / 2 : align == Align::Right ? ext.x_advance : 0);
    // If "H" has y_bearing −30, the baseline lands 15 below y and the cap top 15 above it.
    double by = y - cap.y_bearing / 2;  // y_bearing is negative: centre the cap height on y
    // The font is set again because Shadow calls this on its own fresh mask context. The stroke
    // puts the outline into the mask, so the shadow covers the outline too.
    auto path = [&](cairo_t* c) {
        PrepareFont(c, fonts, style);
        cairo_move_to(c, bx, by);
        cairo_text_path(c, text.c_str());
        if (style.outlineWidth > 0) {
            cairo_set_line_width(c, style.outlineWidth * 2);
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(c);
        }
    };
    // The shadow falls down and to the right; offset 4 gives dx 2, dy 4 and blur 4.8, which
    // becomes a box radius of 2.
    if (style.shadowOffset > 0)
        cv.Shadow(path, style.shadowOffset * 0.5, style.shadowOffset, style.shadowOffset * 1.2, style.shadow);
    cairo_new_path(cr);
    cairo_move_to(cr, bx, by);
    cairo_text_path(cr, text.c_str());
    if (style.outlineWidth > 0) {
        SetColour(cr, style.outline);
        // The stroke is doubled and drawn before the fill, so the fill hides the inner half and
        // outlineWidth shows outside the glyph. Round joins avoid spikes at sharp corners.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace gp

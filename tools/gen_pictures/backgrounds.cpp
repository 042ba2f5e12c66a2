// The level backgrounds: ten places of Velmora, one folder each under
// gfx/Backgrounds/Background-<n>/, each a back picture (back.jpg, the place
// itself, darkened softly behind the board) with its moving pieces as separate
// pictures, and the Background.txt that lists them in drawing order.
//
//  1 The quiet beach at dawn: morning mist over the water, glitter on the sun's
//    path, pink clouds drifting, a lone rowing boat rocking off the shore.
//  2 The harbour: two fishing boats rocking, gulls gliding over, glints on the
//    water, a band of clouds scrolling slowly behind the Harbour Master's House.
//  3 The market square: a tram, a market wagon and a bus passing along the
//    street at the front, townsfolk with baskets crossing, glints on the shop
//    windows, clouds over the roofs.
//  4 The fountain square: the fountain's jets, pigeons flying over, the warm
//    lamp by the cafe breathing, glints on the basin.
//  5 The windmill ridge under a summer storm: the sails rocking in the gusts,
//    lightning over the far hills, dark clouds racing, swallows darting.
//  6 The old mill by the waterfall: the falling water, the stream running to
//    the mill, spray mist at the foot of the falls.
//  7 The town hall square at evening: cars and a cab driving up and down the
//    street into the distance, people crossing the square, lit windows.
//  8 The glassworks at dusk: the kiln's fire and smoke, small fires in the
//    glory holes and lanterns, glints on the glass, the kilns' glow.
//  9 The station: the little train coming in and leaving along the track, a
//    handcar, passengers on the platform, steam, clouds.
// 10 The festival night by the lighthouse: twinkling stars, the lighthouse
//    beam sweeping, the big wheel's lights, fairy lights, moonlight on the sea.
//
// The board covers the middle of the screen (at most x 359 to 1007 and y 86 to
// 734 of the 1366 x 768 picture; the side panels cover x 0 to 157 and 1237 to
// 1366 at mid height), so what moves lives at the sides, in the sky and on the
// water. Positions here are pixels of the 1366-wide picture; the file writes
// them the way each key is read (most keys take 171 off x when read, a few are
// read as design-area values and get 171 taken off here).
#include "families.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace gp {

namespace {

// Every full turn in the cairo calls below is drawn as 0 to 2 * kPi, and Rad converts degrees with
// it.
constexpr double kPi = 3.14159265358979323846;
// kW and kH are the back picture's size in pixels. Sky, Veil and each full-width band use them,
// and Veil's centre x of 683 is kW / 2.
constexpr int kW = 1366;
constexpr int kH = 768;

// A picture x as a value of the design area, for the keys the game reads
// without taking the 171 pixels off.
double Design(double x) { return x - 171; }

// Converts degrees to radians, so Rad(180) is kPi. Because cairo's y axis points down, Rad(-90)
// points straight up, which is why Tuft fans its blades around -90.
double Rad(double deg) { return deg * kPi / 180.0; }

// ---- Background.txt ----

std::string Num(double v) {
    // Values within 1e-9 of a whole number go through llround and print with no decimal point, so
    // 612.0 becomes "612" and -340 becomes "-340".
    if (std::abs(v - std::round(v)) < 1e-9)
        return std::to_string(static_cast<long long>(std::llround(v)));
    char buf[32];
    // Any other value is printed with eight decimals, which drops everything past the eighth
    // place. For example, 1 / 1460.05 is printed as "0.00068491".
    std::snprintf(buf, sizeof buf, "%.8f", v);
    std::string s = buf;
    // Trailing zeros are stripped, so 0.15 goes from "0.15000000" to "0.15". The whole-number case
    // above has already returned, so it never reaches this loop.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}

// A route sprite: its picture and the point it is held by (the feet).
struct Sprite {
    // Holds the file name only, relative to the set's folder, exactly as SavePerson returns it.
    // The Sprite overload of Images writes it followed by the handle.
    std::string url;
    // The handle in picture pixels, truncated to int. SavePerson's feet point of 29.5, 100 for an
    // 86-pixel walker becomes 29, 100.
    int hx, hy;
};

// The text of one Background.txt: block Objects with one sub-block per object.
class SceneFile {
public:
    // Closes whatever block is still open, then starts a "\tKIND {" block and marks it open. Key,
    // Quoted, Images, Additive and Url never open a block of their own, so every chain begins with
    // Object or Picture.
    SceneFile& Object(const std::string& kind) {
        Close();
        text_ += "\t" + kind + " {\n";
        open_ = true;
        return *this;
    }
    // Appends one line of the form "\t\tKey = v1, v2" to the open block, formatting each value
    // with Num. For example, Key("Speed", {0.15, 0.3}) writes "Speed = 0.15, 0.3". Calling it
    // again with the same key, as the SHINES blocks do with Point, writes one more line each time.
    SceneFile& Key(const std::string& key, std::initializer_list<double> values) {
        std::string line = "\t\t" + key + " = ";
        // first suppresses the comma before the first value. An empty list leaves the line as "Key
        // = " with nothing after it.
        bool first = true;
        for (double v : values) {
            if (!first)
                line += ", ";
            line += Num(v);
            first = false;
        }
        text_ += line + "\n";
        return *this;
    }
    // A value holding commas of its own (a record's text form), kept whole.
    SceneFile& Quoted(const std::string& key, const std::string& value) {
        // The value goes between quotes as it stands, with no escaping. TrackText's output
        // contains only digits, signs, dots, commas and bars.
        text_ += "\t\t" + key + " = \"" + value + "\"\n";
        return *this;
    }
    // Writes one url line per name inside an Images sub-block, in the order given. CLOUDAREA, FOG
    // and BIRDROUTE list their pictures this way.
    SceneFile& Images(std::initializer_list<std::string> urls) {
        text_ += "\t\tImages {\n";
        for (const std::string& u : urls)
            text_ += "\t\t\turl = \"" + u + "\"\n";
        text_ += "\t\t}\n";
        return *this;
    }
    // Each url line also carries the sprite's handle, for example url = "walker-0.png", 29, 100.
    // The ROUTE blocks use this overload.
    SceneFile& Images(const std::vector<Sprite>& sprites) {
        text_ += "\t\tImages {\n";
        for (const Sprite& s : sprites)
            text_ += "\t\t\turl = \"" + s.url + "\", " + std::to_string(s.hx) + ", " + std::to_string(s.hy) + "\n";
        text_ += "\t\t}\n";
        return *this;
    }
    // A standing or scrolling picture at (x, y).
    SceneFile& Picture(const std::string& url, double x, double y) {
        // Opens an IMAGE block of its own and returns through Key. A chained Key or Speed
        // therefore lands in that block, as the harbour's scrolling cloud band relies on.
        Object("IMAGE");
        text_ += "\t\tUrl = \"" + url + "\"\n";
        return Key("Dim", {x, y});
    }
    // Drawn adding its light to what lies below.
    SceneFile& Additive() {
        // Written into whichever block is open. The pictures that use it are saved on
        // SheetBackdrop::Dark.
        text_ += "\t\tBLEND = \"LIGHTBLEND\"\n";
        return *this;
    }
    SceneFile& Url(const std::string& url) {
        text_ += "\t\tUrl = \"" + url + "\"\n";
        return *this;
    }
    // Closes the last block and wraps all blocks in Objects { }. It can be called more than once,
    // because Close only writes a brace while a block is open.
    std::string Text() {
        Close();
        return "Objects {\n" + text_ + "}\n";
    }

private:
    // Writes the closing brace only when a block is open, so Object and Text can both call it
    // without doubling braces.
    void Close() {
        if (open_)
            text_ += "\t}\n";
        open_ = false;
    }
    // The blocks' text without the outer Objects wrapper, which Text adds.
    std::string text_;
    // True while text_ ends inside an unclosed object block.
    bool open_ = false;
};

// A track through the points (x, y of the picture), its keys placed by the
// distance walked so that a sprite keeps one pace along it.
std::string TrackText(const std::vector<std::pair<double, double>>& pts) {
    // The first pass sums the segment lengths, so that each point's key can be expressed as the
    // fraction of that total walked so far.
    double total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i)
        total += std::hypot(pts[i].first - pts[i - 1].first, pts[i].second - pts[i - 1].second);
    std::string out;
    double run = 0;
    // For the market's back track (-40, 572), (700, 578), (1420, 572), the segments are 740.02 and
    // 720.02, about 1460.05 in total. The keys become 0, then 740.02 / 1460.05 ≈ 0.507, then 1.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i > 0) {
            run += std::hypot(pts[i].first - pts[i - 1].first, pts[i].second - pts[i - 1].second);
            out += "|";
        }
        // The last point is set to exactly 1.0, so the rounding in run / total cannot leave the
        // end short of it. A one-point track also gets 1.0 through this branch.
        const double pos = i + 1 == pts.size() ? 1.0 : run / total;
        // Each record is x, y in picture pixels, then six zeros, the position, then two zeros.
        // Records are joined by "|".
        out += Num(pts[i].first) + "," + Num(pts[i].second) + ",0,0,0,0,0,0," + Num(pos) + ",0,0";
    }
    return out;
}

// The same sum as TrackText's first pass. The ROUTE blocks divide a pace by it, for example 1.0 /
// 1460.05 ≈ 0.000685, so walkers on tracks of different lengths keep the same pace.
double TrackLength(const std::vector<std::pair<double, double>>& pts) {
    double total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i)
        total += std::hypot(pts[i].first - pts[i - 1].first, pts[i].second - pts[i - 1].second);
    return total;
}

// Writes one set's Background.txt under the pack's output folder, for example
// OutDir/gfx/Backgrounds/Background-3/Background.txt.
void WriteScene(Pack& pack, int set, SceneFile& file) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(pack.OutDir()) / ("gfx/Backgrounds/Background-" + std::to_string(set)) / "Background.txt";
    // Creates the whole folder chain, and does nothing when it already exists. The PNG and JPEG
    // saves for the set use the same folder through SetDir.
    fs::create_directories(path.parent_path());
    // Binary mode keeps the "\n" line ends as they are on every platform.
    std::ofstream out(path, std::ios::binary);
    out << file.Text();
    // The stream state is checked after the write, so a failed open and a failed write both throw
    // runtime_error naming the path. The exception leaves MakeBackgrounds, and the sets after this
    // one are not made.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Gives the set's folder relative to the pack, with a trailing slash, for example
// "gfx/Backgrounds/Background-3/". File names are appended to it directly.
std::string SetDir(int set) { return "gfx/Backgrounds/Background-" + std::to_string(set) + "/"; }

// ---- painting helpers ----

using Stops = std::initializer_list<std::pair<double, Rgba>>;

void AddStops(cairo_pattern_t* p, Stops stops) {
    // Each stop's t runs from 0 to 1 along the pattern's axis, and stops are added in the order
    // listed.
    for (const auto& [t, c] : stops)
        cairo_pattern_add_color_stop_rgba(p, t, c.r, c.g, c.b, c.a);
}

// Fills (and clears) the current path with a linear gradient.
void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops) {
    // The gradient's axis runs from (x0, y0) to (x1, y1). Callers pass a vertical axis (equal x)
    // or a horizontal one (equal y) to shade across a shape.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStops(p, stops);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source keeps its own reference, so destroying the pattern right after the fill
    // leaves nothing dangling.
    cairo_pattern_destroy(p);
}

// A soft round light: colour at the centre fading to nothing at radius r
// (an ellipse when ry differs).
void PaintGlow(cairo_t* cr, double cx, double cy, double r, const Rgba& c, double ry = -1) {
    // Any ry of zero or less, including the default -1, falls back to a circle of radius r.
    if (ry <= 0)
        ry = r;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Squashes y by ry / r, so the arc of radius r below becomes an ellipse r wide and ry tall.
    // For example, PaintGlow(..., 520, c, 300) keeps x and scales y by about 0.577.
    cairo_scale(cr, 1, ry / r);
    // The pattern is built under the squashed transform, so the fade follows the ellipse rather
    // than a circle.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    // The 0.4 stop at 45% of the alpha makes the light drop quickly near the centre and then trail
    // off slowly to zero at the rim.
    cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, c.a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Restoring puts the caller's transform back. The path has already been consumed by the fill.
    cairo_restore(cr);
}

// The sky: a vertical gradient over the rectangle from y0 to y1.
void Sky(cairo_t* cr, double y0, double y1, Stops stops) {
    // The rectangle spans the full width from y0 to y1. Stop positions are fractions of that span,
    // which is why skies covering the whole height place the horizon stop at horizon / kH.
    cairo_rectangle(cr, 0, y0, kW, y1 - y0);
    FillLinear(cr, 0, y0, 0, y1, stops);
}

// A flat-bottomed cloud: width w, bottom at by, about h tall: a row of small
// lumps along the bottom and fewer, bigger ones above, biggest near the middle.
void CloudPath(cairo_t* cr, double cx, double by, double w, double h, unsigned seed) {
    // All the lumps' sizes and jitter come from this Rng built from seed, so each call site keeps
    // its own cloud shape by passing a fixed seed.
    Rng rng(seed, 31);
    // The flat base is a slab 0.3 * h tall with rounded corners of 0.15 * h. The lumps sit on it,
    // so the bottom edge stays straight.
    RoundedRect(cr, cx - w / 2, by - h * 0.3, w, h * 0.3, h * 0.15);
    // The number of lower lumps follows the width-to-height ratio. For a 260 x 70 cloud, 260 /
    // 38.5 ≈ 6.75 rounds to 7 lumps, each with a radius between 15.4 and 22.4. The minimum is 2.
    const int low = std::max(2, static_cast<int>(std::lround(w / (h * 0.55))));
    for (int i = 0; i < low; ++i) {
        const double t = (i + 0.5) / low;
        const double r = h * rng.Range(0.22, 0.32);
        // Clamping keeps each lump's circle inside the cloud's width, so the ends stay rounded
        // rather than bulging past w.
        const double x = std::clamp(cx - w / 2 + w * t, cx - w / 2 + r, cx + w / 2 - r);
        Circle(cr, x, by - r, r);
    }
    // The upper lumps are fewer, at about one per 1.1 * h of width. For the 260 x 70 cloud, 3.38
    // rounds to 3, and there is always at least 1.
    const int high = std::max(1, static_cast<int>(std::lround(w / (h * 1.1))));
    // peak marks where the cloud is tallest, somewhere between 35% and 65% of the width.
    const double peak = rng.Range(0.35, 0.65);
    for (int i = 0; i < high; ++i) {
        // A single lump sits at the peak. Several lumps are spread from 12% to 88% of the width,
        // with up to 5% jitter.
        const double t = high == 1 ? peak : 0.12 + 0.76 * i / (high - 1.0) + rng.Range(-0.05, 0.05);
        // near falls from 1 at the peak to 0 at about 0.45 of the width away, and sets how large
        // and how high each lump is.
        const double near = 1 - std::min(1.0, std::abs(t - peak) * 2.2);
        const double r = h * (0.26 + 0.2 * near) * rng.Range(0.9, 1.1);
        // top is where the lump's circle peaks. It sits between 0.62 * h and the full h above the
        // bottom, with lumps near the peak highest.
        const double top = by - h * (0.62 + 0.38 * near) * rng.Range(0.92, 1.0);
        const double x = std::clamp(cx - w / 2 + w * t, cx - w / 2 + r, cx + w / 2 - r);
        // The circle's centre is placed at top + r, so its highest point touches top.
        Circle(cr, x, top + r, r);
    }
}

// A painted cloud with a soft shadow below it and its own light.
void PaintCloud(Canvas& cv, double cx, double by, double w, double h, unsigned seed, const Rgba& top,
                const Rgba& bottom, const Rgba& shadow) {
    // Draws the cloud into the back picture, unlike SaveCloud, which gives a cloud a picture of
    // its own.
    cairo_t* cr = cv.cr();
    auto shape = [&](cairo_t* c) { CloudPath(c, cx, by, w, h, seed); };
    // A shadow alpha of zero skips the shadow pass.
    if (shadow.a > 0)
        cv.Shadow(shape, 3, 6, 14, shadow);
    // The path is rebuilt for the fill because the Shadow pass takes its own copy through the
    // lambda.
    shape(cr);
    // The gradient spans from by - h to by, so top colours the highest lumps and bottom the flat
    // base.
    FillLinear(cr, 0, by - h, 0, by, {{0, top}, {1, bottom}});
}

// A cloud on a picture of its own, for the drifting clouds.
void SaveCloud(Pack& pack, const std::string& rel, int w, int h, unsigned seed, const Rgba& top, const Rgba& bottom,
               const Rgba& rim) {
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    // The cloud is inset 12 px at each side and 10 px top and bottom, leaving room for the glow
    // and blur. A 260 x 84 picture holds a 236 x 64 cloud whose bottom is at y 74.
    const double cw = w - 24, ch = h - 20;
    auto shape = [&](cairo_t* c) { CloudPath(c, w / 2.0, h - 10.0, cw, ch, seed); };
    // The rim glow is drawn first at 60% of rim's alpha, and the cloud then covers its middle.
    cv.Glow(shape, 6, WithAlpha(rim, rim.a * 0.6));
    shape(cr);
    FillLinear(cr, 0, 10, 0, h - 10, {{0, top}, {1, bottom}});
    // The blur runs over the finished picture, softening the lump edges that the drifting pictures
    // show.
    cv.BlurAll(2);
    pack.SavePng(rel, cv);
}

// A soft round wisp of mist (fog pieces turn as they drift, so it is round).
void SaveMist(Pack& pack, const std::string& rel, int size, unsigned seed, const Rgba& colour) {
    Canvas cv(size, size);
    // Seven blobs of mist, all drawn from this Rng, are summed per pixel below.
    Rng rng(seed, 77);
    struct Blob {
        double x, y, r, a;
    };
    std::vector<Blob> blobs;
    const double c = size / 2.0;
    for (int i = 0; i < 7; ++i) {
        const double ang = rng.Range(0, 2 * kPi), d = rng.Range(size * 0.05, size * 0.24);
        // Each blob is offset from the centre by 5% to 24% of the size, with the vertical offset
        // squashed to 70%, and has a radius of 10% to 20% of the size. For size 256, that is an
        // offset of 12.8 to 61.4 px and a radius of 25.6 to 51.2 px.
        blobs.push_back({c + std::cos(ang) * d, c + std::sin(ang) * d * 0.7, rng.Range(size * 0.1, size * 0.2),
                         rng.Range(0.25, 0.45)});
    }
    PaintPixels(
        cv,
        [&](double x, double y) {
            double a = 0;
            for (const Blob& b : blobs) {
                const double d2 = ((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y)) / (b.r * b.r);
                // Each blob adds a Gaussian scaled by its own strength of 0.25 to 0.45, so
                // overlapping blobs grow denser.
                a += b.a * std::exp(-d2);
            }
            // Fade to nothing well inside the picture's edges.
            const double rr = std::hypot(x - c, y - c) / (size * 0.5);
            // The fade factor is 1 out to 75% of the half-size and reaches 0 at the edge. For size
            // 256, the mist is full within 96 px of the centre and gone at 128 px, so the
            // picture's corners are clear.
            a *= std::clamp((1.0 - rr) / 0.25, 0.0, 1.0);
            // 1 - exp(-a) saturates softly, so dense overlaps never exceed the colour's alpha. An
            // a of 1 gives 63% of it.
            return WithAlpha(colour, (1.0 - std::exp(-a)) * colour.a);
        },
        1);
    pack.SavePng(rel, cv, SheetBackdrop::Dark);
}

// The soft dark veil behind the board that keeps the pieces readable.
void Veil(cairo_t* cr, double strength = 0.3) {
    // The gradient runs between circles of radius 120 and 540 around (683, 410). Inside the inner
    // circle the veil keeps its full strength, because cairo pads gradients by default. Outside
    // the outer circle it is zero.
    cairo_pattern_t* veil = cairo_pattern_create_radial(683, 410, 120, 683, 410, 540);
    cairo_pattern_add_color_stop_rgba(veil, 0, pal::Ink.r, pal::Ink.g, pal::Ink.b, strength);
    // At 70% of the way, radius 414, the strength drops to 45%. For the default 0.3 that is 0.135,
    // falling to 0 at 540.
    cairo_pattern_add_color_stop_rgba(veil, 0.7, pal::Ink.r, pal::Ink.g, pal::Ink.b, strength * 0.45);
    cairo_pattern_add_color_stop_rgba(veil, 1, pal::Ink.r, pal::Ink.g, pal::Ink.b, 0.0);
    // The rectangle covers the whole picture, so the gradient's padding decides every pixel.
    cairo_rectangle(cr, 0, 0, kW, kH);
    cairo_set_source(cr, veil);
    cairo_fill(cr);
    cairo_pattern_destroy(veil);
}

// Adds line segments along y = fy(x) from x0 to x1 (both ends included).
template <typename Fn>
void LineAlong(cairo_t* cr, double x0, double x1, double step, const Fn& fy) {
    // Steps by step but clamps the last step to x1, so the final point lands exactly on x1. The
    // step must be above zero, or x never reaches x1. An x0 at or past x1 adds a single point.
    for (double x = x0;; x = std::min(x + step, x1)) {
        // Uses line_to even for the first point, so the caller sets the starting point with
        // move_to before calling.
        cairo_line_to(cr, x, fy(x));
        if (x >= x1)
            break;
    }
}

// A rolling ridge across [x0, x1], closed down to `bottom`.
double RidgeY(double x, double base, double amp, double phase, double freq) {
    // Two sines weighted 0.6 and 0.4, the second at 2.3 times the frequency, keep the offset
    // within amp of base. The houses on the harbour hill call it directly so that they stand on
    // the ridge that RidgePath draws.
    return base - amp * (0.6 * std::sin(x * freq + phase) + 0.4 * std::sin(x * freq * 2.3 + phase * 1.7));
}
void RidgePath(cairo_t* cr, double x0, double x1, double bottom, double base, double amp, double phase, double freq) {
    // The path starts at the bottom-left, runs along the ridge in 6 px steps, drops to the bottom
    // at x1 and closes, giving a filled band under the ridge line.
    cairo_move_to(cr, x0, bottom);
    for (double x = x0;; x = std::min(x + 6, x1)) {
        cairo_line_to(cr, x, RidgeY(x, base, amp, phase, freq));
        if (x >= x1)
            break;
    }
    cairo_line_to(cr, x1, bottom);
    cairo_close_path(cr);
}

// Short horizontal strokes on water between y0 and y1, longer toward the front.
void Ripples(cairo_t* cr, unsigned seed, double x0, double x1, double y0, double y1, const Rgba& colour, int count,
             double maxLen) {
    Rng rng(seed, 5);
    for (int i = 0; i < count; ++i) {
        // Squaring a draw between 0 and 1 crowds the strokes toward y0, the far side of the water.
        const double t = rng.Next();
        const double y = y0 + (y1 - y0) * t * t;
        // depth runs from 0 at y0 to 1 at y1. The max against 1 avoids dividing by zero when y0
        // equals y1.
        const double depth = (y - y0) / std::max(1.0, y1 - y0);
        // Length grows from 25% of maxLen at the far edge to the full length at the front, then is
        // cut by a factor of 0.4 to 1. With maxLen 70, a stroke halfway in depth is up to about 48
        // px long.
        const double len = maxLen * (0.25 + 0.75 * depth) * rng.Range(0.4, 1.0);
        const double x = rng.Range(x0, x1);
        cairo_move_to(cr, x - len / 2, y);
        cairo_line_to(cr, x + len / 2, y);
        SetColour(cr, WithAlpha(colour, colour.a * rng.Range(0.4, 1.0)));
        // Strokes also thicken from 1 px far away to 2.5 px at the front.
        cairo_set_line_width(cr, 1 + depth * 1.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// A window: glass in a cream frame with a cross bar. Lit windows glow gold.
void Window(cairo_t* cr, double x, double y, double w, double h, bool lit, const Rgba& frame = pal::Cream,
            bool arched = false) {
    // pane traces the window outline shrunk by inset. The arched form runs straight up to y + w /
    // 2 and closes over the top with a half circle.
    auto pane = [&](double inset) {
        if (arched) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, x + inset, y + h - inset);
            cairo_line_to(cr, x + inset, y + w / 2);
            cairo_arc(cr, x + w / 2, y + w / 2, w / 2 - inset, kPi, 2 * kPi);
            cairo_line_to(cr, x + w - inset, y + h - inset);
            cairo_close_path(cr);
        } else {
            RoundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::min(w, h) * 0.12);
        }
    };
    // The frame is filled from the full outline first, and the glass is then filled into it at an
    // inset.
    pane(0);
    Fill(cr, frame);
    // The glass is inset by 12% of the width but at least 2 px. A 24 px town hall window gets a
    // 2.88 px frame.
    pane(std::max(2.0, w * 0.12));
    if (lit)
        FillLinear(cr, 0, y, 0, y + h, {{0, pal::GoldLight}, {1, pal::Sun}});
    else
        FillLinear(cr, 0, y, 0, y + h, {{0, Mix(pal::Sky, pal::White, 0.35)}, {1, Mix(pal::Azure, pal::Plum, 0.35)}});
    // The bars are 8% of the width but at least 1.5 px wide, with one vertical bar at the centre
    // and one horizontal bar at 45% of the height.
    const double bw = std::max(1.5, w * 0.08);
    cairo_rectangle(cr, x + w / 2 - bw / 2, y + 2, bw, h - 4);
    cairo_rectangle(cr, x + 2, y + h * 0.45 - bw / 2, w - 4, bw);
    Fill(cr, frame);
    if (!lit) {
        // A pale reflection across the upper left of the glass.
        Poly(cr, {x + w * 0.2, y + h * 0.15, x + w * 0.42, y + h * 0.15, x + w * 0.2, y + h * 0.42});
        Fill(cr, WithAlpha(pal::White, 0.45));
    }
}

// Describes how House draws one town house. Each field has a default, so callers set only what
// differs.
struct HouseLook {
    Rgba wall = pal::Cream;
    Rgba roof = pal::Coral;
    // Only the alpha is tested: any shutter colour with alpha 0 means no shutters.
    Rgba shutters = {0, 0, 0, 0};  // alpha 0: no shutters
    int floors = 2;
    // floors and cols form the window grid. The bottom row, index floors - 1, is the ground floor.
    int cols = 2;
    bool gable = true;  // pointed roof, else a flat cornice
    // Read only when gable is set. The hipped roof's flat top runs from 20% to 80% of the width.
    bool hip = false;   // with gable: a hipped roof (a trapezoid) instead of a triangle
    bool lit = false;   // evening windows
    bool door = true;
    // A shop replaces the whole ground floor with a wide window and a door on the right, and skips
    // the grid's ground-floor cells.
    bool shop = false;  // the ground floor is a shop: a wide window and a door
};

// A town house standing on groundY between x and x + w, h tall to the eaves.
void House(Canvas& cv, double x, double groundY, double w, double h, const HouseLook& look) {
    // House draws from the back forward: shadow, walls, shaded strip, roof, wall outline, then the
    // shop front or window grid.
    cairo_t* cr = cv.cr();
    const double top = groundY - h;
    // A gable roof is 0.42 of the width tall, and a flat cornice is 8% of the height. A 196 px
    // wide house gets an 82.3 px roof.
    const double roofH = look.gable ? w * 0.42 : h * 0.08;
    // The shadow rectangle covers the walls and the lower half of the roof.
    cv.Shadow([&](cairo_t* c) { cairo_rectangle(c, x, top - roofH * 0.5, w, h + roofH * 0.5); }, 4, 3, 8,
              WithAlpha(pal::Ink, 0.3));
    cairo_rectangle(cr, x, top, w, h);
    FillLinear(cr, 0, top, 0, groundY, {{0, Lighter(look.wall, 0.12)}, {1, Darker(look.wall, 0.08)}});
    // The shaded right third.
    cairo_rectangle(cr, x + w * 0.7, top, w * 0.3, h);
    // The right 30% of the wall gets an 8% darkening, drawn over the wall's gradient.
    Fill(cr, WithAlpha(pal::Ink, 0.08));
    if (look.gable) {
        // roof is called twice, once to fill and once to stroke, because each Fill, FillLinear or
        // Stroke consumes the current path.
        auto roof = [&]() {
            if (look.hip)
                Poly(cr, {x - w * 0.08, top + 2, x + w * 0.2, top - roofH, x + w * 0.8, top - roofH, x + w * 1.08, top + 2});
            else
                Poly(cr, {x - w * 0.08, top + 2, x + w / 2, top - roofH, x + w * 1.08, top + 2});
        };
        roof();
        FillLinear(cr, 0, top - roofH, 0, top, {{0, Lighter(look.roof, 0.12)}, {1, Darker(look.roof, 0.15)}});
        roof();
        Stroke(cr, Darker(look.roof, 0.45), 2);
        // A small round window in the gable.
        Circle(cr, x + w / 2, top - roofH * 0.38, std::min(w * 0.07, roofH * 0.18));
        // The gable's round window glows gold on lit houses. Its radius is the smaller of 7% of
        // the width and 18% of the roof height.
        Fill(cr, look.lit ? pal::GoldLight : Mix(pal::Cream, pal::Sky, 0.4));
    } else {
        cairo_rectangle(cr, x - 4, top - roofH, w + 8, roofH + 2);
        FillLinear(cr, 0, top - roofH, 0, top + 2, {{0, Lighter(look.roof, 0.15)}, {1, Darker(look.roof, 0.2)}});
    }
    cairo_rectangle(cr, x, top, w, h);
    Stroke(cr, Darker(look.wall, 0.35), 1.5);
    // Windows in a grid; the ground floor keeps a door in the middle.
    const double fh = h / look.floors;
    // Each cell is h / floors tall and w / cols wide. A 196 x 206 house with 3 x 3 cells gives
    // cells of 65.3 x 68.7, and windows of 30.1 x 35.7.
    const double cw = w / look.cols;
    if (look.shop) {
        // The shop window starts 22% into the ground-floor cell and ends 4 px above the ground.
        const double sy = top + fh * (look.floors - 1) + fh * 0.22, sh = groundY - sy - 4;
        RoundedRect(cr, x + w * 0.08, sy, w * 0.56, sh, 4);
        Fill(cr, Darker(look.wall, 0.3));
        Window(cr, x + w * 0.1, sy + 3, w * 0.52, sh - 6, look.lit, Lighter(look.wall, 0.3));
        const double dx = x + w * 0.7, dw = w * 0.22;
        RoundedRect(cr, dx, sy, dw, groundY - sy + 2, dw * 0.3);
        FillLinear(cr, 0, sy, 0, groundY, {{0, pal::Wood}, {1, pal::WoodDark}});
        Circle(cr, dx + dw * 0.78, sy + (groundY - sy) * 0.55, 2);
        Fill(cr, pal::Gold);
    }
    // Rows run from the top floor down to the ground floor, columns from left to right.
    for (int f = 0; f < look.floors; ++f)
        for (int c = 0; c < look.cols; ++c) {
            const bool ground = f == look.floors - 1;
            // On a shop house the ground-floor cells are already drawn, so the loop skips them.
            if (ground && look.shop)
                continue;
            const double ww = cw * 0.46, wh = fh * 0.52;
            const double wx = x + cw * c + (cw - ww) / 2, wy = top + fh * f + fh * 0.2;
            // The door takes the cell at cols / 2. With 3 columns that is the middle cell. With 2
            // columns it is the right-hand one.
            if (ground && look.door && c == look.cols / 2) {
                const double dw = cw * 0.42, dh = fh * 0.72;
                const double dx = x + cw * c + (cw - dw) / 2;
                RoundedRect(cr, dx, groundY - dh, dw, dh + 2, dw * 0.35);
                FillLinear(cr, 0, groundY - dh, 0, groundY, {{0, pal::Wood}, {1, pal::WoodDark}});
                RoundedRect(cr, dx, groundY - dh, dw, dh + 2, dw * 0.35);
                Stroke(cr, Darker(pal::WoodDark, 0.4), 1.2);
                continue;
            }
            if (look.shutters.a > 0) {
                cairo_rectangle(cr, wx - ww * 0.32, wy, ww * 0.3, wh);
                cairo_rectangle(cr, wx + ww * 1.02, wy, ww * 0.3, wh);
                Fill(cr, look.shutters);
            }
            // On lit houses, cells where (f * 7 + c * 3) % 5 equals 1 stay dark. In a 3 x 3 grid
            // that is only the top-right window (f 0, c 2).
            Window(cr, wx, wy, ww, wh, look.lit && ((f * 7 + c * 3) % 5 != 1));
        }
}

// A round tree crown on a trunk, standing at (x, groundY), s tall.
void Tree(Canvas& cv, double x, double groundY, double s, const Rgba& leaf = pal::Leaf) {
    cairo_t* cr = cv.cr();
    // The trunk is 10% of the size wide and 45% tall, and the crown's circles overlap its top.
    RoundedRect(cr, x - s * 0.05, groundY - s * 0.45, s * 0.1, s * 0.45, s * 0.03);
    FillLinear(cr, x - s * 0.05, 0, x + s * 0.05, 0, {{0, pal::Wood}, {1, pal::WoodDark}});
    // The crown is three overlapping circles. It is passed to Shadow and then drawn again so the
    // shadow has the same outline.
    auto crown = [&](cairo_t* c) {
        Circle(c, x, groundY - s * 0.68, s * 0.3);
        Circle(c, x - s * 0.2, groundY - s * 0.52, s * 0.22);
        Circle(c, x + s * 0.2, groundY - s * 0.5, s * 0.23);
    };
    cv.Shadow(crown, 3, 4, 8, WithAlpha(pal::Ink, 0.3));
    crown(cr);
    // The light centre is placed above the middle of the crown. The cairo_new_path that follows
    // drops any path left afterwards, so the circles do not join the next shape.
    FillLit(cr, x, groundY - s * 0.62, s * 0.42, Lighter(leaf, 0.3), leaf, Darker(leaf, 0.3));
    cairo_new_path(cr);
}

// A tuft of grass blades fanning up from (x, y).
void Tuft(cairo_t* cr, double x, double y, double h, const Rgba& colour, unsigned seed) {
    // The seven blades' angles and lengths all come from an Rng built from seed. Callers pass the
    // x position as the seed, so each tuft differs.
    Rng rng(seed, 9);
    for (int i = 0; i < 7; ++i) {
        // The angle is within ±38 degrees of straight up.
        const double a = Rad(-90 + rng.Range(-38, 38));
        const double len = h * rng.Range(0.55, 1.0);
        const double tx = x + std::cos(a) * len, ty = y + std::sin(a) * len;
        cairo_move_to(cr, x - 2, y);
        // Each blade is a closed sliver from x - 2 to x + 2 at the base up to its tip: two curves,
        // out along one side and back along the other.
        cairo_curve_to(cr, x + (tx - x) * 0.3, y - len * 0.5, tx, ty + len * 0.15, tx, ty);
        cairo_curve_to(cr, tx, ty + len * 0.2, x + (tx - x) * 0.4, y - len * 0.4, x + 2, y);
        cairo_close_path(cr);
        // Blades alternate between the colour and a 20% darker shade, and both keep the colour's
        // alpha.
        Fill(cr, WithAlpha(i % 2 ? colour : Darker(colour, 0.2), colour.a));
    }
}

// Someone walking, seen from the side, facing right (dir 1) or left (-1), feet
// at (x, feetY), h tall. `carry`: 0 nothing, 1 a basket, 2 a suitcase, 3 a bag.
struct PersonLook {
    // The remaining fields are read only by Person, while h, dir and the feet point are passed to
    // it and SavePerson separately.
    Rgba coat = pal::Azure;
    Rgba legs = pal::Plum;
    Rgba hair = pal::WoodDark;
    Rgba skin = Hex(0xF3C9A5);
    bool skirt = false;
    bool hat = false;
    // Selects what the front hand carries: 0 nothing, 1 a basket, 2 a suitcase, 3 a bag. Any other
    // value carries nothing.
    int carry = 0;
};

void Person(cairo_t* cr, double x, double feetY, double h, double dir, const PersonLook& p) {
    cairo_save(cr);
    cairo_translate(cr, x, feetY);
    // The scale maps the 100-unit figure to h pixels. A dir of -1 mirrors x, so the same drawing
    // faces left.
    cairo_scale(cr, dir * h / 100.0, h / 100.0);
    // Units: 100 tall, feet at 0, facing +x.
    // Legs in mid stride.
    Capsule(cr, -2, -42, -11, -4, 5.2, 4.6);
    // The back leg is drawn 15% darker and first, so the front leg overlaps it.
    Fill(cr, Darker(p.legs, 0.15));
    Capsule(cr, 2, -42, 10, -4, 5.2, 4.6);
    Fill(cr, p.legs);
    // Shoes.
    RoundedRect(cr, -17, -7, 12, 7, 3);
    RoundedRect(cr, 6, -7, 13, 7, 3);
    Fill(cr, Darker(pal::WoodDark, 0.3));
    // Back arm.
    Capsule(cr, -2, -70, -10, -48, 4.2, 3.8);
    Fill(cr, Darker(p.coat, 0.2));
    // Body: a coat or a dress.
    auto body = [&]() {
        cairo_new_sub_path(cr);
        // A skirt is a wider dress reaching down to y -30. A coat ends at y -40 and shows more of
        // the legs.
        if (p.skirt) {
            cairo_move_to(cr, -9, -76);
            cairo_curve_to(cr, 2, -80, 10, -78, 11, -70);
            cairo_line_to(cr, 17, -30);
            cairo_curve_to(cr, 5, -26, -8, -26, -16, -30);
        } else {
            cairo_move_to(cr, -10, -76);
            cairo_curve_to(cr, 0, -80, 9, -79, 10, -70);
            cairo_line_to(cr, 11, -40);
            cairo_curve_to(cr, 3, -37, -6, -37, -12, -40);
        }
        cairo_close_path(cr);
    };
    // body is traced twice, once to fill with a gradient across x from -15 to 15 and once for the
    // outline, since each paint call consumes the path.
    body();
    FillLinear(cr, -15, 0, 15, 0, {{0, Lighter(p.coat, 0.15)}, {1, Darker(p.coat, 0.15)}});
    body();
    Stroke(cr, Darker(p.coat, 0.45), 1.6);
    // Head and hair.
    Circle(cr, 1, -86, 9.5);
    FillLit(cr, 1, -86, 9.5, Lighter(p.skin, 0.3), p.skin, Darker(p.skin, 0.15));
    // Clears whatever path FillLit left before the outline circle is traced again.
    cairo_new_path(cr);
    Circle(cr, 1, -86, 9.5);
    Stroke(cr, Darker(p.skin, 0.45), 1.2);
    cairo_new_sub_path(cr);
    // The hair is an arc from 150 to 350 degrees around the head, closed across its chord,
    // covering the back and top of the head.
    cairo_arc(cr, 0, -87, 10.2, Rad(150), Rad(350));
    cairo_close_path(cr);
    Fill(cr, p.hair);
    if (p.skirt) {
        // Figures with a skirt also get a bun at the back of the head.
        Circle(cr, -9, -84, 5);
        Fill(cr, p.hair);
    }
    if (p.hat) {
        RoundedRect(cr, -13, -97, 26, 4, 2);
        RoundedRect(cr, -8, -106, 16, 11, 3);
        Fill(cr, Darker(p.coat, 0.35));
    }
    // The eye sits at x 7.5, on the facing side.
    Circle(cr, 7.5, -87, 1.3);
    Fill(cr, pal::Ink);
    // Front arm and what it carries.
    Capsule(cr, 3, -70, 9, -48, 4.2, 3.8);
    Fill(cr, Lighter(p.coat, 0.05));
    Circle(cr, 9.5, -46, 3.8);
    Fill(cr, p.skin);
    // Each carried item is drawn after the front arm and hand, so it hangs in front of them.
    if (p.carry == 1) {
        // A wicker basket with bread and flowers.
        cairo_arc(cr, 11, -44, 8, kPi, 2 * kPi);
        Stroke(cr, pal::WoodDark, 2);
        RoundedRect(cr, 2, -44, 19, 13, 4);
        FillLinear(cr, 0, -44, 0, -31, {{0, Lighter(pal::Wood, 0.25)}, {1, pal::Wood}});
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 3, -40 + i * 4);
            cairo_line_to(cr, 20, -40 + i * 4);
        }
        Stroke(cr, WithAlpha(pal::WoodDark, 0.6), 0.8);
        Circle(cr, 7, -45, 3);
        Fill(cr, pal::Berry);
        Circle(cr, 13, -46, 3);
        Fill(cr, pal::Sun);
        RoundedRect(cr, 14, -49, 8, 5, 2.5);
        Fill(cr, Lighter(pal::Wood, 0.45));
    } else if (p.carry == 2) {
        RoundedRect(cr, 3, -44, 20, 15, 3);
        FillLinear(cr, 0, -44, 0, -29, {{0, Lighter(pal::Coral, 0.1)}, {1, Darker(pal::Coral, 0.25)}});
        RoundedRect(cr, 3, -44, 20, 15, 3);
        Stroke(cr, Darker(pal::Coral, 0.5), 1);
        cairo_rectangle(cr, 4, -38, 18, 2);
        Fill(cr, pal::Gold);
    } else if (p.carry == 3) {
        RoundedRect(cr, 5, -46, 13, 17, 4);
        FillLinear(cr, 0, -46, 0, -29, {{0, Lighter(pal::Leaf, 0.1)}, {1, Darker(pal::Leaf, 0.2)}});
        Circle(cr, 9, -48, 3.5);
        Fill(cr, pal::Coral);
        Circle(cr, 14, -47, 3);
        Fill(cr, pal::Tangerine);
    }
    cairo_restore(cr);
}

// A person on a picture of its own for a route: returns the sprite with its
// handle at the feet.
Sprite SavePerson(Pack& pack, int set, const std::string& name, double h, double dir, const PersonLook& look) {
    // The picture is 60% of h plus 8 wide and 112% of h plus 10 tall. For h 86 that is 59 x 106,
    // with the feet at (29.5, 100).
    const int w = static_cast<int>(h * 0.6) + 8, ph = static_cast<int>(h * 1.12) + 10;
    Canvas cv(w, ph);
    const double fx = w / 2.0, fy = ph - 6.0;
    // A soft contact shadow under the feet.
    cairo_save(cv.cr());
    cairo_translate(cv.cr(), fx, fy);
    // The contact shadow is a circle squashed to 22% of its height under the feet.
    cairo_scale(cv.cr(), 1, 0.22);
    Circle(cv.cr(), 0, 0, h * 0.2);
    // The restore comes before the fill, which still paints the squashed circle: cairo fixes a
    // path's points in device space when they are added.
    cairo_restore(cv.cr());
    Fill(cv.cr(), WithAlpha(pal::Ink, 0.25));
    Person(cv.cr(), fx, fy, h, dir, look);
    const std::string rel = SetDir(set) + name;
    pack.SavePng(rel, cv);
    // The returned url is the bare name, because the ROUTE's Images list is read relative to the
    // set's folder.
    return {name, static_cast<int>(fx), static_cast<int>(fy)};
}

// A bird on a picture of its own, flying right. kind: 0 gull, 1 pigeon, 2 swallow.
void SaveBird(Pack& pack, const std::string& rel, int kind, bool wingsUp) {
    // A gull gets a 72 x 44 picture, a pigeon or swallow 56 x 40. The body is centred 4 px below
    // the middle.
    const int w = kind == 0 ? 72 : 56, h = kind == 0 ? 44 : 40;
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    const double cx = w / 2.0, cy = h / 2.0 + 4;
    const Rgba body = kind == 0 ? pal::White : kind == 1 ? Mix(pal::Stone, pal::Azure, 0.25) : Mix(pal::Plum, pal::Night, 0.4);
    const Rgba wing = kind == 0 ? Mix(pal::Stone, pal::Azure, 0.15) : kind == 1 ? Mix(pal::Stone, pal::Plum, 0.35) : Mix(pal::Plum, pal::Night, 0.6);
    const Rgba line = Darker(wing, 0.45);
    // Half the wing is 46% of the width. Raised wings reach 42% of the height above the body line,
    // lowered ones 8%. For a gull that is a span of 33.1 and a lift of -18.5 or -3.5.
    const double span = w * 0.46, lift = wingsUp ? -h * 0.42 : -h * 0.08;
    // wingPath draws one wing from the shoulder out to the tip, scale shrinking it toward the
    // body. side moves the tip 4 px up or down, so the two wings do not overlap exactly.
    auto wingPath = [&](double side, double scale) {
        cairo_move_to(cr, cx - 4, cy - 2);
        cairo_curve_to(cr, cx - span * 0.3 * scale, cy + lift * 0.9, cx - span * 0.7 * scale, cy + lift * 1.05,
                       cx - span * scale, cy + lift + 4 * side);
        cairo_curve_to(cr, cx - span * 0.6 * scale, cy + lift * 0.4 + 6, cx - span * 0.25 * scale, cy + 4, cx + 2, cy + 2);
        cairo_close_path(cr);
    };
    // Far wing, smaller and darker.
    cairo_save(cr);
    // The far wing is shifted 6 px right and 3 px up, drawn at 75%, then filled after the restore,
    // keeping its path in device space.
    cairo_translate(cr, 6, -3);
    wingPath(-1, 0.75);
    cairo_restore(cr);
    Fill(cr, Darker(wing, 0.2));
    // Body: a rounded teardrop pointing right, with a tail.
    cairo_move_to(cr, cx + w * 0.3, cy - 1);
    cairo_curve_to(cr, cx + w * 0.18, cy - 8, cx - w * 0.1, cy - 7, cx - w * 0.3, cy - 1);
    // The swallow's tail points spread 7 and 6 px from the body line, against 3 px for the other
    // birds, giving it a forked tail.
    cairo_line_to(cr, cx - w * 0.42, cy - (kind == 2 ? 7 : 3));
    cairo_line_to(cr, cx - w * 0.36, cy + 1);
    cairo_line_to(cr, cx - w * 0.44, cy + (kind == 2 ? 6 : 3));
    cairo_curve_to(cr, cx - w * 0.1, cy + 7, cx + w * 0.18, cy + 7, cx + w * 0.3, cy - 1);
    cairo_close_path(cr);
    FillLinear(cr, 0, cy - 8, 0, cy + 7, {{0, Lighter(body, 0.2)}, {1, Darker(body, 0.12)}});
    // Head and beak.
    Circle(cr, cx + w * 0.27, cy - 3, 5);
    Fill(cr, kind == 2 ? body : Lighter(body, 0.1));
    Poly(cr, {cx + w * 0.33, cy - 4, cx + w * 0.42, cy - 2, cx + w * 0.33, cy - 1});
    Fill(cr, kind == 0 ? pal::Sun : kind == 1 ? Darker(pal::Stone, 0.4) : pal::Ink);
    Circle(cr, cx + w * 0.29, cy - 4, 1.2);
    Fill(cr, pal::Ink);
    if (kind == 1) {
        // The pigeon's green-violet neck.
        Circle(cr, cx + w * 0.2, cy - 1, 4);
        Fill(cr, WithAlpha(Mix(pal::Teal, pal::Violet, 0.5), 0.6));
    }
    // Near wing.
    wingPath(1, 1.0);
    FillLinear(cr, 0, cy + lift, 0, cy + 4, {{0, Lighter(wing, 0.1)}, {1, wing}});
    // The near wing's path is rebuilt for the outline because the gradient fill consumed it.
    wingPath(1, 1.0);
    Stroke(cr, WithAlpha(line, 0.7), 1);
    if (kind == 0) {
        // Dark wing tips of a gull.
        cairo_save(cr);
        // The clip to the wing shape keeps the dark tip circle inside the gull's near wing. The
        // restore removes the clip afterwards.
        wingPath(1, 1.0);
        cairo_clip(cr);
        Circle(cr, cx - span, cy + lift + 4, span * 0.28);
        Fill(cr, Darker(pal::Stone, 0.55));
        cairo_restore(cr);
    }
    pack.SavePng(rel, cv);
}

// Water around a floating picture's waterline: the hull below `waterY` fades
// into the sea's colour and a short reflection lies under it.
void SinkIntoWater(Canvas& cv, double waterY, const Rgba& sea) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    // ATOP paints only where the picture already has pixels, so the sea tint lands on the hull
    // below waterY and not on the clear background.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_rectangle(cr, 0, waterY, cv.Width(), cv.Height() - waterY);
    // The tint goes from 35% to 95% of the sea colour over the first 18 px below the waterline.
    // Further down, the last stop's colour carries on.
    FillLinear(cr, 0, waterY, 0, waterY + 18, {{0, WithAlpha(sea, 0.35)}, {1, WithAlpha(sea, 0.95)}});
    cairo_restore(cr);
    // Fade the part under water out toward the bottom.
    cairo_save(cr);
    // DEST_OUT removes the picture by the source's alpha. The gradient from 0 to 1 fades the hull
    // out, leaving nothing at the picture's bottom.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_rectangle(cr, 0, waterY, cv.Width(), cv.Height() - waterY);
    FillLinear(cr, 0, waterY, 0, cv.Height(), {{0, WithAlpha(pal::White, 0.0)}, {1, WithAlpha(pal::White, 1.0)}});
    cairo_restore(cr);
    // Little bright ripples at the waterline.
    for (double x = cv.Width() * 0.12; x < cv.Width() * 0.88; x += 14) {
        cairo_move_to(cr, x, waterY + 1);
        cairo_line_to(cr, x + 7, waterY + 1);
    }
    Stroke(cr, WithAlpha(pal::White, 0.55), 1.4);
}

// ---- 1: the quiet beach at dawn ----

// Colours mixed from the palette are made when asked for: the palette lives in
// another file, so it may not be set up yet while this file's constants are.
Rgba Sand() { return Mix(pal::Cream, pal::Tangerine, 0.28); }

// Paints the whole dawn beach from back to front: sky, sun glow, clouds, sun disc, headland, sea,
// sun's path, ripples, shore, foam, sand, groyne, grass, shells, hut and veil.
void PaintBeach(Canvas& cv) {
    cairo_t* cr = cv.cr();
    const double horizon = 420;
    Sky(cr, 0, horizon + 2,
        {{0, Mix(pal::Plum, pal::SkyTop, 0.45)},
         {0.32, Mix(pal::Violet, pal::Berry, 0.35)},
         {0.62, Lighter(pal::Berry, 0.45)},
         {0.85, Lighter(pal::Coral, 0.55)},
         {1, Lighter(pal::Tangerine, 0.55)}});
    // The rising sun at the left, its light spreading over the sky.
    const double sunX = 258;
    // Two glows at the sun's point on the horizon: a wide one squashed to 300 px tall and a small
    // bright core of radius 160.
    PaintGlow(cr, sunX, horizon, 520, WithAlpha(Lighter(pal::Tangerine, 0.5), 0.55), 300);
    PaintGlow(cr, sunX, horizon, 160, WithAlpha(pal::GoldLight, 0.85));
    // Still clouds, lit from below by the low sun.
    const Rgba cloudTop = Lighter(pal::Violet, 0.55), cloudBottom = Lighter(pal::Coral, 0.5);
    PaintCloud(cv, 1180, 150, 260, 70, 11, cloudTop, cloudBottom, WithAlpha(pal::Plum, 0.18));
    PaintCloud(cv, 200, 250, 220, 50, 12, cloudTop, Lighter(pal::Tangerine, 0.55), WithAlpha(pal::Plum, 0.15));
    PaintCloud(cv, 700, 300, 380, 46, 13, Lighter(pal::Berry, 0.55), Lighter(pal::Tangerine, 0.6),
               WithAlpha(pal::Plum, 0.12));
    PaintCloud(cv, 1060, 330, 200, 34, 14, Lighter(pal::Berry, 0.6), Lighter(pal::Sun, 0.6), WithAlpha(pal::Plum, 0.1));
    // The sun's upper half above the horizon.
    cairo_save(cr);
    // The clip to the sky above the horizon cuts the sun's disc. The circle's centre is 6 px below
    // the horizon with radius 44, so 38 px of it shows.
    cairo_rectangle(cr, 0, 0, kW, horizon);
    cairo_clip(cr);
    Circle(cr, sunX, horizon + 6, 44);
    FillLinear(cr, 0, horizon - 40, 0, horizon, {{0, Hex(0xFFFBEA)}, {1, pal::GoldLight}});
    cairo_restore(cr);
    // The far headland on the right with the town and its lighthouse, hazy.
    const Rgba haze = Mix(pal::Violet, Lighter(pal::Berry, 0.5), 0.55);
    // A smoothstep raises the headland 78 px between x 900 and 1320, with a wobble that grows with
    // it. At x 1110, t is 0.5 and the ground is about 39 + 3 px above the horizon, near y 378.
    auto headY = [&](double x) {
        const double t = std::clamp((x - 900) / 420.0, 0.0, 1.0);
        return horizon - 78 * t * t * (3 - 2 * t) - 6 * std::sin(x * 0.03) * t;
    };
    cairo_move_to(cr, 880, horizon + 1);
    LineAlong(cr, 880, kW, 4, headY);
    cairo_line_to(cr, kW, horizon + 1);
    cairo_close_path(cr);
    FillLinear(cr, 0, horizon - 80, 0, horizon, {{0, haze}, {1, Lighter(haze, 0.25)}});
    // This rng also feeds the sun's-path strokes below, so their draws follow on from the houses'
    // draws.
    Rng rng(5, 1);
    for (double x = 1010; x < 1290; x += rng.Range(15, 24)) {
        // Each hazy house stands 5 px down into the headland, with its ground found 6 px right of
        // its left edge.
        const double gy = headY(x + 6) + 5, hh = rng.Range(9, 16), hw = rng.Range(10, 15);
        cairo_rectangle(cr, x, gy - hh, hw, hh);
        Poly(cr, {x - 2, gy - hh, x + hw / 2, gy - hh - hw * 0.45, x + hw + 2, gy - hh});
        Fill(cr, Darker(haze, 0.14));
        // About half the houses get a lit window.
        if (rng.Next() < 0.5) {
            cairo_rectangle(cr, x + hw * 0.35, gy - hh * 0.7, hw * 0.3, hh * 0.3);
            Fill(cr, WithAlpha(pal::GoldLight, 0.7));
        }
    }
    // The lighthouse tower stands at x 1318 on the headland, and its light glows just above it at
    // 1322.5.
    cairo_rectangle(cr, 1318, headY(1322) - 38, 9, 40);
    Fill(cr, Darker(haze, 0.12));
    PaintGlow(cr, 1322.5, headY(1322) - 42, 18, WithAlpha(pal::GoldLight, 0.8));
    // The sea: pale with the dawn at the horizon, deeper toward the shore.
    const double shore = 606;
    // The sea reaches 30 px past the shore line so that the sand drawn over it leaves no gap along
    // the wavy edge.
    cairo_rectangle(cr, 0, horizon, kW, shore - horizon + 30);
    FillLinear(cr, 0, horizon, 0, shore + 30,
               {{0, Lighter(pal::Berry, 0.55)}, {0.25, Mix(Lighter(pal::Violet, 0.4), pal::Sky, 0.5)},
                {1, Mix(pal::Teal, pal::Azure, 0.4)}});
    // The sun's path of light on the water, widening toward the shore.
    for (int i = 0; i < 70; ++i) {
        // The strokes' y is spaced by t squared, so they crowd near the horizon. Their spread
        // widens from 14 px to about 103 px at the shore.
        const double t = i / 70.0, y = horizon + 3 + (shore - horizon - 10) * t * t;
        const double half = 14 + 90 * t;
        const double len = half * rng.Range(0.3, 0.9);
        const double x = sunX + rng.Range(-half, half) * 0.8;
        cairo_move_to(cr, x - len / 2, y);
        cairo_line_to(cr, x + len / 2, y);
        // Strokes fade from 75% to about 40% alpha and thicken from 1.5 to about 4 px toward the
        // shore.
        Stroke(cr, WithAlpha(pal::GoldLight, 0.75 - 0.35 * t), 1.5 + 2.5 * t);
    }
    Ripples(cr, 21, 0, kW, horizon + 4, shore, WithAlpha(pal::White, 0.35), 160, 70);
    Ripples(cr, 22, 0, kW, horizon + 20, shore, WithAlpha(Mix(pal::Azure, pal::Plum, 0.4), 0.25), 90, 60);
    // The wet shore, then the dry sand.
    auto shoreY = [&](double x) { return shore + 7 * std::sin(x * 0.011 + 0.7) + 4 * std::sin(x * 0.027); };
    // Traces the wavy water's edge in 6 px steps, the same way LineAlong does, then closes down to
    // the bottom for the sand.
    cairo_move_to(cr, 0, kH);
    for (double x = 0;; x = std::min(x + 6.0, double(kW))) {
        cairo_line_to(cr, x, shoreY(x));
        if (x >= kW)
            break;
    }
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
    FillLinear(cr, 0, shore - 8, 0, kH,
               {{0, Mix(Sand(), Mix(pal::Berry, pal::Stone, 0.5), 0.45)}, {0.12, Mix(Sand(), pal::Stone, 0.3)},
                {0.3, Sand()}, {1, Mix(Sand(), pal::Tangerine, 0.2)}});
    // Foam lines along the water's edge.
    for (int k = 0; k < 3; ++k) {
        // Three foam lines, 3, 10 and 17 px above the water's edge, each with its own wave and
        // each fainter and thinner than the last.
        for (double x = 0;; x = std::min(x + 6.0, double(kW))) {
            const double y = shoreY(x) - 3 - k * 7 + 2 * std::sin(x * 0.05 + k);
            // The first point of each line starts a new subpath with move_to, so the lines do not
            // join one another.
            if (x == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
            if (x >= kW)
                break;
        }
        Stroke(cr, WithAlpha(pal::White, 0.7 - k * 0.2), 2.5 - k * 0.6);
    }
    // Ripples in the sand.
    Rng sand(9, 3);
    // 260 small arcs between 22 px below the shore and the bottom, lengthening toward the front.
    for (int i = 0; i < 260; ++i) {
        const double x = sand.Range(0, kW), y = sand.Range(shore + 22, kH);
        const double len = 6 + (y - shore) * 0.12;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y - 2, x + len * 0.7, y - 2, x + len, y);
        Stroke(cr, WithAlpha(Darker(Sand(), 0.25), 0.35), 1.2);
    }
    // A wooden groyne running down into the water on the left.
    for (int i = 0; i < 8; ++i) {
        // Eight posts run from (300, 560) at 45% size down to (170, 725) at 125%, spaced by t
        // squared, so they spread out toward the viewer.
        const double t = i / 7.0;
        const double x = 300 - 130 * t, y = 560 + 165 * t * t, s = 0.45 + 0.8 * t;
        RoundedRect(cr, x - 6 * s, y - 38 * s, 12 * s, 40 * s, 4 * s);
        FillLinear(cr, x - 6 * s, 0, x + 6 * s, 0, {{0, Lighter(pal::Wood, 0.2)}, {1, pal::WoodDark}});
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, 0.3);
        Circle(cr, 0, 0, 12 * s);
        cairo_restore(cr);
        // Each post's foot gets a whitish oval of foam that fades toward the front post.
        Fill(cr, WithAlpha(pal::White, 0.3 * (1 - t)));
    }
    // Dune grass at the back of the beach on both sides.
    const Rgba grass = Mix(pal::Leaf, Sand(), 0.35);
    // The tufts stand near y 700, with the x position as both the seed and the input to the sine,
    // so each tuft differs.
    for (double x : {170.0, 205.0, 232.0, 330.0, 1030.0, 1062.0, 1188.0, 1215.0})
        Tuft(cr, x, 700 + 12 * std::sin(x), 34, grass, static_cast<unsigned>(x));
    // Shells and a starfish.
    Star(cr, 246, 700, 13, 5.5, 5, 12);
    // The starfish is filled with light from its centre. The cairo_new_path after it drops any
    // path left behind.
    FillLit(cr, 246, 700, 13, Lighter(pal::Coral, 0.4), pal::Coral, Darker(pal::Coral, 0.2));
    cairo_new_path(cr);
    for (auto [x, y] : {std::pair{210.0, 660.0}, {1120.0, 690.0}, {1096.0, 650.0}, {300.0, 712.0}}) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, 0.75);
        cairo_arc(cr, 0, 0, 7, kPi, 2 * kPi);
        cairo_close_path(cr);
        cairo_restore(cr);
        Fill(cr, Lighter(pal::Berry, 0.65));
    }
    // A striped beach hut in the right corner.
    {
        // The beach hut stands on the sand at y 712, 84 x 84, with a 40 px roof.
        const double x = 1244, g = 712, w = 84, h = 84;
        cv.Shadow([&](cairo_t* c) { cairo_rectangle(c, x, g - h, w, h); }, 6, 3, 10, WithAlpha(pal::Ink, 0.3));
        for (int i = 0; i < 6; ++i) {
            // Each stripe is 0.5 px wider than a sixth of the hut so the stripes overlap and no
            // seam shows between them.
            cairo_rectangle(cr, x + i * w / 6, g - h, w / 6 + 0.5, h);
            Fill(cr, i % 2 ? pal::Cream : Lighter(pal::Azure, 0.2));
        }
        Poly(cr, {x - 10, g - h + 2, x + w / 2, g - h - 40, x + w + 10, g - h + 2});
        FillLinear(cr, 0, g - h - 40, 0, g - h, {{0, Lighter(pal::Coral, 0.1)}, {1, Darker(pal::Coral, 0.2)}});
        RoundedRect(cr, x + w / 2 - 16, g - 56, 32, 56, 6);
        Fill(cr, pal::WoodDark);
    }
    // The beach takes a slightly lighter veil than the other sets, at 0.26.
    Veil(cr, 0.26);
}

// The lone rowing boat: a small figure rowing, held at the middle of its waterline.
void SaveRowingBoat(Pack& pack, const std::string& rel) {
    // A 170 x 120 picture. The waterline at y 88 and a point near the hull's middle give the BOAT
    // Handle {92, 88}.
    Canvas cv(170, 120);
    cairo_t* cr = cv.cr();
    const double water = 88;
    // The far oar, mostly behind the hull.
    cairo_move_to(cr, 98, 52);
    cairo_line_to(cr, 150, 90);
    Stroke(cr, Darker(pal::WoodDark, 0.2), 2.5);
    // The rower, seated, looking back over the stern as rowers do.
    const Rgba coat = pal::Coral, skin = Hex(0xF3C9A5);
    Capsule(cr, 86, 64, 88, 40, 9, 8);
    FillLinear(cr, 78, 0, 96, 0, {{0, Lighter(coat, 0.15)}, {1, Darker(coat, 0.2)}});
    Circle(cr, 88, 27, 7.5);
    FillLit(cr, 88, 27, 7.5, Lighter(skin, 0.3), skin, Darker(skin, 0.15));
    cairo_new_path(cr);
    RoundedRect(cr, 77, 18, 22, 4, 2);
    RoundedRect(cr, 81, 10, 14, 10, 3);
    Fill(cr, Darker(pal::Azure, 0.25));
    // Arms forward to the oar handles.
    Capsule(cr, 90, 44, 102, 52, 3.2, 3);
    Fill(cr, Darker(coat, 0.1));
    // The hull.
    auto hull = [](cairo_t* c) {
        cairo_move_to(c, 12, 62);
        cairo_curve_to(c, 40, 70, 120, 70, 160, 58);
        cairo_curve_to(c, 152, 80, 132, 98, 92, 99);
        cairo_curve_to(c, 55, 99, 28, 90, 12, 62);
        cairo_close_path(c);
    };
    // The hull is traced three times: for its teal fill, to rebuild after the cream gunwale band
    // is drawn over it, and for its outline.
    hull(cr);
    FillLinear(cr, 0, 58, 0, 98, {{0, Lighter(pal::Teal, 0.15)}, {1, Darker(pal::Teal, 0.3)}});
    cairo_move_to(cr, 12, 62);
    cairo_curve_to(cr, 40, 70, 120, 70, 160, 58);
    cairo_curve_to(cr, 158, 64, 156, 68, 154, 71);
    cairo_curve_to(cr, 120, 78, 45, 78, 17, 69);
    cairo_close_path(cr);
    Fill(cr, pal::Cream);
    hull(cr);
    Stroke(cr, Darker(pal::Teal, 0.5), 1.8);
    // The near oar in its rowlock, dipping into the water behind the boat.
    cairo_move_to(cr, 102, 52);
    // The near oar runs from the rowlock down past the hull to its blade at (40, 96), below the
    // waterline.
    cairo_line_to(cr, 38, 97);
    Stroke(cr, pal::WoodDark, 3);
    cairo_save(cr);
    cairo_translate(cr, 40, 96);
    cairo_rotate(cr, Rad(-35));
    cairo_scale(cr, 1, 0.4);
    Circle(cr, 0, 0, 9);
    cairo_restore(cr);
    Fill(cr, pal::Wood);
    Circle(cr, 96, 56, 2.5);
    Fill(cr, pal::Ink);
    // Sinks the hull and oar blade below y 88 into the beach sea's colour.
    SinkIntoWater(cv, water, Mix(pal::Teal, pal::Azure, 0.4));
    pack.SavePng(rel, cv);
}

// Set 1 writes back.jpg, three drifting clouds, two mist wisps and the boat, then the
// Background.txt that uses them.
void MakeBeach(Pack& pack) {
    const int set = 1;
    const std::string dir = SetDir(set);
    {
        Canvas cv(kW, kH);
        PaintBeach(cv);
        // The inner braces free the full-screen canvas before the smaller pictures are painted.
        pack.SaveJpeg(dir + "back.jpg", cv);
    }
    const Rgba top = Lighter(pal::Berry, 0.7), bottom = Lighter(pal::Tangerine, 0.45), rim = WithAlpha(pal::White, 0.5);
    SaveCloud(pack, dir + "cloud-0.png", 260, 84, 41, top, bottom, rim);
    SaveCloud(pack, dir + "cloud-1.png", 200, 64, 42, top, bottom, rim);
    SaveCloud(pack, dir + "cloud-2.png", 320, 90, 43, Lighter(pal::Violet, 0.65), bottom, rim);
    SaveMist(pack, dir + "mist-0.png", 256, 51, WithAlpha(Lighter(pal::Berry, 0.8), 1));
    SaveMist(pack, dir + "mist-1.png", 256, 52, WithAlpha(pal::White, 1));
    SaveRowingBoat(pack, dir + "boat.png");

    SceneFile f;
    f.Picture("back.jpg", 0, 0);
    // The cloud area starts 340 px left of the picture and spans kW + 340 + 140 = 1846 px, so
    // clouds enter and leave out of sight.
    f.Object("CLOUDAREA")
        .Key("Dim", {-340, 70, kW + 340 + 140, 170})
        .Key("Speed", {0.15, 0.3})
        .Key("Alpha", {0.65, 0.9})
        .Key("Emission", {14000, 26000, 1})
        .Images({"cloud-0.png", "cloud-1.png", "cloud-2.png"});
    // This glint field lies from x 180 to 340, over the sun's path at x 258, between the horizon
    // and the shore.
    f.Object("WATERFIELD")
        .Key("Dim", {180, 432, 160, 168})
        .Key("Particles", {120})
        .Key("Emission", {70, 2});
    // A second, sparser field lies under the headland on the right.
    f.Object("WATERFIELD")
        .Key("Dim", {1010, 440, 226, 150})
        .Key("Particles", {60})
        .Key("Emission", {180, 1});
    // The Handle is the boat picture's waterline point, so the Angle and Jump keys rock the boat
    // about where it meets the water.
    f.Object("BOAT")
        .Url("boat.png")
        .Key("Dim", {1125, 538})
        .Key("Handle", {92, 88})
        .Key("Angle", {3, 0.007})
        .Key("Jump", {3, 0.011});
    f.Object("FOG")
        .Key("Dim", {-60, 400, kW + 60, 150})
        .Key("Speed", {0.08, 0.25})
        .Key("Alpha", {0.3, 0.5})
        .Key("Scale", {0.6, 0.9})
        // Few, long-lived wisps: each is a large soft picture drawn over the
        // whole scene, and a software renderer pays for every pixel of it.
        .Key("Emission", {3000, 4500, 5000, 7000, 1})
        .Images({"mist-0.png", "mist-1.png"});
    WriteScene(pack, set, f);
}


// ---- 2: the harbour ----

Rgba HarbourWater() { return Mix(pal::Teal, pal::Azure, 0.45); }

// Rough stone blocks filling a rectangle, rows offset like a wall.
void StoneWall(cairo_t* cr, double x, double y, double w, double h, double bh, const Rgba& stone, unsigned seed) {
    // Each wall gets its own Rng from seed, so the block pattern stays fixed between calls with
    // the same seed.
    Rng rng(seed, 13);
    cairo_rectangle(cr, x, y, w, h);
    FillLinear(cr, 0, y, 0, y + h, {{0, Lighter(stone, 0.1)}, {1, Darker(stone, 0.2)}});
    cairo_save(cr);
    // The clip keeps the blocks, which may start before x or run past x + w, inside the wall's
    // rectangle.
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    int row = 0;
    for (double yy = y; yy < y + h; yy += bh, ++row) {
        // Odd rows start 0.9 of a block height to the left, offsetting the joints. Blocks step 1.5
        // to 2.2 heights apart but are 1.3 to 2.0 wide, so neighbours may overlap or leave a gap
        // of the wall colour.
        for (double xx = x - (row % 2) * bh * 0.9; xx < x + w; xx += bh * rng.Range(1.5, 2.2)) {
            const double bw = bh * rng.Range(1.3, 2.0);
            RoundedRect(cr, xx + 1.5, yy + 1.5, bw - 3, bh - 3, bh * 0.2);
            // Each block is randomly 12% lighter or 8% darker than the stone, at 90% alpha.
            SetColour(cr, WithAlpha(rng.Next() < 0.5 ? Lighter(stone, 0.12) : Darker(stone, 0.08), 0.9));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// A bollard on a quay, its foot at (x, y), s wide.
void Bollard(cairo_t* cr, double x, double y, double s) {
    // The post is 0.7 of s wide and 0.9 tall, with its base at y. The oval cap sits on its top.
    RoundedRect(cr, x - s * 0.35, y - s * 0.9, s * 0.7, s * 0.9, s * 0.15);
    FillLinear(cr, x - s * 0.35, 0, x + s * 0.35, 0, {{0, Lighter(pal::Plum, 0.2)}, {1, pal::PlumDeep}});
    cairo_save(cr);
    cairo_translate(cr, x, y - s * 0.9);
    cairo_scale(cr, 1, 0.35);
    Circle(cr, 0, 0, s * 0.5);
    cairo_restore(cr);
    Fill(cr, Lighter(pal::Plum, 0.3));
}

// Paints the harbour: sky and sun, clouds, two hills with houses, water, breakwater with its
// light, quay and harbour master's house, then the near quay.
void PaintHarbour(Canvas& cv) {
    cairo_t* cr = cv.cr();
    // Everything on the far shore is placed from this horizon.
    const double horizon = 392;
    Sky(cr, 0, horizon + 2, {{0, pal::SkyTop}, {0.6, pal::Sky}, {1, pal::SkyLow}});
    PaintGlow(cr, 200, 90, 420, WithAlpha(Hex(0xFFF4D6), 0.6));
    Circle(cr, 200, 90, 40);
    Fill(cr, Hex(0xFFF8DC));
    PaintCloud(cv, 300, 300, 200, 50, 61, pal::White, Hex(0xDDEBF5), WithAlpha(pal::Azure, 0.2));
    PaintCloud(cv, 860, 260, 240, 60, 62, pal::White, Hex(0xDDEBF5), WithAlpha(pal::Azure, 0.2));
    // The far shore: hills with the town's houses, bluish with distance.
    RidgePath(cr, 0, kW, horizon + 2, horizon - 40, 30, 1.3, 0.0045);
    Fill(cr, Mix(pal::Leaf, pal::Sky, 0.55));
    RidgePath(cr, 0, kW, horizon + 2, horizon - 14, 14, 4.0, 0.008);
    Fill(cr, Mix(pal::Leaf, pal::Sky, 0.35));
    Rng rng(63, 2);
    const Rgba roofs[] = {pal::Coral, pal::Azure, pal::Tangerine, pal::Violet, pal::Teal};
    for (double x = 420; x < 1000; x += rng.Range(14, 24)) {
        // The houses use the same RidgeY arguments as the nearer hill drawn just above, sunk 6 px,
        // so they stand on that hill.
        const double gy = RidgeY(x, horizon - 14, 14, 4.0, 0.008) + 6, hh = rng.Range(10, 18), hw = rng.Range(12, 18);
        cairo_rectangle(cr, x, gy - hh, hw, hh);
        Fill(cr, Mix(pal::Cream, pal::Sky, 0.3));
        Poly(cr, {x - 2, gy - hh, x + hw / 2, gy - hh - hw * 0.5, x + hw + 2, gy - hh});
        // The roof colour cycles by the integer x position.
        Fill(cr, Mix(roofs[static_cast<int>(x) % 5], pal::Sky, 0.35));
    }
    // The harbour water.
    const double front = 690;
    // The water runs from the horizon to 10 px past the near quay's top at 690, so the quay covers
    // its edge.
    cairo_rectangle(cr, 0, horizon, kW, front - horizon + 10);
    FillLinear(cr, 0, horizon, 0, front, {{0, Mix(HarbourWater(), pal::Sky, 0.55)}, {1, Darker(HarbourWater(), 0.15)}});
    Ripples(cr, 64, 0, kW, horizon + 3, front, WithAlpha(pal::White, 0.4), 220, 60);
    Ripples(cr, 65, 0, kW, horizon + 10, front, WithAlpha(Darker(HarbourWater(), 0.35), 0.35), 140, 50);
    // The breakwater on the left with its green harbour light.
    cairo_move_to(cr, 0, 430);
    // The breakwater's face widens from 40 px at the left to about 22 px at x 360, where its end
    // slopes down to 462.
    cairo_line_to(cr, 360, 440);
    cairo_line_to(cr, 368, 462);
    cairo_line_to(cr, 0, 470);
    cairo_close_path(cr);
    Fill(cr, Darker(pal::Stone, 0.2));
    StoneWall(cr, 0, 418, 362, 22, 11, Mix(pal::Stone, pal::Sky, 0.15), 66);
    {
        // The green harbour light stands at x 330 on the breakwater top, at y 420.
        const double x = 330, g = 420;
        RoundedRect(cr, x - 14, g - 86, 28, 86, 6);
        FillLinear(cr, x - 14, 0, x + 14, 0, {{0, Lighter(pal::Leaf, 0.3)}, {1, Darker(pal::Leaf, 0.3)}});
        for (double y : {g - 66, g - 40}) {
            cairo_rectangle(cr, x - 14, y, 28, 8);
            Fill(cr, pal::Cream);
        }
        RoundedRect(cr, x - 10, g - 108, 20, 22, 4);
        Fill(cr, Lighter(pal::Sky, 0.5));
        cairo_rectangle(cr, x - 10, g - 108, 20, 22);
        Stroke(cr, Darker(pal::Leaf, 0.5), 2);
        Poly(cr, {x - 16, g - 108, x, g - 124, x + 16, g - 108});
        Fill(cr, Darker(pal::Leaf, 0.2));
        PaintGlow(cr, x, g - 97, 30, WithAlpha(Lighter(pal::Leaf, 0.5), 0.8));
    }
    // The quay on the right and the Harbour Master's House on it.
    const double quay = 506;
    // The quay wall runs from x 975 to the right edge, from 506 to 554. A lighter coping strip
    // sits over its top.
    StoneWall(cr, 975, quay, kW - 975, 48, 16, pal::Stone, 67);
    cairo_rectangle(cr, 975, quay - 8, kW - 975, 10);
    FillLinear(cr, 0, quay - 8, 0, quay + 2, {{0, Lighter(pal::Stone, 0.35)}, {1, pal::Stone}});
    // Its reflection in the water below.
    for (int i = 0; i < 40; ++i) {
        // 40 horizontal lines from y 558 down to about 683, each shifted by up to 6 px and fading,
        // give the quay's reflection.
        const double y = quay + 52 + i * 3.2, wob = 6 * std::sin(i * 1.7);
        cairo_move_to(cr, 985 + wob, y);
        cairo_line_to(cr, kW, y);
        Stroke(cr, WithAlpha(Mix(pal::Stone, HarbourWater(), 0.5), 0.25 * (1 - i / 40.0)), 1.6);
    }
    // The harbour master's house has 3 floors of 3 columns, a hipped azure roof and shutters.
    HouseLook hm;
    hm.wall = pal::Cream;
    hm.roof = pal::Azure;
    hm.shutters = Mix(pal::Azure, pal::Plum, 0.2);
    hm.floors = 3;
    hm.cols = 3;
    hm.hip = true;
    const double hx = 1030, hw = 196, hh = 206;
    // The flag on its pole above the roof.
    cairo_move_to(cr, hx + hw / 2, quay - hh - 80);
    // The flag is drawn before the house, so the hipped roof's flat top at 0.42 × 196 ≈ 82 px
    // above the eaves hides the pole's foot, which is 80 px up.
    cairo_line_to(cr, hx + hw / 2, quay - hh - 136);
    Stroke(cr, Darker(pal::Stone, 0.3), 3);
    cairo_move_to(cr, hx + hw / 2 + 2, quay - hh - 134);
    cairo_curve_to(cr, hx + hw / 2 + 20, quay - hh - 142, hx + hw / 2 + 34, quay - hh - 126, hx + hw / 2 + 50, quay - hh - 132);
    cairo_line_to(cr, hx + hw / 2 + 50, quay - hh - 104);
    cairo_curve_to(cr, hx + hw / 2 + 34, quay - hh - 98, hx + hw / 2 + 20, quay - hh - 114, hx + hw / 2 + 2, quay - hh - 106);
    cairo_close_path(cr);
    FillLinear(cr, 0, quay - hh - 142, 0, quay - hh - 98, {{0, Lighter(pal::Coral, 0.15)}, {1, Darker(pal::Coral, 0.1)}});
    House(cv, hx, quay, hw, hh, hm);
    // The round window under the roof's ridge, the anchor and the brass bell.
    Circle(cr, hx + hw / 2, quay - hh - 36, 12);
    // The gold round window covers the gable window that House draws lower down, at 31 px above
    // the eaves.
    Fill(cr, pal::GoldLight);
    Circle(cr, hx + hw / 2, quay - hh - 36, 12);
    Stroke(cr, Darker(pal::Azure, 0.4), 2.5);
    cairo_arc(cr, hx + 40, quay - 32, 12, Rad(20), Rad(160));
    cairo_move_to(cr, hx + 40, quay - 50);
    cairo_line_to(cr, hx + 40, quay - 20);
    cairo_move_to(cr, hx + 32, quay - 44);
    cairo_line_to(cr, hx + 48, quay - 44);
    Stroke(cr, pal::PlumDeep, 3);
    cairo_move_to(cr, hx + 150, quay - 72);
    cairo_line_to(cr, hx + 172, quay - 72);
    Stroke(cr, pal::WoodDark, 3);
    Poly(cr, {hx + 160, quay - 70, hx + 154, quay - 50, hx + 170, quay - 50, hx + 166, quay - 70});
    FillLinear(cr, hx + 154, 0, hx + 170, 0, {{0, pal::GoldLight}, {1, Darker(pal::Gold, 0.2)}});
    // Barrels, a lobster pot and bollards along the quay.
    for (double x : {995.0, 1012.0}) {
        // Two barrels stand at the left end of the quay, each with two dark hoops.
        RoundedRect(cr, x - 8, quay - 28, 16, 26, 5);
        FillLinear(cr, x - 8, 0, x + 8, 0, {{0, Lighter(pal::Wood, 0.2)}, {1, pal::WoodDark}});
        cairo_rectangle(cr, x - 8, quay - 22, 16, 2.5);
        cairo_rectangle(cr, x - 8, quay - 10, 16, 2.5);
        Fill(cr, Darker(pal::WoodDark, 0.3));
    }
    Bollard(cr, 1250, quay + 2, 18);
    // The near quay along the bottom, with a coiled rope and bollards.
    StoneWall(cr, 0, front, kW, kH - front, 18, Mix(pal::Stone, pal::Wood, 0.15), 68);
    // A lighter coping along the near quay's top edge, 6 px either side of 690.
    cairo_rectangle(cr, 0, front - 6, kW, 12);
    FillLinear(cr, 0, front - 6, 0, front + 6, {{0, Lighter(pal::Stone, 0.3)}, {1, Darker(pal::Stone, 0.1)}});
    Bollard(cr, 200, front + 4, 26);
    Bollard(cr, 1150, front + 4, 26);
    // Three circles of decreasing radius, squashed to 40%, make the coiled rope.
    for (int k = 0; k < 3; ++k) {
        cairo_save(cr);
        cairo_translate(cr, 300, front + 20);
        cairo_scale(cr, 1, 0.4);
        Circle(cr, 0, 0, 28 - k * 8);
        cairo_restore(cr);
        Stroke(cr, Mix(pal::Wood, pal::Cream, 0.4), 5);
    }
    // A rope from the near bollard out to the water.
    cairo_move_to(cr, 200, front - 16);
    // The rope runs from the near bollard to 40 px above the quay's top edge.
    cairo_curve_to(cr, 230, front + 10, 250, front - 10, 262, front - 40);
    Stroke(cr, Mix(pal::Wood, pal::Cream, 0.4), 3);
    // The harbour veil is slightly stronger, at 0.28.
    Veil(cr, 0.28);
}

// A fishing boat facing `dir` (1 right, -1 left), held at the middle of its waterline.
void SaveFishingBoat(Pack& pack, const std::string& rel, const Rgba& hullColour, const Rgba& cabinColour, double dir,
                     unsigned seed) {
    // A 200 x 170 picture with its waterline at 132. The BOAT blocks use Handle {100, 132}, the
    // waterline's middle.
    Canvas cv(200, 170);
    cairo_t* cr = cv.cr();
    const double water = 132;
    cairo_save(cr);
    // For dir -1 the drawing is mirrored about the picture's vertical middle, so x becomes 200 -
    // x.
    if (dir < 0) {
        cairo_translate(cr, 200, 0);
        cairo_scale(cr, -1, 1);
    }
    // The mast with its little flag and the net hung from the boom.
    cairo_move_to(cr, 70, 102);
    cairo_line_to(cr, 70, 22);
    Stroke(cr, pal::WoodDark, 3.5);
    cairo_move_to(cr, 70, 40);
    cairo_line_to(cr, 30, 92);
    Stroke(cr, pal::WoodDark, 2.5);
    Poly(cr, {71, 22, 92, 27, 71, 33});
    Fill(cr, pal::Sun);
    cairo_move_to(cr, 70, 42);
    // The net hangs from the mast near y 42 and is closed along y 98.
    cairo_curve_to(cr, 60, 70, 44, 86, 36, 96);
    cairo_line_to(cr, 62, 98);
    cairo_close_path(cr);
    SetColour(cr, WithAlpha(Mix(pal::Stone, pal::Teal, 0.3), 0.75));
    cairo_fill(cr);
    // Seeded per boat, but only used here by the loop below, which draws no random values.
    Rng rng(seed, 3);
    // Five cords fan across the net from the mast side down to y 96.
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, 68 - i * 6, 46 + i * 10);
        cairo_line_to(cr, 40 + i * 4, 96);
    }
    Stroke(cr, WithAlpha(Darker(pal::Teal, 0.4), 0.5), 0.8);
    // The wheelhouse.
    RoundedRect(cr, 100, 62, 52, 44, 4);
    FillLinear(cr, 0, 62, 0, 106, {{0, Lighter(cabinColour, 0.15)}, {1, Darker(cabinColour, 0.1)}});
    RoundedRect(cr, 96, 56, 60, 10, 3);
    Fill(cr, Darker(cabinColour, 0.35));
    for (double x : {108.0, 130.0}) {
        RoundedRect(cr, x, 70, 16, 14, 3);
        FillLinear(cr, 0, 70, 0, 84, {{0, Lighter(pal::Sky, 0.4)}, {1, pal::Azure}});
    }
    // The hull with a white band and tyres for fenders.
    auto hull = [](cairo_t* c) {
        cairo_move_to(c, 10, 98);
        cairo_line_to(c, 190, 90);
        cairo_curve_to(c, 182, 120, 168, 142, 140, 144);
        cairo_line_to(c, 40, 144);
        cairo_curve_to(c, 24, 140, 14, 120, 10, 98);
        cairo_close_path(c);
    };
    // The hull is traced twice, around the cream band, for its fill and its outline.
    hull(cr);
    FillLinear(cr, 0, 90, 0, 144, {{0, Lighter(hullColour, 0.15)}, {1, Darker(hullColour, 0.3)}});
    cairo_move_to(cr, 12, 106);
    cairo_line_to(cr, 188, 98);
    cairo_line_to(cr, 186, 106);
    cairo_line_to(cr, 14, 114);
    cairo_close_path(cr);
    Fill(cr, pal::Cream);
    hull(cr);
    Stroke(cr, Darker(hullColour, 0.5), 2);
    // Three ring outlines along the hull stand for tyre fenders.
    for (double x : {50.0, 90.0, 130.0}) {
        Circle(cr, x, 122, 7);
        Stroke(cr, pal::Ink, 3.5);
    }
    // The mirror is undone before SinkIntoWater, so the waterline's ripples and fade are drawn in
    // unmirrored coordinates.
    cairo_restore(cr);
    SinkIntoWater(cv, water, HarbourWater());
    pack.SavePng(rel, cv);
}

// A long band of clouds on clear ground that joins up with itself at both
// ends, for scrolling across the sky.
void SaveCloudBand(Pack& pack, const std::string& rel, int w, int h, unsigned seed) {
    // Called with kW as the width, so the band spans exactly one screen width for scrolling.
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    Rng rng(seed, 4);
    struct C {
        double x, by, w, h;
        unsigned seed;
    };
    std::vector<C> clouds;
    // Clouds start at x 80 and step 220 to 340 px, which gives 4 to 6 clouds across a 1366 px
    // band. Each one's seed is its integer x.
    for (double x = 80; x < w; x += rng.Range(220, 340))
        clouds.push_back({x, h - rng.Range(14, 44), rng.Range(120, 220), rng.Range(40, 64), static_cast<unsigned>(x)});
    // Each cloud is drawn again one band width to either side, so the band
    // wraps without a seam.
    auto shape = [&](cairo_t* c) {
        // A cloud near one end also drawn at ±w lands partly in from the other end, so the band's
        // two edges match when it repeats.
        for (const C& k : clouds)
            for (double off : {-double(w), 0.0, double(w)})
                CloudPath(c, k.x + off, k.by, k.w, k.h, k.seed);
    };
    cv.Shadow(shape, 3, 5, 10, WithAlpha(pal::Azure, 0.22));
    // The clouds are filled with one gradient over the full picture height rather than per cloud.
    shape(cr);
    FillLinear(cr, 0, 0, 0, h, {{0, pal::White}, {1, Hex(0xDDEBF5)}});
    pack.SavePng(rel, cv);
}

// Set 2 writes the harbour picture, the cloud band, two fishing boats and two gull frames, then
// the scene.
void MakeHarbour(Pack& pack) {
    const int set = 2;
    const std::string dir = SetDir(set);
    {
        Canvas cv(kW, kH);
        PaintHarbour(cv);
        pack.SaveJpeg(dir + "back.jpg", cv);
    }
    SaveCloudBand(pack, dir + "cloud-band.png", kW, 120, 71);
    SaveFishingBoat(pack, dir + "boat-0.png", pal::Azure, pal::Cream, 1, 72);
    SaveFishingBoat(pack, dir + "boat-1.png", pal::Coral, Lighter(pal::Teal, 0.4), -1, 73);
    SaveBird(pack, dir + "gull-0.png", 0, true);
    SaveBird(pack, dir + "gull-1.png", 0, false);

    SceneFile f;
    f.Picture("back.jpg", 0, 0);
    // The cloud band is a plain IMAGE at y 50 with a Speed key, which the set's scrolling relies
    // on.
    f.Object("IMAGE").Url("cloud-band.png").Key("Dim", {0, 50}).Key("Speed", {0.12});
    f.Object("WATERFIELD").Key("Dim", {160, 470, 200, 200}).Key("Particles", {80}).Key("Emission", {120, 1});
    f.Object("WATERFIELD").Key("Dim", {1010, 560, 226, 120}).Key("Particles", {60}).Key("Emission", {160, 1});
    // The two boats have different Angle and Jump values, so they rock out of step.
    f.Object("BOAT")
        .Url("boat-0.png")
        .Key("Dim", {245, 612})
        .Key("Handle", {100, 132})
        .Key("Angle", {2.5, 0.006})
        .Key("Jump", {4, 0.009});
    f.Object("BOAT")
        .Url("boat-1.png")
        .Key("Dim", {1122, 640})
        .Key("Handle", {100, 132})
        .Key("Angle", {3, 0.005})
        .Key("Jump", {3, 0.01});
    // Gulls start just off the left edge. TargetDim's x goes through Design, as that key is read
    // as a design-area value: Design(1420) is 1249.
    f.Object("BIRDROUTE")
        .Key("Dim", {-130, 80, 80, 190})
        .Key("TargetDim", {Design(1420), 40, 80, 260})
        .Key("Speed", {0.0011, 0.0018})
        .Key("Rotation", {0})
        .Key("Emission", {7000, 14000, 1600, 1, 3})
        .Images({"gull-0.png", "gull-1.png"});
    WriteScene(pack, set, f);
}


// ---- 3: the market square ----

// A striped awning hung from a rail at (x, y), w wide, `drop` deep, with a
// scalloped edge.
void Awning(Canvas& cv, double x, double y, double w, double drop, const Rgba& a, const Rgba& b) {
    cairo_t* cr = cv.cr();
    // At least 4 stripes, otherwise one per 18 px. A 196 px awning gets 10 stripes of 19.6 px.
    const int stripes = std::max(4, static_cast<int>(w / 18));
    const double sw = w / stripes;
    // shape builds the whole awning outline for the shadow. Each stripe is its own subpath with a
    // half-round scallop hanging from its lower corners.
    auto shape = [&](cairo_t* c) {
        for (int i = 0; i < stripes; ++i) {
            const double sx = x + i * sw;
            cairo_new_sub_path(c);
            cairo_move_to(c, sx, y);
            cairo_line_to(c, sx + sw, y);
            cairo_line_to(c, sx + sw, y + drop);
            // In cairo's y-down space, an arc from 0 to kPi runs through the bottom, so each
            // scallop bulges downward.
            cairo_arc(c, sx + sw / 2, y + drop, sw / 2, 0, kPi);
            cairo_close_path(c);
        }
    };
    cv.Shadow(shape, 2, 7, 8, WithAlpha(pal::Ink, 0.35));
    for (int i = 0; i < stripes; ++i) {
        const double sx = x + i * sw;
        cairo_move_to(cr, sx, y);
        // Each painted stripe is 0.5 px wider than its slot so neighbouring stripes overlap and no
        // gap shows.
        cairo_line_to(cr, sx + sw + 0.5, y);
        cairo_line_to(cr, sx + sw + 0.5, y + drop);
        cairo_arc(cr, sx + sw / 2, y + drop, sw / 2, 0, kPi);
        cairo_close_path(cr);
        // Even stripes take a and odd stripes b, each with its own light-to-dark gradient down to
        // the scallop's bottom.
        const Rgba& c = i % 2 ? b : a;
        FillLinear(cr, 0, y, 0, y + drop + sw / 2, {{0, Lighter(c, 0.12)}, {1, Darker(c, 0.12)}});
    }
    // The rail across the top is drawn last, over the stripes' upper ends.
    RoundedRect(cr, x - 3, y - 4, w + 6, 6, 3);
    Fill(cr, Darker(a, 0.45));
}

// A round shop sign with a little picture: 0 bread, 1 fish, 2 flower, 3 cheese.
void ShopSign(cairo_t* cr, double cx, double cy, double r, int kind) {
    // A bracket from the left down to the sign's top, on which the sign hangs.
    cairo_move_to(cr, cx - r * 1.4, cy - r - 6);
    cairo_line_to(cr, cx + 2, cy - r - 6);
    cairo_move_to(cr, cx, cy - r - 6);
    cairo_line_to(cr, cx, cy - r);
    Stroke(cr, pal::PlumDeep, 2.5);
    Circle(cr, cx, cy, r);
    FillLinear(cr, 0, cy - r, 0, cy + r, {{0, pal::GoldLight}, {1, pal::Gold}});
    Circle(cr, cx, cy, r);
    Stroke(cr, Darker(pal::Gold, 0.5), 2);
    // kind selects the picture: 0 bread, 1 fish, 2 flower. Any other value draws the cheese.
    if (kind == 0) {
        RoundedRect(cr, cx - r * 0.6, cy - r * 0.3, r * 1.2, r * 0.6, r * 0.3);
        Fill(cr, pal::Wood);
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, cx + i * r * 0.3 - 2, cy - r * 0.2);
            cairo_line_to(cr, cx + i * r * 0.3 + 2, cy + r * 0.1);
        }
        Stroke(cr, Lighter(pal::Wood, 0.5), 1.5);
    } else if (kind == 1) {
        cairo_save(cr);
        cairo_translate(cr, cx - r * 0.1, cy);
        cairo_scale(cr, 1, 0.5);
        Circle(cr, 0, 0, r * 0.5);
        cairo_restore(cr);
        Poly(cr, {cx + r * 0.3, cy, cx + r * 0.7, cy - r * 0.3, cx + r * 0.7, cy + r * 0.3});
        Fill(cr, pal::Azure);
    } else if (kind == 2) {
        for (int i = 0; i < 5; ++i) {
            const double a = Rad(i * 72);
            Circle(cr, cx + std::cos(a) * r * 0.32, cy + std::sin(a) * r * 0.32, r * 0.24);
        }
        Fill(cr, pal::Berry);
        Circle(cr, cx, cy, r * 0.18);
        Fill(cr, pal::Sun);
    } else {
        Poly(cr, {cx - r * 0.6, cy + r * 0.35, cx + r * 0.6, cy + r * 0.35, cx + r * 0.6, cy - r * 0.2, cx - r * 0.6, cy + r * 0.1});
        Fill(cr, pal::Sun);
        Circle(cr, cx + r * 0.15, cy + r * 0.12, r * 0.1);
        Circle(cr, cx - r * 0.25, cy + r * 0.22, r * 0.07);
        Fill(cr, Darker(pal::Gold, 0.2));
    }
}

// Cobbles from y0 to y1, growing toward the front.
void Cobbles(cairo_t* cr, double y0, double y1, const Rgba& base, unsigned seed) {
    // The ground under the cobbles is filled first, so the gaps between stones show a darker base.
    cairo_rectangle(cr, 0, y0, kW, y1 - y0);
    FillLinear(cr, 0, y0, 0, y1, {{0, Darker(base, 0.1)}, {1, Darker(base, 0.2)}});
    Rng rng(seed, 17);
    int row = 0;
    // Rows advance by each row's own height, so rows grow with depth. On the market square from
    // 482 to 672, stones run from 7 px wide at the back to nearly 33 px at the front.
    for (double y = y0; y < y1; ++row) {
        const double t = (y - y0) / (y1 - y0);
        const double sz = 7 + 26 * t, sh = sz * 0.5;
        // Odd rows start 55% of a stone to the left, and stones step 1.0 to 1.25 widths, so some
        // rows have small gaps.
        for (double x = -(row % 2) * sz * 0.55; x < kW; x += sz * rng.Range(1.0, 1.25)) {
            RoundedRect(cr, x + 1, y + 1, sz - 2, sh - 1.5, sh * 0.4);
            // Each stone gets a random shade between the lighter and darker base colours.
            SetColour(cr, Mix(Lighter(base, 0.15), Darker(base, 0.05), rng.Next()));
            cairo_fill(cr);
        }
        y += sh;
    }
}

// A flower stall: a striped awning on two poles over tiers of buckets full of tulips.
void FlowerStall(Canvas& cv, double x, double base, double w, unsigned seed) {
    cairo_t* cr = cv.cr();
    Rng rng(seed, 23);
    const Rgba blooms[] = {pal::Coral, pal::Berry, pal::Sun, Lighter(pal::Violet, 0.2), pal::Cream, pal::Tangerine};
    // Two poles 6 px in from each side rise 150 px, to just under the awning's rail at base - 152.
    for (double px : {x + 6, x + w - 6}) {
        cairo_move_to(cr, px, base);
        cairo_line_to(cr, px, base - 150);
        Stroke(cr, pal::WoodDark, 5);
    }
    // Two tiers of buckets: the back on the table, the front on the ground.
    RoundedRect(cr, x + 4, base - 64, w - 8, 64, 4);
    // The back table is 64 px tall and ends at base. Three board lines are drawn across it below.
    FillLinear(cr, 0, base - 64, 0, base, {{0, Lighter(pal::Wood, 0.15)}, {1, pal::WoodDark}});
    for (double yy = base - 48; yy < base; yy += 16) {
        cairo_move_to(cr, x + 6, yy);
        cairo_line_to(cr, x + w - 6, yy);
    }
    Stroke(cr, WithAlpha(Darker(pal::WoodDark, 0.3), 0.6), 1.2);
    for (int tier = 0; tier < 2; ++tier) {
        // The back tier sits on the table's top at base - 64, and the front tier stands on the
        // ground at base + 18, with wider buckets.
        const double by = tier == 0 ? base - 64 : base + 18;
        const int n = tier == 0 ? 4 : 3;
        const double bw = tier == 0 ? 30 : 36;
        for (int i = 0; i < n; ++i) {
            // Buckets are spread evenly across the stall. Only the front tier gets up to 6 px of
            // jitter.
            const double cx = x + w * (i + 0.5) / n + (tier ? rng.Range(-6, 6) : 0);
            // Tulips: stems fanning out of the bucket, cup-shaped flowers.
            const Rgba bloom = blooms[(i * 2 + tier * 3 + seed) % 6];
            // Seven tulips per bucket. Each stem leans outward by 1.8 times its start offset from
            // the bucket's centre, so the bunch fans.
            for (int k = 0; k < 7; ++k) {
                const double sx = cx + rng.Range(-bw * 0.35, bw * 0.35);
                const double tx = cx + (sx - cx) * 1.8 + rng.Range(-4, 4), ty = by - bw * 0.9 - rng.Range(14, 34);
                cairo_move_to(cr, sx, by - bw * 0.5);
                cairo_line_to(cr, tx, ty);
                Stroke(cr, Darker(pal::Leaf, 0.15), 2);
                Leaf(cr, (sx + tx) / 2 + 3, (by - bw * 0.5 + ty) / 2, 6, 25);
                Fill(cr, pal::Leaf);
                TulipCup(cr, tx, ty, {5, -7, 2.5, -2, -7, 6, 2, 3, 4});
                FillLinear(cr, 0, ty - 7, 0, ty + 4, {{0, Lighter(bloom, 0.2)}, {1, Darker(bloom, 0.15)}});
            }
            // The bucket is drawn after the stems so it covers their feet, and it tapers toward
            // its base.
            Poly(cr, {cx - bw / 2, by - bw * 0.75, cx + bw / 2, by - bw * 0.75, cx + bw * 0.38, by, cx - bw * 0.38, by});
            FillLinear(cr, cx - bw / 2, 0, cx + bw / 2, 0, {{0, Lighter(pal::Stone, 0.3)}, {1, Darker(pal::Stone, 0.25)}});
            cairo_rectangle(cr, cx - bw / 2 - 1, by - bw * 0.75 - 2, bw + 2, 4);
            Fill(cr, Darker(pal::Stone, 0.3));
        }
    }
    // The awning overhangs the stall by 8 px each side and hangs 30 px from base - 152.
    Awning(cv, x - 8, base - 152, w + 16, 30, pal::Berry, pal::Cream);
}

// A fruit stall: crates of apples, oranges and pears under a green awning.
void FruitStall(Canvas& cv, double x, double base, double w, unsigned seed) {
    cairo_t* cr = cv.cr();
    Rng rng(seed, 29);
    // Two poles 146 px tall carry the awning at base - 148.
    for (double px : {x + 6, x + w - 6}) {
        cairo_move_to(cr, px, base);
        cairo_line_to(cr, px, base - 146);
        Stroke(cr, pal::WoodDark, 5);
    }
    const Rgba fruit[] = {pal::Coral, pal::Tangerine, Lighter(pal::Leaf, 0.2), pal::Sun};
    for (int tier = 0; tier < 2; ++tier) {
        const double cy = base - 56 + tier * 40, ch = 34;
        const int n = 3;
        for (int i = 0; i < n; ++i) {
            // Crates are a third of the inner width minus a 6 px gap. For w 176 that is 47.3 px,
            // and the lower tier is shifted 10 px right.
            const double cw = (w - 16) / n - 6, cx = x + 8 + i * (cw + 6) + tier * 10;
            const Rgba f = fruit[(i + tier * 2) % 4];
            // Nine fruits: five in the back row and four in front, 7 px higher than the back row,
            // then covered in part by the crate.
            for (int k = 0; k < 9; ++k) {
                const double fx = cx + 7 + (k % 5) * (cw - 14) / 4 + rng.Range(-2, 2), fy = cy - 3 - (k / 5) * 7;
                Circle(cr, fx, fy, 6.5);
                FillLit(cr, fx, fy, 6.5, Lighter(f, 0.4), f, Darker(f, 0.2));
                cairo_new_path(cr);
            }
            // The crate is drawn after the fruit, so it hides the fruits' lower halves.
            cairo_rectangle(cr, cx, cy, cw, ch);
            FillLinear(cr, 0, cy, 0, cy + ch, {{0, Lighter(pal::Wood, 0.2)}, {1, pal::WoodDark}});
            cairo_rectangle(cr, cx, cy + ch * 0.45, cw, 2);
            Fill(cr, Darker(pal::WoodDark, 0.2));
        }
    }
    Awning(cv, x - 8, base - 148, w + 16, 28, Lighter(pal::Leaf, 0.05), pal::Cream);
}

// A street lamp: a plum post with a lantern on top, lit or not.
void LampPost(Canvas& cv, double x, double base, double h, bool lit) {
    // The base block, the post and the lantern are placed from base upward. The lantern's top is
    // at base - h.
    cairo_t* cr = cv.cr();
    RoundedRect(cr, x - 7, base - 18, 14, 18, 3);
    Fill(cr, pal::PlumDeep);
    cairo_move_to(cr, x, base - 16);
    cairo_line_to(cr, x, base - h + 22);
    Stroke(cr, pal::PlumDeep, 5);
    const double ly = base - h;
    Poly(cr, {x - 13, ly + 4, x + 13, ly + 4, x + 9, ly + 26, x - 9, ly + 26});
    // A lit lantern has a warm gradient, an unlit one a cold grey-blue.
    if (lit)
        FillLinear(cr, 0, ly, 0, ly + 26, {{0, Hex(0xFFFBEA)}, {1, pal::GoldLight}});
    else
        FillLinear(cr, 0, ly, 0, ly + 26, {{0, Lighter(pal::Sky, 0.5)}, {1, Mix(pal::Sky, pal::Stone, 0.5)}});
    Poly(cr, {x - 13, ly + 4, x + 13, ly + 4, x + 9, ly + 26, x - 9, ly + 26});
    Stroke(cr, pal::PlumDeep, 2.5);
    Poly(cr, {x - 17, ly + 5, x, ly - 10, x + 17, ly + 5});
    Fill(cr, pal::PlumDeep);
    Circle(cr, x, ly - 12, 3);
    Fill(cr, pal::PlumDeep);
    // A lit lamp's glow is centred 15 px below the lantern's top. The fountain and town hall
    // scenes line their separate glow pictures up on that point.
    if (lit)
        PaintGlow(cr, x, ly + 15, 46, WithAlpha(pal::GoldLight, 0.55));
}

// Paints the market: sky, the row of shop houses, cobbles and the street, the stalls and lamp, the
// flower tubs and the veil.
void PaintMarket(Canvas& cv) {
    cairo_t* cr = cv.cr();
    const double ground = 482;
    Sky(cr, 0, ground, {{0, pal::SkyTop}, {0.5, pal::Sky}, {1, pal::SkyLow}});
    PaintGlow(cr, 210, 40, 380, WithAlpha(Hex(0xFFF4D6), 0.7));
    // The row of shop houses around the far side of the square.
    struct Shop {
        // w, look and awnA are never set in the loop below.
        double w;
        HouseLook look;
        int sign;
        Rgba awnA;
    };
    Rng rng(81, 6);
    const Rgba walls[] = {Hex(0xFFE2B8), pal::Cream, Hex(0xF9D1C9), Hex(0xE9E1F7), Hex(0xDDF1E4), Hex(0xFFF0C8)};
    const Rgba roofs[] = {pal::Coral, pal::Azure, pal::Tangerine, pal::Violet, pal::Teal};
    const Rgba awnings[] = {pal::Coral, pal::Azure, pal::Teal, pal::Tangerine, pal::Violet};
    // Starting at -30 lets the first house run off the left edge. The loop continues until a house
    // starts at or past kW.
    double x = -30;
    int i = 0;
    std::vector<std::pair<double, double>> signs;
    while (x < kW) {
        HouseLook look;
        const double w = rng.Range(130, 180);
        look.wall = walls[i % 6];
        look.roof = roofs[(i * 2) % 5];
        look.floors = 3;
        // Houses wider than 155 px get three window columns.
        look.cols = w > 155 ? 3 : 2;
        // Every third house, from the second on, has a flat cornice instead of a gable.
        look.gable = i % 3 != 1;
        look.shop = true;
        look.shutters = i % 2 ? WithAlpha(Darker(roofs[(i * 2) % 5], 0.1), 1) : Rgba{0, 0, 0, 0};
        // A gabled house's total height, h plus a roof of 0.42 w, is 326 less a draw of up to 30,
        // so the roof peaks stay near the same line. A flat house is 270 to 300 tall.
        const double h = look.gable ? 326 - 0.42 * w - rng.Range(0, 30) : rng.Range(270, 300);
        House(cv, x, ground, w, h, look);
        // The shop's awning over its window, and its sign.
        const double fh = h / 3;
        // The awning's rail sits at 0.86 of a floor above the ground, just above the shop window's
        // top at 0.78 of a floor.
        Awning(cv, x + w * 0.05, ground - fh * 0.86, w * 0.64, 24, awnings[i % 5], pal::Cream);
        // The sign hangs 1.08 floors up, just above the ground floor's top, near the right edge.
        // It cycles through the four kinds.
        ShopSign(cr, x + w * 0.82, ground - fh * 1.08, 14, i % 4);
        x += w + rng.Range(0, 6);
        ++i;
    }
    // The square: cobbles, and the street at the front where the carts pass.
    Cobbles(cr, ground, 672, Mix(pal::Stone, pal::Tangerine, 0.12), 82);
    // The kerb strip from 668 to 676 covers the cobbles' last 4 px and the road's top edge.
    cairo_rectangle(cr, 0, 668, kW, 8);
    FillLinear(cr, 0, 668, 0, 676, {{0, Lighter(pal::Stone, 0.35)}, {1, Darker(pal::Stone, 0.15)}});
    cairo_rectangle(cr, 0, 676, kW, kH - 676);
    FillLinear(cr, 0, 676, 0, kH, {{0, Mix(pal::Stone, pal::Plum, 0.35)}, {1, Mix(pal::Stone, pal::Plum, 0.5)}});
    // Cream dashes 60 px long every 120 px along y 742 mark the road.
    for (double xx = 20; xx < kW; xx += 120) {
        cairo_rectangle(cr, xx, 742, 60, 6);
        Fill(cr, WithAlpha(pal::Cream, 0.6));
    }
    // The flower stalls on the left, the fruit stall and a lamp on the right.
    FlowerStall(cv, 168, 560, 180, 3);
    FruitStall(cv, 1032, 556, 176, 4);
    // The unlit lamp on the right stands on the pavement at 640.
    LampPost(cv, 1222, 640, 200, false);
    // Tubs of flowers at the foot of the houses.
    for (double tx : {380.0, 980.0}) {
        // Two tubs at the foot of the houses, with five flowers each in alternating colours.
        RoundedRect(cr, tx - 22, ground - 6, 44, 28, 6);
        FillLinear(cr, 0, ground - 6, 0, ground + 22, {{0, Lighter(pal::Wood, 0.2)}, {1, pal::WoodDark}});
        for (int k = 0; k < 5; ++k) {
            Circle(cr, tx - 16 + k * 8, ground - 10 - (k % 2) * 5, 6);
            Fill(cr, k % 2 ? pal::Berry : pal::Sun);
        }
    }
    // The market veil is 0.3.
    Veil(cr, 0.3);
}

// The wheels: a tram's steel wheel, a wagon's wooden one and a bus's tyre,
// centred on their pictures, with one coloured mark so that they are seen to turn.
void SaveWheel(Pack& pack, const std::string& rel, int kind) {
    // The tram wheel is 64 px, the wagon wheel 80 and the bus tyre 72. The radius leaves 3 px of
    // margin: 29, 37 and 33.
    const int size = kind == 0 ? 64 : kind == 1 ? 80 : 72;
    Canvas cv(size, size);
    cairo_t* cr = cv.cr();
    const double c = size / 2.0, r = c - 3;
    if (kind == 0) {
        Circle(cr, c, c, r);
        Fill(cr, pal::PlumDeep);
        Circle(cr, c, c, r - 5);
        FillLit(cr, c, c, r - 5, Lighter(pal::Stone, 0.4), pal::Stone, Darker(pal::Stone, 0.3));
        cairo_new_path(cr);
        for (int i = 0; i < 5; ++i) {
            const double a = Rad(i * 72);
            Circle(cr, c + std::cos(a) * r * 0.5, c + std::sin(a) * r * 0.5, r * 0.14);
        }
        Fill(cr, Darker(pal::Stone, 0.45));
        // The coral dot on the rim is the mark that shows the steel wheel turning.
        Circle(cr, c + r * 0.78, c, 3);
        Fill(cr, pal::Coral);
    } else if (kind == 1) {
        Circle(cr, c, c, r);
        Circle(cr, c, c, r - 7);
        // Even-odd filling of the two circles paints only the ring between radius r and r - 7. The
        // rule is set back to winding for the rest of the drawing.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        FillLinear(cr, 0, 0, 0, size, {{0, Lighter(pal::Wood, 0.2)}, {1, pal::WoodDark}});
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        for (int i = 0; i < 8; ++i) {
            const double a = Rad(i * 45);
            cairo_move_to(cr, c, c);
            cairo_line_to(cr, c + std::cos(a) * (r - 5), c + std::sin(a) * (r - 5));
        }
        Stroke(cr, pal::Wood, 4);
        Circle(cr, c, c, r);
        Stroke(cr, Darker(pal::WoodDark, 0.3), 2.5);
        Circle(cr, c, c, 8);
        Fill(cr, pal::Gold);
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + r - 5, c);
        // The wagon wheel's mark is one coral spoke along the +x axis.
        Stroke(cr, pal::Coral, 4);
    } else {
        Circle(cr, c, c, r);
        FillLit(cr, c, c, r, Lighter(pal::PlumDeep, 0.2), pal::PlumDeep, Darker(pal::PlumDeep, 0.3));
        cairo_new_path(cr);
        Circle(cr, c, c, r * 0.58);
        FillLit(cr, c, c, r * 0.58, pal::White, pal::Cream, Darker(pal::Cream, 0.25));
        cairo_new_path(cr);
        for (int i = 0; i < 5; ++i) {
            const double a = Rad(i * 72);
            Circle(cr, c + std::cos(a) * r * 0.32, c + std::sin(a) * r * 0.32, 2.5);
        }
        Fill(cr, Darker(pal::Stone, 0.4));
        Circle(cr, c, c, r * 0.58);
        Stroke(cr, pal::Coral, 2.5);
        // The bus tyre's mark is a coral dot on the hub, below its centre.
        Circle(cr, c, c + r * 0.45, 2.5);
        Fill(cr, pal::Coral);
    }
    pack.SavePng(rel, cv);
}

// Faces along a row of windows: passengers looking out.
void Passengers(cairo_t* cr, double x0, double x1, double y, double step, unsigned seed) {
    // Each row gets its own Rng from seed. The tram passes the window index, so windows differ.
    Rng rng(seed, 37);
    const Rgba hair[] = {pal::WoodDark, pal::Ink, pal::Gold, pal::Coral};
    for (double x = x0; x < x1; x += step) {
        // About three seats in ten stay empty.
        if (rng.Next() < 0.3)
            continue;
        const double hx = x + rng.Range(-6, 6);
        // Heads are placed 8 px below y, with bodies hanging below them. The caller's clip cuts
        // everything to the window.
        Capsule(cr, hx, y + 18, hx, y + 40, 11, 12);
        Fill(cr, Mix(pal::Plum, pal::Sky, 0.4));
        Circle(cr, hx, y + 8, 8);
        Fill(cr, Hex(0xF3C9A5));
        cairo_arc(cr, hx, y + 7, 8.5, Rad(170), Rad(370));
        // The % 4 keeps the index inside the four hair colours even if a draw reaches 1.
        Fill(cr, hair[static_cast<int>(rng.Next() * 4) % 4]);
    }
}

// A dark arch behind each wheel of a vehicle picture.
void WheelArch(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    // An upper half-disc: the arc runs from kPi to 2 * kPi through the top, and the chord closes
    // it along the wheel's centre line.
    cairo_arc(cr, cx, cy, r, kPi, 2 * kPi);
    cairo_close_path(cr);
    Fill(cr, Darker(pal::PlumDeep, 0.3));
}

// The tram, facing right: wheels at (101, 193) and (609, 193).
void SaveTram(Pack& pack, const std::string& rel) {
    // Draws into a 740 x 240 picture. The wheel centres named in the comment above are where the
    // bogie arches are cut.
    Canvas cv(740, 240);
    cairo_t* cr = cv.cr();
    // Roof line and pantograph.
    Poly(cr, {330, 56, 370, 30, 410, 56});
    Stroke(cr, pal::PlumDeep, 3);
    cairo_move_to(cr, 340, 28);
    cairo_line_to(cr, 400, 28);
    Stroke(cr, pal::PlumDeep, 3);
    RoundedRect(cr, 40, 50, 660, 14, 7);
    Fill(cr, Darker(pal::Teal, 0.35));
    // Body: cream above, teal below, rounded ends.
    auto body = [](cairo_t* c) { RoundedRect(c, 12, 60, 716, 142, 30); };
    // The body gradient changes sharply from cream to teal at half height.
    body(cr);
    FillLinear(cr, 0, 60, 0, 202, {{0, pal::Cream}, {0.5, Darker(pal::Cream, 0.06)}, {0.52, pal::Teal}, {1, Darker(pal::Teal, 0.3)}});
    // Windows with passengers, and two doors.
    for (int i = 0; i < 9; ++i) {
        const double wx = 44 + i * 74;
        // Slots 3 and 6 of the nine are doors, which get two tall panes and no passengers.
        if (i == 3 || i == 6) {
            RoundedRect(cr, wx, 72, 58, 126, 6);
            FillLinear(cr, 0, 72, 0, 198, {{0, Darker(pal::Teal, 0.2)}, {1, Darker(pal::Teal, 0.45)}});
            RoundedRect(cr, wx + 6, 80, 20, 50, 4);
            RoundedRect(cr, wx + 32, 80, 20, 50, 4);
            FillLinear(cr, 0, 80, 0, 130, {{0, Lighter(pal::Sky, 0.3)}, {1, pal::Azure}});
            continue;
        }
        cairo_save(cr);
        RoundedRect(cr, wx, 74, 58, 48, 8);
        // clip_preserve keeps the window path for the glass fill and clips the passengers and
        // reflection to the window. The restore lifts the clip before the outline.
        cairo_clip_preserve(cr);
        FillLinear(cr, 0, 74, 0, 122, {{0, Lighter(pal::Sky, 0.35)}, {1, pal::Azure}});
        // Faces start 16 px in and step 26 px, so each window holds at most two: one at +16 and
        // one at +42.
        Passengers(cr, wx + 16, wx + 58, 86, 26, static_cast<unsigned>(i));
        Poly(cr, {wx + 8, 78, wx + 24, 78, wx + 8, 98});
        Fill(cr, WithAlpha(pal::White, 0.4));
        cairo_restore(cr);
        RoundedRect(cr, wx, 74, 58, 48, 8);
        Stroke(cr, Darker(pal::Cream, 0.35), 2);
    }
    // The gold band at y 132 sits on the line where the body turns teal.
    cairo_rectangle(cr, 12, 132, 716, 6);
    Fill(cr, pal::Gold);
    body(cr);
    Stroke(cr, Darker(pal::Teal, 0.55), 2.5);
    // The headlamp at the front and the bogies round the wheels.
    Circle(cr, 716, 160, 8);
    Fill(cr, pal::GoldLight);
    // Each bogie is 116 px wide around its wheel centre, with a 30 px arch cut in.
    for (double wx : {101.0, 609.0}) {
        RoundedRect(cr, wx - 58, 172, 116, 36, 10);
        Fill(cr, Darker(pal::PlumDeep, 0.2));
        WheelArch(cr, wx, 193, 30);
    }
    pack.SavePng(rel, cv);
}

// The market wagon, facing right: a flatbed of crates and flowers under a
// canopy, a little cab in front; wheels at (106, 200) and (615, 200).
void SaveWagon(Pack& pack, const std::string& rel) {
    // The same 740 x 240 size as the tram and bus. The MANYCARS block shares one Start and End
    // among all three.
    Canvas cv(740, 240);
    cairo_t* cr = cv.cr();
    Rng rng(91, 8);
    // Canopy on poles over the load.
    for (double px : {24.0, 290.0, 540.0}) {
        cairo_move_to(cr, px, 150);
        cairo_line_to(cr, px, 76);
        Stroke(cr, pal::WoodDark, 4);
    }
    Awning(cv, 14, 66, 540, 20, pal::Tangerine, pal::Cream);
    // The load: crates of fruit and buckets of flowers.
    const Rgba fruit[] = {pal::Coral, pal::Sun, Lighter(pal::Leaf, 0.2), pal::Tangerine, pal::Berry};
    for (int i = 0; i < 8; ++i) {
        const double cx = 30 + i * 64, cy = 116;
        const Rgba f = fruit[i % 5];
        // Slots 1, 4 and 7 hold a bucket of flowers instead of a crate of fruit.
        if (i % 3 == 1) {
            for (int k = 0; k < 6; ++k) {
                const double tx = cx + 12 + k * 7, ty = cy - 18 - (k % 2) * 6;
                cairo_move_to(cr, cx + 28, cy);
                cairo_line_to(cr, tx, ty);
                Stroke(cr, pal::Leaf, 2);
                Circle(cr, tx, ty, 5);
                Fill(cr, f);
            }
            Poly(cr, {cx + 10, cy - 6, cx + 46, cy - 6, cx + 42, cy + 36, cx + 14, cy + 36});
            FillLinear(cr, cx + 10, 0, cx + 46, 0, {{0, Lighter(pal::Stone, 0.3)}, {1, Darker(pal::Stone, 0.2)}});
            continue;
        }
        // Eight fruits per crate in two rows of four. The crate drawn after them covers their
        // lower halves.
        for (int k = 0; k < 8; ++k) {
            const double fx = cx + 10 + (k % 4) * 12, fy = cy + 2 - (k / 4) * 8;
            Circle(cr, fx, fy, 6.5);
            FillLit(cr, fx, fy, 6.5, Lighter(f, 0.4), f, Darker(f, 0.2));
            cairo_new_path(cr);
        }
        cairo_rectangle(cr, cx + 2, cy + 4, 54, 32);
        FillLinear(cr, 0, cy + 4, 0, cy + 36, {{0, Lighter(pal::Wood, 0.2)}, {1, pal::WoodDark}});
    }
    // The bed with its side boards.
    RoundedRect(cr, 8, 148, 560, 40, 6);
    FillLinear(cr, 0, 148, 0, 188, {{0, Lighter(pal::Wood, 0.1)}, {1, pal::WoodDark}});
    for (double yy : {160.0, 174.0}) {
        cairo_move_to(cr, 12, yy);
        cairo_line_to(cr, 564, yy);
    }
    Stroke(cr, WithAlpha(Darker(pal::WoodDark, 0.3), 0.7), 1.5);
    // The cab.
    auto cab = [](cairo_t* c) {
        // The cab outline runs from the bed's front up over the roof and bonnet to the bumper line
        // at 204.
        cairo_move_to(c, 570, 204);
        cairo_line_to(c, 570, 90);
        cairo_curve_to(c, 570, 76, 580, 70, 596, 70);
        cairo_line_to(c, 660, 70);
        cairo_curve_to(c, 690, 70, 700, 100, 704, 124);
        cairo_curve_to(c, 726, 124, 732, 140, 732, 170);
        cairo_line_to(c, 732, 204);
        cairo_close_path(c);
    };
    cab(cr);
    FillLinear(cr, 0, 70, 0, 204, {{0, Lighter(pal::Leaf, 0.15)}, {1, Darker(pal::Leaf, 0.3)}});
    cab(cr);
    Stroke(cr, Darker(pal::Leaf, 0.55), 2.5);
    RoundedRect(cr, 600, 82, 72, 44, 8);
    FillLinear(cr, 0, 82, 0, 126, {{0, Lighter(pal::Sky, 0.35)}, {1, pal::Azure}});
    // The driver is clipped to the cab window. Passengers is called with x from 630 to 640, so
    // only one face is drawn.
    cairo_save(cr);
    RoundedRect(cr, 600, 82, 72, 44, 8);
    cairo_clip(cr);
    Passengers(cr, 630, 640, 90, 30, 5);
    cairo_restore(cr);
    Circle(cr, 722, 150, 7);
    Fill(cr, pal::GoldLight);
    // Each wheel gets a mudguard arc of radius 44, stroked 6 px wide, above the 36 px arch cut for
    // it.
    for (auto [wx, wy] : {std::pair{106.0, 200.0}, {615.0, 200.0}}) {
        cairo_arc(cr, wx, wy, 44, kPi, 2 * kPi);
        Stroke(cr, Darker(pal::PlumDeep, 0.1), 6);
        WheelArch(cr, wx, wy, 36);
    }
    pack.SavePng(rel, cv);
}

// The town bus, facing right: wheels at (103, 191) and (636, 191).
void SaveBus(Pack& pack, const std::string& rel) {
    Canvas cv(740, 240);
    cairo_t* cr = cv.cr();
    // Cases on the roof rack.
    for (double cx : {120.0, 190.0, 300.0}) {
        // Three cases on the rack above the roof line at 62.
        RoundedRect(cr, cx, 36, 56, 26, 5);
        FillLinear(cr, 0, 36, 0, 62, {{0, Lighter(pal::Wood, 0.2)}, {1, pal::WoodDark}});
    }
    cairo_move_to(cr, 90, 62);
    cairo_line_to(cr, 520, 62);
    Stroke(cr, pal::PlumDeep, 3);
    auto body = [](cairo_t* c) {
        cairo_move_to(c, 8, 196);
        cairo_line_to(c, 8, 92);
        cairo_curve_to(c, 8, 72, 26, 64, 60, 64);
        cairo_line_to(c, 640, 64);
        cairo_curve_to(c, 690, 64, 722, 90, 730, 130);
        cairo_line_to(c, 732, 196);
        cairo_close_path(c);
    };
    body(cr);
    FillLinear(cr, 0, 64, 0, 196, {{0, pal::Cream}, {0.45, Darker(pal::Cream, 0.05)}, {0.47, pal::Coral}, {1, Darker(pal::Coral, 0.3)}});
    // Eight windows every 76 px from x 30. The eighth, from 562, gets no passengers.
    for (int i = 0; i < 8; ++i) {
        const double wx = 30 + i * 76;
        cairo_save(cr);
        RoundedRect(cr, wx, 76, 62, 40, 8);
        cairo_clip_preserve(cr);
        FillLinear(cr, 0, 76, 0, 116, {{0, Lighter(pal::Sky, 0.35)}, {1, pal::Azure}});
        if (i < 7)
            Passengers(cr, wx + 18, wx + 62, 84, 28, static_cast<unsigned>(20 + i));
        cairo_restore(cr);
        RoundedRect(cr, wx, 76, 62, 40, 8);
        Stroke(cr, Darker(pal::Cream, 0.35), 2);
    }
    // The windscreen, the grille, the lamp and the bumper at the front.
    Poly(cr, {654, 76, 690, 76, 716, 120, 654, 120});
    // The windscreen lies at the front end, between the last window and the nose.
    FillLinear(cr, 0, 76, 0, 120, {{0, Lighter(pal::Sky, 0.4)}, {1, pal::Azure}});
    for (double yy = 142; yy < 184; yy += 8) {
        cairo_move_to(cr, 712, yy);
        cairo_line_to(cr, 730, yy);
    }
    Stroke(cr, Darker(pal::Coral, 0.5), 2);
    Circle(cr, 716, 134, 8);
    Fill(cr, pal::GoldLight);
    RoundedRect(cr, 640, 190, 96, 10, 5);
    Fill(cr, pal::Stone);
    cairo_rectangle(cr, 8, 126, 724, 5);
    Fill(cr, pal::Gold);
    body(cr);
    Stroke(cr, Darker(pal::Coral, 0.55), 2.5);
    // The arches share their centres with the bus wheel comment above, at a radius of 38.
    WheelArch(cr, 103, 191, 38);
    WheelArch(cr, 636, 191, 38);
    pack.SavePng(rel, cv);
}

// Set 3 writes the market picture, three vehicles and their wheels, two clouds and four walkers,
// then the scene.
void MakeMarket(Pack& pack) {
    const int set = 3;
    const std::string dir = SetDir(set);
    {
        Canvas cv(kW, kH);
        PaintMarket(cv);
        pack.SaveJpeg(dir + "back.jpg", cv);
    }
    SaveTram(pack, dir + "Car-0.png");
    SaveWagon(pack, dir + "Car-1.png");
    SaveBus(pack, dir + "Car-2.png");
    // The game looks for the wheels by these names.
    SaveWheel(pack, dir + "Car-0-Wheel-1.png", 0);
    // The wagon's and bus's wheel pictures are named without the "-1" that the tram's carries.
    SaveWheel(pack, dir + "Car-1-Wheel.png", 1);
    SaveWheel(pack, dir + "Car-2-Wheel.png", 2);
    const Rgba top = pal::White, bottom = Hex(0xDDEBF5), rim = WithAlpha(pal::Azure, 0.3);
    SaveCloud(pack, dir + "cloud-0.png", 180, 60, 83, top, bottom, rim);
    SaveCloud(pack, dir + "cloud-1.png", 140, 50, 84, top, bottom, rim);
    // Walkers a and b face right on the back track, c and d face left on the front track.
    PersonLook a, b, c, d;
    a.coat = pal::Berry;
    a.skirt = true;
    a.carry = 1;
    a.hair = pal::Gold;
    b.coat = pal::Teal;
    b.hat = true;
    b.carry = 3;
    c.coat = pal::Tangerine;
    c.skirt = true;
    c.carry = 1;
    c.hair = pal::WoodDark;
    d.coat = pal::Violet;
    d.carry = 1;
    d.hair = pal::Ink;
    // The right-facing walkers are 86 and 88 px tall. The left-facing ones on the nearer front
    // track are 96 and 98, which makes them look closer.
    const std::vector<Sprite> right = {SavePerson(pack, set, "walker-0.png", 86, 1, a),
                                       SavePerson(pack, set, "walker-1.png", 88, 1, b)};
    const std::vector<Sprite> left = {SavePerson(pack, set, "walker-2.png", 96, -1, c),
                                      SavePerson(pack, set, "walker-3.png", 98, -1, d)};

    // Both tracks start and end off-screen, at -40 and 1420, so walkers enter and leave unseen.
    // Each is about 1460.05 px long.
    const std::vector<std::pair<double, double>> back = {{-40, 572}, {700, 578}, {1420, 572}};
    const std::vector<std::pair<double, double>> front = {{1420, 636}, {700, 630}, {-40, 636}};
    SceneFile f;
    f.Picture("back.jpg", 0, 0);
    // The cloud strip is only 40 px tall, from y 22, above the roofs.
    f.Object("CLOUDAREA")
        .Key("Dim", {-260, 22, kW + 260 + 140, 40})
        .Key("Speed", {0.2, 0.35})
        .Key("Alpha", {0.8, 1})
        .Key("Emission", {12000, 20000, 1})
        .Images({"cloud-0.png", "cloud-1.png"});
    // One SHINES block collects nine Point lines from the loop, then its own Particles and
    // Emission.
    f.Object("SHINES");
    for (auto [px, py] : {std::pair{196.0, 362.0}, {230.0, 250.0}, {300.0, 372.0}, {1050.0, 248.0}, {1090.0, 360.0},
                          {1170.0, 250.0}, {1205.0, 372.0}, {560.0, 120.0}, {830.0, 130.0}})
        f.Key("Point", {px, py});
    f.Key("Particles", {30}).Key("Emission", {350, 900, 1});
    // A Speed of 1.0 / length keeps the same pace whatever the track's length. The front track's
    // 1.1 makes its nearer walkers a little quicker.
    f.Object("ROUTE")
        .Quoted("Track", TrackText(back))
        .Key("Speed", {1.0 / TrackLength(back)})
        .Key("Emission", {6000, 13000})
        .Key("AlphaBorder", {0.02, 0.98})
        .Images(right);
    f.Object("ROUTE")
        .Quoted("Track", TrackText(front))
        .Key("Speed", {1.1 / TrackLength(front)})
        .Key("Emission", {7000, 15000})
        .Key("AlphaBorder", {0.02, 0.98})
        .Images(left);
    // Start's x of Design(-780), which is -951, puts a 740 px vehicle fully off the left edge. End
    // is Design(kW + 20), which is 1215.
    f.Object("MANYCARS")
        .Key("Time", {8000, 16000})
        .Key("DrawScaleX", {1})
        .Key("Start", {Design(-780), 532})
        .Key("End", {Design(kW + 20)})
        .Images({"Car-0.png", "Car-1.png", "Car-2.png"});
    WriteScene(pack, set, f);
}


// ---- 4: the fountain square ----

// Where the fountain's jet leaves its spout, and its two bowls.
constexpr double kSpoutX = 258, kSpoutY = 446;
// The upper bowl's rim is an ellipse 74 by 13 centred 26 px below the spout.
constexpr double kBowlY = 472, kBowlRx = 74, kBowlRy = 13;
// The basin's water is an ellipse 104 by 24 at y 566, which its walls and the falling water are
// drawn around.
constexpr double kBasinY = 566, kBasinRx = 104, kBasinRy = 24;
// Both the lamp post in the picture and the lamp-glow picture's Dim are placed from kLampX.
constexpr double kLampX = 1130;

// A pigeon standing on the ground, facing `dir`.
void StandingPigeon(cairo_t* cr, double x, double y, double dir) {
    // The scale by dir mirrors the bird, so -1 faces left. The bird's feet stand at (x, y).
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, dir, 1);
    const Rgba body = Mix(pal::Stone, pal::Azure, 0.25);
    Ellipse(cr, 0, -8, 10, 7);
    Fill(cr, body);
    Poly(cr, {-8, -10, -17, -6, -8, -5});
    Fill(cr, Darker(body, 0.25));
    Circle(cr, 8, -15, 4.5);
    Fill(cr, Lighter(body, 0.1));
    Circle(cr, 6, -11, 3.5);
    // The translucent neck patch overlaps the body and head.
    Fill(cr, WithAlpha(Mix(pal::Teal, pal::Violet, 0.5), 0.6));
    Poly(cr, {12, -16, 15, -15, 12, -14});
    Fill(cr, Darker(pal::Stone, 0.4));
    cairo_move_to(cr, -1, -2);
    cairo_line_to(cr, -2, 0);
    cairo_move_to(cr, 3, -2);
    cairo_line_to(cr, 4, 0);
    // Two short coral strokes for the legs, both ending at y 0.
    Stroke(cr, pal::Coral, 1.5);
    cairo_restore(cr);
}

// Paints the fountain square: sky, houses, cafe, paving, planters and benches, the fountain,
// pigeons, the lamp and the veil.
void PaintFountainSquare(Canvas& cv) {
    cairo_t* cr = cv.cr();
    const double ground = 470;
    // Late afternoon: the sky turning gold toward the roofs.
    Sky(cr, 0, ground, {{0, pal::SkyTop}, {0.45, pal::Sky}, {0.8, Mix(pal::SkyLow, pal::GoldLight, 0.4)}, {1, Lighter(pal::Tangerine, 0.55)}});
    // A warm glow toward the upper right, squashed by nothing, with radius 460.
    PaintGlow(cr, 1180, 260, 460, WithAlpha(Lighter(pal::Sun, 0.3), 0.45));
    PaintCloud(cv, 230, 140, 220, 56, 101, pal::White, Lighter(pal::Tangerine, 0.6), WithAlpha(pal::Azure, 0.18));
    PaintCloud(cv, 900, 110, 260, 60, 102, pal::White, Lighter(pal::Tangerine, 0.6), WithAlpha(pal::Azure, 0.18));
    // The houses round the square.
    Rng rng(103, 7);
    // The houses cycle five walls and five roofs. Their widths come from rng.
    const Rgba walls[] = {Hex(0xF9D1C9), pal::Cream, Hex(0xDDF1E4), Hex(0xFFE2B8), Hex(0xE9E1F7)};
    const Rgba roofs[] = {pal::Tangerine, pal::Teal, pal::Coral, pal::Violet, pal::Azure};
    double x = -20;
    // Houses are added until one starts at or past x 1010, where the cafe begins and covers any
    // overrun.
    for (int i = 0; x < 1010; ++i) {
        HouseLook look;
        const double w = rng.Range(120, 170);
        look.wall = walls[i % 5];
        look.roof = roofs[i % 5];
        look.floors = 3;
        look.cols = w > 150 ? 3 : 2;
        // Houses alternate between gable and flat. A gable house is 250 tall, a flat one 270.
        look.gable = i % 2 == 0;
        look.shutters = i % 3 == 0 ? Darker(roofs[i % 5], 0.1) : Rgba{0, 0, 0, 0};
        House(cv, x, ground, w, look.gable ? 250 : 270, look);
        x += w + 4;
    }
    // The cafe on the right: an arcade with an awning and tables outside.
    {
        // The cafe runs from x 1010 to the right edge, from 150 down to the ground at 470.
        const double cx = 1010, cw = kW - 1010, top = 150;
        // The shadow offset of -4 sends this shadow left, toward the houses.
        cv.Shadow([&](cairo_t* c) { cairo_rectangle(c, cx, top, cw, ground - top); }, -4, 3, 8, WithAlpha(pal::Ink, 0.3));
        cairo_rectangle(cr, cx, top, cw, ground - top);
        FillLinear(cr, 0, top, 0, ground, {{0, Lighter(Hex(0xFFE2B8), 0.1)}, {1, Darker(Hex(0xFFE2B8), 0.08)}});
        cairo_rectangle(cr, cx - 6, top - 16, cw + 12, 18);
        FillLinear(cr, 0, top - 16, 0, top + 2, {{0, Lighter(pal::Coral, 0.1)}, {1, Darker(pal::Coral, 0.25)}});
        for (int k = 0; k < 3; ++k)
            for (int f = 0; f < 2; ++f)
                Window(cr, cx + 40 + k * 110, top + 24 + f * 80, 44, 56, false, pal::Cream);
        // Arches on the ground floor.
        for (int k = 0; k < 3; ++k) {
            // Three arches 80 px wide, 110 px apart, each with a warm glow inside at 50 px above
            // the ground.
            const double ax = cx + 22 + k * 110;
            cairo_new_sub_path(cr);
            cairo_move_to(cr, ax, ground);
            cairo_line_to(cr, ax, ground - 70);
            cairo_arc(cr, ax + 40, ground - 70, 40, kPi, 2 * kPi);
            cairo_line_to(cr, ax + 80, ground);
            cairo_close_path(cr);
            FillLinear(cr, 0, ground - 110, 0, ground, {{0, Darker(Hex(0xFFE2B8), 0.45)}, {1, Darker(Hex(0xFFE2B8), 0.3)}});
            PaintGlow(cr, ax + 40, ground - 50, 40, WithAlpha(pal::GoldLight, 0.5));
        }
        Awning(cv, cx - 4, ground - 128, cw + 8, 26, pal::Teal, pal::Cream);
    }
    // The paved square: large slabs in rows.
    cairo_rectangle(cr, 0, ground, kW, kH - ground);
    // The paving fills the picture below the ground line at 470.
    FillLinear(cr, 0, ground, 0, kH, {{0, Mix(pal::Stone, pal::Tangerine, 0.25)}, {1, Mix(pal::Stone, pal::Wood, 0.3)}});
    // The line spacing grows by 22% each row, starting at 10, so lines crowd toward the back: 478,
    // 488, 500.2 and so on. The line width grows with it.
    for (double y = ground + 8, step = 10; y < kH; y += step, step *= 1.22) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kW, y);
        Stroke(cr, WithAlpha(Darker(pal::Stone, 0.35), 0.35), 1 + step * 0.03);
    }
    // The joint lines run from 683 + 60k at the ground to 683 + 260k at the bottom. Extended, they
    // all meet near (683, 381), behind the houses.
    for (int k = -30; k <= 30; ++k) {
        cairo_move_to(cr, 683 + k * 60, ground);
        cairo_line_to(cr, 683 + k * 260, kH);
    }
    Stroke(cr, WithAlpha(Darker(pal::Stone, 0.35), 0.25), 1.2);
    // Planters of flowers and a bench on either side.
    for (auto [px, py] : {std::pair{1196.0, 700.0}, {340.0, 700.0}}) {
        // A shadow ellipse comes first, then fourteen flowers. The planter drawn after them covers
        // the stems' feet.
        Ellipse(cr, px + 8, py + 2, 50, 9);
        Fill(cr, WithAlpha(pal::Ink, 0.2));
        // Each planter's flowers come from an Rng seeded by its x position.
        Rng fl(static_cast<unsigned>(px), 3);
        for (int k = 0; k < 14; ++k) {
            const double fx = px + fl.Range(-36, 36), fy = py - 44 - fl.Range(0, 22);
            Leaf(cr, fx, fy + 10, 8, fl.Range(-40, 40));
            Fill(cr, Darker(pal::Leaf, 0.1));
            Circle(cr, fx, fy, 6);
            Fill(cr, k % 3 == 0 ? pal::Berry : k % 3 == 1 ? pal::Sun : pal::Coral);
        }
        Poly(cr, {px - 44, py - 44, px + 44, py - 44, px + 36, py, px - 36, py});
        FillLinear(cr, px - 44, 0, px + 44, 0, {{0, Lighter(pal::Coral, 0.2)}, {1, Darker(pal::Coral, 0.3)}});
    }
    // Benches: two slats on two legs. The left one stands by the fountain, the right one by the
    // cafe.
    for (auto [bx, by] : {std::pair{372.0, 620.0}, {1140.0, 560.0}}) {
        RoundedRect(cr, bx - 40, by - 30, 80, 8, 3);
        RoundedRect(cr, bx - 40, by - 14, 80, 8, 3);
        Fill(cr, pal::Wood);
        cairo_move_to(cr, bx - 32, by - 6);
        cairo_line_to(cr, bx - 32, by + 8);
        cairo_move_to(cr, bx + 32, by - 6);
        cairo_line_to(cr, bx + 32, by + 8);
        Stroke(cr, pal::PlumDeep, 4);
    }
    // The fountain: a wide basin, a stem, an upper bowl and the spout's finial.
    const Rgba stone = Mix(pal::Stone, pal::Cream, 0.35), water = Mix(pal::Sky, pal::Teal, 0.35);
    // The shadow ellipse lies 44 px below the basin, offset 12 px right.
    cv.Shadow([&](cairo_t* c) { Ellipse(c, kSpoutX + 12, kBasinY + 44, kBasinRx + 10, kBasinRy + 6); }, 0, 0, 10,
              WithAlpha(pal::Ink, 0.35));
    // Back of the basin wall and its water.
    Ellipse(cr, kSpoutX, kBasinY - 2, kBasinRx + 8, kBasinRy + 6);
    // The basin is drawn back to front: its rear wall first, 8 and 6 px larger than the water
    // ellipse.
    Fill(cr, Darker(stone, 0.1));
    Ellipse(cr, kSpoutX, kBasinY, kBasinRx, kBasinRy);
    FillLinear(cr, 0, kBasinY - kBasinRy, 0, kBasinY + kBasinRy, {{0, Darker(water, 0.2)}, {1, Lighter(water, 0.25)}});
    // The stem.
    RoundedRect(cr, kSpoutX - 13, kBowlY + 14, 26, kBasinY - kBowlY - 10, 6);
    // The stem runs from 14 px below the bowl to 4 px above the basin's water line.
    FillLinear(cr, kSpoutX - 13, 0, kSpoutX + 13, 0, {{0, Lighter(stone, 0.3)}, {1, Darker(stone, 0.25)}});
    // Water falling from the upper bowl's rim into the basin.
    for (int k = -6; k <= 6; ++k) {
        // Thirteen streams leave the upper bowl along its front rim, with k from -6 to 6 across
        // its width.
        const double fx = kSpoutX + k * kBowlRx / 6.5;
        // Starts each stream on the rim's front half-ellipse, 6 px lower. k = 0 starts at y 491
        // and k = ±6 at about 483.
        const double fy = kBowlY + kBowlRy * std::sqrt(std::max(0.0, 1 - std::pow(k / 6.5, 2))) + 6;
        cairo_move_to(cr, fx, fy);
        // Streams curve outward in proportion to k, so the outer ones fan wider before reaching
        // the basin at y 568.
        cairo_curve_to(cr, fx + k * 2, fy + 20, fx + k * 3, kBasinY - 30, fx + k * 3.5, kBasinY + 2);
        Stroke(cr, WithAlpha(Lighter(water, 0.6), 0.55), 4);
    }
    // The upper bowl: its cup below, its water and rim.
    cairo_move_to(cr, kSpoutX - kBowlRx - 4, kBowlY);
    // The bowl's cup is a curve 36 px deep under the rim, drawn before the rim and water ellipses
    // that cover its top.
    cairo_curve_to(cr, kSpoutX - kBowlRx + 10, kBowlY + 34, kSpoutX - 20, kBowlY + 36, kSpoutX, kBowlY + 36);
    cairo_curve_to(cr, kSpoutX + 20, kBowlY + 36, kSpoutX + kBowlRx - 10, kBowlY + 34, kSpoutX + kBowlRx + 4, kBowlY);
    cairo_close_path(cr);
    FillLinear(cr, kSpoutX - kBowlRx, 0, kSpoutX + kBowlRx, 0, {{0, Lighter(stone, 0.35)}, {0.6, stone}, {1, Darker(stone, 0.3)}});
    Ellipse(cr, kSpoutX, kBowlY, kBowlRx + 4, kBowlRy + 3);
    Fill(cr, Lighter(stone, 0.2));
    Ellipse(cr, kSpoutX, kBowlY + 1, kBowlRx - 3, kBowlRy - 1);
    FillLinear(cr, 0, kBowlY - kBowlRy, 0, kBowlY + kBowlRy, {{0, Darker(water, 0.15)}, {1, Lighter(water, 0.3)}});
    // The finial with the spout at its top.
    RoundedRect(cr, kSpoutX - 6, kSpoutY + 6, 12, kBowlY - kSpoutY - 4, 4);
    // The finial's column runs from 6 px below the spout down to 2 px above the bowl's centre
    // line.
    FillLinear(cr, kSpoutX - 6, 0, kSpoutX + 6, 0, {{0, Lighter(stone, 0.3)}, {1, Darker(stone, 0.25)}});
    Circle(cr, kSpoutX, kSpoutY + 5, 7);
    FillLit(cr, kSpoutX, kSpoutY + 5, 7, Lighter(stone, 0.5), stone, Darker(stone, 0.3));
    cairo_new_path(cr);
    // The basin's front wall.
    cairo_new_sub_path(cr);
    // The front wall is a band made from the front half of the rim ellipse and the front half of
    // the same ellipse 36 px lower. The unit arc is scaled to each ellipse inside save and
    // restore.
    cairo_save(cr);
    cairo_translate(cr, kSpoutX, kBasinY - 2);
    cairo_scale(cr, kBasinRx + 8, kBasinRy + 6);
    cairo_arc(cr, 0, 0, 1, 0, kPi);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, kSpoutX, kBasinY + 34);
    cairo_scale(cr, kBasinRx + 8, kBasinRy + 6);
    // arc_negative runs back from kPi to 0, so the band's outline closes without crossing itself.
    cairo_arc_negative(cr, 0, 0, 1, kPi, 0);
    cairo_restore(cr);
    cairo_close_path(cr);
    FillLinear(cr, kSpoutX - kBasinRx, 0, kSpoutX + kBasinRx, 0, {{0, Lighter(stone, 0.25)}, {0.55, stone}, {1, Darker(stone, 0.3)}});
    Ellipse(cr, kSpoutX, kBasinY - 2, kBasinRx + 8, kBasinRy + 6);
    // The rim is stroked as the full ellipse. Its back half lies over the basin's rear wall.
    Stroke(cr, Lighter(stone, 0.4), 3);
    // Pigeons pecking about the square.
    StandingPigeon(cr, 186, 640, 1);
    // Two pigeons by the fountain face each other. The two on the right both face right.
    StandingPigeon(cr, 214, 652, -1);
    StandingPigeon(cr, 1060, 600, 1);
    StandingPigeon(cr, 1090, 612, 1);
    // The lamp by the cafe (its warm light is a picture of its own).
    LampPost(cv, kLampX, 650, 222, true);
    // The fountain square veil is 0.3.
    Veil(cr, 0.3);
}

// Set 4 writes the fountain square, the lamp's glow and two pigeon frames, then the scene.
void MakeFountainSquare(Pack& pack) {
    const int set = 4;
    const std::string dir = SetDir(set);
    {
        Canvas cv(kW, kH);
        PaintFountainSquare(cv);
        pack.SaveJpeg(dir + "back.jpg", cv);
    }
    // The lamp's warm breathing light, laid over it additively.
    {
        // A 200 x 200 glow centred at (100, 100): a wide warm light and a small bright core.
        Canvas cv(200, 200);
        PaintGlow(cv.cr(), 100, 100, 96, WithAlpha(Mix(pal::GoldLight, pal::Tangerine, 0.3), 0.9));
        PaintGlow(cv.cr(), 100, 100, 30, WithAlpha(Hex(0xFFFBEA), 0.9));
        pack.SavePng(dir + "lamp-glow.png", cv, SheetBackdrop::Dark);
    }
    SaveBird(pack, dir + "pigeon-0.png", 1, true);
    SaveBird(pack, dir + "pigeon-1.png", 1, false);

    SceneFile f;
    f.Picture("back.jpg", 0, 0);
    // The FOUNTAIN particles start from the spout point that the picture's finial was drawn
    // around.
    f.Object("FOUNTAIN").Key("Dim", {kSpoutX, kSpoutY});
    f.Object("SHINES");
    // Seven glints spread over the basin's and bowl's water, placed from the same constants as the
    // painted fountain.
    for (auto [px, py] : {std::pair{kSpoutX - 70, kBasinY + 4}, {kSpoutX - 30, kBasinY + 10}, {kSpoutX + 40, kBasinY + 6},
                          {kSpoutX + 80, kBasinY - 2}, {kSpoutX - 50, kBowlY + 2}, {kSpoutX + 45, kBowlY - 2},
                          {kSpoutX + 5, kBasinY + 16}})
        f.Key("Point", {px, py});
    f.Key("Particles", {30}).Key("Emission", {250, 600, 1});
    // The glow picture's centre lands on the lamp's light. Dim y is 650 - 222 + 15 - 100 = 343,
    // and 343 + 100 = 443 is the point LampPost glows around, 15 px below the lantern's top at
    // 428.
    f.Object("PULSEIMAGE")
        .Url("lamp-glow.png")
        .Key("Dim", {kLampX - 100, 650 - 222 + 15 - 100})
        .Additive()
        .Key("Pulse", {0.35, 0.35, 0.008});
    // Pigeons start just off the left edge and fly to Design(1410), which is 1239.
    f.Object("BIRDROUTE")
        .Key("Dim", {-120, 100, 70, 110})
        .Key("TargetDim", {Design(1410), 50, 80, 150})
        .Key("Speed", {0.0016, 0.0024})
        .Key("Rotation", {0})
        .Key("Emission", {6000, 12000, 900, 2, 4})
        .Images({"pigeon-0.png", "pigeon-1.png"});
    WriteScene(pack, set, f);
}


// ---- 5: the windmill ridge under a summer storm ----

constexpr double kHubX = 1108, kHubY = 292;

// Paints the storm ridge: dark sky, storm clouds, rain, far hills, the ridge with its tree and
// hedges, the wheat field, the windmill and the veil.
void PaintWindmillRidge(Canvas& cv) {
    cairo_t* cr = cv.cr();
    const double horizon = 452;
    // A heavy sky, with a strange bright band low down before the rain.
    Sky(cr, 0, horizon + 2,
        {{0, Mix(pal::Night, pal::Plum, 0.55)},
         {0.45, Mix(pal::Plum, pal::Stone, 0.35)},
         {0.8, Mix(pal::Stone, pal::GoldLight, 0.45)},
         {1, Mix(pal::GoldLight, pal::Leaf, 0.25)}});
    // Banks of storm cloud along the top.
    const Rgba dark = Mix(pal::PlumDeep, pal::Stone, 0.3), darkTop = Mix(pal::Plum, pal::Stone, 0.45);
    // Three heavy cloud banks along the top and two lower, lighter ones, all with the same dark
    // shadow colour.
    PaintCloud(cv, 180, 170, 460, 120, 121, darkTop, dark, WithAlpha(pal::Night, 0.3));
    PaintCloud(cv, 700, 150, 560, 130, 122, darkTop, dark, WithAlpha(pal::Night, 0.3));
    PaintCloud(cv, 1220, 180, 420, 110, 123, darkTop, dark, WithAlpha(pal::Night, 0.3));
    PaintCloud(cv, 420, 250, 380, 70, 124, Mix(darkTop, pal::Stone, 0.3), Mix(dark, pal::Stone, 0.2), WithAlpha(pal::Night, 0.2));
    PaintCloud(cv, 980, 270, 300, 60, 125, Mix(darkTop, pal::Stone, 0.3), Mix(dark, pal::Stone, 0.2), WithAlpha(pal::Night, 0.2));
    // Rain falling over the far hills on the left.
    cairo_save(cr);
    // The rain is clipped to x 0 to 700 and y 240 to the horizon. Streaks starting up to 100 px
    // left of the clip slant into it.
    cairo_rectangle(cr, 0, 240, 700, horizon - 240);
    cairo_clip(cr);
    Rng rain(126, 2);
    for (int i = 0; i < 260; ++i) {
        const double x = rain.Range(-100, 700), y = rain.Range(240, horizon);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 8, y + 30);
    }
    Stroke(cr, WithAlpha(Mix(pal::Stone, pal::Sky, 0.4), 0.25), 1.2);
    cairo_restore(cr);
    // Far hills, then the ridge rising to the right where the mill stands.
    RidgePath(cr, 0, kW, kH, horizon - 20, 22, 0.4, 0.005);
    // The far hills' band is filled with a gradient whose last stop, at 560, carries down to the
    // bottom.
    FillLinear(cr, 0, horizon - 40, 0, 560, {{0, Mix(pal::Teal, pal::Plum, 0.45)}, {1, Mix(pal::Teal, pal::PlumDeep, 0.6)}});
    // The ridge rises 60 px by smoothstep between x 500 and 1200, with an 8 px wobble. At the
    // hub's x of 1108 it is about y 468.
    auto ridge = [](double x) {
        const double t = std::clamp((x - 500) / 700.0, 0.0, 1.0);
        return 520 - 60 * t * t * (3 - 2 * t) + 8 * std::sin(x * 0.012);
    };
    cairo_move_to(cr, 0, kH);
    LineAlong(cr, 0, kW, 4, ridge);
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
    FillLinear(cr, 0, 440, 0, kH, {{0, Darker(Mix(pal::Leaf, pal::Teal, 0.4), 0.15)}, {1, Darker(Mix(pal::Leaf, pal::Teal, 0.3), 0.45)}});
    // Hedges and a lone tree along the ridge.
    Tree(cv, 210, ridge(210) + 12, 120, Mix(pal::Leaf, pal::Teal, 0.5));
    // Hedges every 70 px from 380 to 940, sunk 6 px into the ridge.
    for (double x = 380; x < 980; x += 70) {
        Ellipse(cr, x, ridge(x) + 6, 30, 12);
        Fill(cr, Darker(Mix(pal::Leaf, pal::Teal, 0.4), 0.25));
    }
    // The wheat field below, bent by the wind.
    auto field = [](double x) { return 600 + 14 * std::sin(x * 0.006 + 1.0); };
    // The wheat field's top edge rolls around y 600 by 14 px.
    cairo_move_to(cr, 0, kH);
    LineAlong(cr, 0, kW, 6, field);
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
    FillLinear(cr, 0, 580, 0, kH, {{0, Mix(pal::Gold, pal::Stone, 0.25)}, {1, Mix(pal::Gold, pal::WoodDark, 0.45)}});
    Rng wheat(127, 4);
    for (int i = 0; i < 900; ++i) {
        // Stalk feet fall 4 to 178 px below the field's edge. Their length grows with depth, from
        // about 11 px near y 600 to 33 px near 780.
        const double x = wheat.Range(-10, kW + 10), y0 = field(x) + wheat.Range(4, kH - 590);
        const double len = 10 + (y0 - 590) * 0.12;
        cairo_move_to(cr, x, y0);
        cairo_curve_to(cr, x + len * 0.2, y0 - len * 0.5, x + len * 0.5, y0 - len * 0.8, x + len * 0.75, y0 - len);
        Stroke(cr, WithAlpha(i % 3 ? Lighter(pal::Gold, 0.25) : Darker(pal::Gold, 0.25), 0.7), 1.4);
    }
    // The windmill: a tapered tower with a red cap; the sails turn on the hub.
    const double base = ridge(kHubX) + 14;
    // The tower stands 14 px down into the ridge, at about y 482, and tapers from 58 px either
    // side at its foot to 34 at the cap, at kHubY + 22.
    auto tower = [&](cairo_t* c) {
        cairo_move_to(c, kHubX - 58, base);
        cairo_line_to(c, kHubX - 34, kHubY + 22);
        cairo_line_to(c, kHubX + 34, kHubY + 22);
        cairo_line_to(c, kHubX + 58, base);
        cairo_close_path(c);
    };
    // The tower's shadow is drawn before the tower, like the other Shadow calls.
    cv.Shadow(tower, 6, 2, 10, WithAlpha(pal::Night, 0.4));
    tower(cr);
    FillLinear(cr, kHubX - 58, 0, kHubX + 58, 0, {{0, Lighter(pal::Cream, 0.2)}, {0.6, Darker(pal::Cream, 0.08)}, {1, Darker(pal::Cream, 0.3)}});
    tower(cr);
    Stroke(cr, Darker(pal::Cream, 0.45), 2);
    // Its door, windows and a little balcony rail.
    RoundedRect(cr, kHubX - 14, base - 52, 28, 52, 12);
    // The door stands on the tower's foot. Two windows sit 46 and 100 px below the hub.
    FillLinear(cr, 0, base - 52, 0, base, {{0, Lighter(pal::Azure, 0.1)}, {1, Darker(pal::Azure, 0.25)}});
    for (double wy : {kHubY + 46, kHubY + 100}) {
        RoundedRect(cr, kHubX - 9, wy, 18, 24, 8);
        Fill(cr, Mix(pal::GoldLight, pal::Sun, 0.4));
    }
    cairo_move_to(cr, kHubX - 44, kHubY + 136);
    cairo_line_to(cr, kHubX + 44, kHubY + 136);
    Stroke(cr, pal::WoodDark, 3);
    // The cap.
    cairo_move_to(cr, kHubX - 46, kHubY + 24);
    // The cap rises to 38 px above the hub. The sails picture is centred on the hub, which lies
    // inside the cap.
    cairo_curve_to(cr, kHubX - 44, kHubY - 20, kHubX - 18, kHubY - 36, kHubX, kHubY - 38);
    cairo_curve_to(cr, kHubX + 18, kHubY - 36, kHubX + 44, kHubY - 20, kHubX + 46, kHubY + 24);
    cairo_close_path(cr);
    FillLinear(cr, kHubX - 46, 0, kHubX + 46, 0, {{0, Lighter(pal::Coral, 0.15)}, {1, Darker(pal::Coral, 0.35)}});
    // The storm ridge veil is 0.28.
    Veil(cr, 0.28);
}

// The windmill's four lattice sails round their hub at the picture's centre.
void SaveSails(Pack& pack, const std::string& rel) {
    // A 340 x 340 picture with the hub at its centre (170, 170), which is the ROTIMAGE Handle.
    // Sails of length 156 fit inside.
    const int size = 340;
    Canvas cv(size, size);
    cairo_t* cr = cv.cr();
    const double c = size / 2.0, len = 156;
    for (int k = 0; k < 4; ++k) {
        cairo_save(cr);
        cairo_translate(cr, c, c);
        // The sails are turned to 45, 135, 225 and 315 degrees, an X at rest.
        cairo_rotate(cr, Rad(45 + k * 90));
        // The stock from the hub, and the lattice frame on one side of it.
        RoundedRect(cr, -4, -len, 8, len, 3);
        Fill(cr, pal::WoodDark);
        // The lattice lies 4 to 34 px to one side of the stock, from 4 px short of the tip to 30
        // px from the hub.
        cairo_rectangle(cr, 4, -len + 4, 30, len - 34);
        Fill(cr, WithAlpha(pal::Cream, 0.85));
        cairo_rectangle(cr, 4, -len + 4, 30, len - 34);
        // Cross bars every 14 px, from the tip end to 30 px short of the hub: 9 per sail.
        for (double y = -len + 4; y < -30; y += 14) {
            cairo_move_to(cr, 4, y);
            cairo_line_to(cr, 34, y);
        }
        cairo_move_to(cr, 19, -len + 4);
        cairo_line_to(cr, 19, -30);
        Stroke(cr, pal::Wood, 2);
        cairo_restore(cr);
    }
    // The hub is drawn last, over the four stocks' inner ends.
    Circle(cr, c, c, 13);
    FillLit(cr, c, c, 13, Lighter(pal::WoodDark, 0.4), pal::WoodDark, Darker(pal::WoodDark, 0.3));
    cairo_new_path(cr);
    pack.SavePng(rel, cv);
}

// A fork of lightning from the cloud base to the hills, in a wide glow.
void SaveLightning(Pack& pack, const std::string& rel) {
    // A 420 x 380 picture. The bolt drops from y 20 at 52% of the width to 30 px above the bottom.
    const int w = 420, h = 380;
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    // A wide glow around the cloud base and a flatter one near the bottom where the bolt strikes.
    PaintGlow(cr, w * 0.5, h * 0.32, w * 0.5, WithAlpha(Mix(pal::Sky, pal::White, 0.5), 0.6), h * 0.34);
    PaintGlow(cr, w * 0.52, h * 0.9, w * 0.3, WithAlpha(Mix(pal::Sky, pal::White, 0.5), 0.35), h * 0.1);
    Rng rng(131, 3);
    // The lambda takes itself as its last argument so it can call itself for branches. Each call
    // gathers its points in a local vector, so a branch's strokes do not mix with the trunk's
    // path.
    auto bolt = [&](double x, double y, double endY, double width, int depth, auto& self) -> void {
        std::vector<std::pair<double, double>> pts = {{x, y}};
        // Each step drops 18 to 34 px and moves up to 20 px sideways. The last point is clamped to
        // endY.
        while (y < endY) {
            y += rng.Range(18, 34);
            x += rng.Range(-20, 20);
            pts.push_back({x, std::min(y, endY)});
            // Up to two levels of branches, with an 18% chance at each step. A branch runs 40 to
            // 90 px, is 55% as wide, and is stroked before its parent, which then draws over it.
            if (depth < 2 && rng.Next() < 0.18)
                self(x, y, y + rng.Range(40, 90), width * 0.55, depth + 1, self);
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < pts.size(); ++i)
                (i ? cairo_line_to : cairo_move_to)(cr, pts[i].first, pts[i].second);
            if (pass == 0)
                Stroke(cr, WithAlpha(Lighter(pal::Sky, 0.5), 0.5), width * 3);
            else
                Stroke(cr, pal::White, width);
        }
    };
    bolt(w * 0.52, 20, h - 30, 3.2, 0, bolt);
    pack.SavePng(rel, cv, SheetBackdrop::Dark);
}

// Set 5 writes the storm ridge, the sails, the lightning, three storm clouds and two swallow
// frames, then the scene.
void MakeWindmillRidge(Pack& pack) {
    const int set = 5;
    const std::string dir = SetDir(set);
    {
        Canvas cv(kW, kH);
        PaintWindmillRidge(cv);
        pack.SaveJpeg(dir + "back.jpg", cv);
    }
    SaveSails(pack, dir + "sails.png");
    SaveLightning(pack, dir + "lightning.png");
    const Rgba top = Mix(pal::Plum, pal::Stone, 0.5), bottom = Mix(pal::PlumDeep, pal::Stone, 0.2),
               rim = WithAlpha(pal::Stone, 0.4);
    SaveCloud(pack, dir + "cloud-0.png", 300, 100, 132, top, bottom, rim);
    SaveCloud(pack, dir + "cloud-1.png", 240, 84, 133, top, bottom, rim);
    SaveCloud(pack, dir + "cloud-2.png", 360, 110, 134, Mix(top, pal::Stone, 0.3), bottom, rim);
    SaveBird(pack, dir + "swallow-0.png", 2, true);
    SaveBird(pack, dir + "swallow-1.png", 2, false);

    SceneFile f;
    f.Picture("back.jpg", 0, 0);
    // The lightning picture is placed at (70, 76), over the rain-clipped area on the left.
    f.Object("LIGHTNING").Url("lightning.png").Key("Dim", {70, 76}).Key("RGB", {235, 240, 255, 1});
    // The storm clouds' Speed of 0.5 to 0.9 is faster than the calmer sets' cloud areas.
    f.Object("CLOUDAREA")
        .Key("Dim", {-380, 30, kW + 380 + 160, 170})
        .Key("Speed", {0.5, 0.9})
        .Key("Alpha", {0.75, 0.95})
        .Key("Emission", {5000, 9000, 1})
        .Images({"cloud-0.png", "cloud-1.png", "cloud-2.png"});
    // Swallows fly lower, from y 350, and faster than the other sets' birds.
    f.Object("BIRDROUTE")
        .Key("Dim", {-90, 350, 50, 160})
        .Key("TargetDim", {Design(1420), 250, 60, 220})
        .Key("Speed", {0.0026, 0.0036})
        .Key("Rotation", {0})
        .Key("Emission", {5000, 11000, 700, 1, 3})
        .Images({"swallow-0.png", "swallow-1.png"});
    // The sails rotate about their hub. Dim is the painted hub, Handle is the picture's centre.
    f.Object("ROTIMAGE")
        .Url("sails.png")
        .Key("Dim", {kHubX, kHubY})
        .Key("Handle", {170, 170})
        .Key("Rotation", {0, 20, 0.004});
    WriteScene(pack, set, f);
}

// ---- 6: the old mill by the waterfall ----

constexpr double kFallX = 258, kFallTop = 176, kFallFoot = 552;

// A rough rock face: overlapping rounded slabs in stone greys with moss on top.
void RockFace(Canvas& cv, double x0, double x1, double top, double bottom, unsigned seed) {
    // Each face gets its own Rng from seed, so the slabs stay the same between runs.
    cairo_t* cr = cv.cr();
    Rng rng(seed, 41);
    const Rgba rock = Mix(pal::Stone, pal::Plum, 0.3);
    for (int i = 0; i < 46; ++i) {
        const double w = rng.Range(60, 130), h = rng.Range(40, 90);
        // Slabs may start 30 px outside either side and reach down to half their own height above
        // the bottom. The caller's clip trims them.
        const double x = rng.Range(x0 - 30, x1 - w + 30), y = rng.Range(top, bottom - h * 0.5);
        RoundedRect(cr, x, y, w, h, 16);
        // A diagonal gradient lights each slab from its top-left.
        FillLinear(cr, x, y, x + w, y + h, {{0, Lighter(rock, 0.18)}, {1, Darker(rock, 0.25)}});
        RoundedRect(cr, x, y, w, h, 16);
        Stroke(cr, WithAlpha(Darker(rock, 0.45), 0.6), 1.5);
        // A moss ellipse along each slab's top edge.
        Ellipse(cr, x + w * 0.45, y + 6, w * 0.35, 6);
        Fill(cr, WithAlpha(Mix(pal::Leaf, pal::Teal, 0.3), 0.85));
    }
}

// A fern: fronds of small leaves fanning from (x, y).
void Fern(cairo_t* cr, double x, double y, double s, unsigned seed) {
    // The fronds' jitter comes from an Rng built from seed. Callers pass the x position.
    Rng rng(seed, 43);
    for (int f = 0; f < 5; ++f) {
        // Five fronds from -150 to -30 degrees, 30 degrees apart with up to 8 degrees of jitter,
        // fanning upward.
        const double a = Rad(-150 + f * 30 + rng.Range(-8, 8));
        for (int k = 1; k <= 6; ++k) {
            const double d = s * k / 6.0;
            // Six leaves along each frond, shrinking toward the tip. Each leaf is turned 90
            // degrees from its frond's direction.
            Leaf(cr, x + std::cos(a) * d, y + std::sin(a) * d, s * 0.12 * (1.2 - k / 7.0), (a * 180 / kPi) + 90);
        }
        Fill(cr, f % 2 ? pal::Leaf : Darker(pal::Leaf, 0.2));
    }
}

// Paints the waterfall: sky, clouds, two wooded hills, the cliff, the falling sheet, the banks and
// stream, foam, plants, the mill with its wheel, and the veil.
void PaintWaterfall(Canvas& cv) {
    cairo_t* cr = cv.cr();
    const double horizon = 420;
    // The sky covers the whole height, so its stops are placed at 0.6 and 1.0 of horizon / kH,
    // about 0.33 and 0.55. The last colour then carries on to the bottom.
    Sky(cr, 0, kH, {{0, pal::SkyTop}, {0.6 * horizon / kH, pal::Sky}, {horizon / kH, Mix(pal::SkyLow, pal::Leaf, 0.15)}, {1, Mix(pal::SkyLow, pal::Leaf, 0.15)}});
    PaintCloud(cv, 760, 150, 280, 66, 141, pal::White, Hex(0xDDEBF5), WithAlpha(pal::Azure, 0.2));
    PaintCloud(cv, 1180, 110, 200, 50, 142, pal::White, Hex(0xDDEBF5), WithAlpha(pal::Azure, 0.2));
    // Wooded hills behind.
    RidgePath(cr, 0, kW, kH, 400, 36, 2.2, 0.004);
    Fill(cr, Mix(pal::Leaf, pal::Sky, 0.45));
    RidgePath(cr, 0, kW, kH, 470, 28, 0.7, 0.006);
    Fill(cr, Mix(pal::Leaf, pal::Teal, 0.35));
    Rng rng(143, 2);
    // Trees 40 to 70 px apart along the nearer hill, standing 30 px down into it.
    for (double x = 380; x < 1000; x += rng.Range(40, 70))
        Tree(cv, x, RidgeY(x, 470, 28, 0.7, 0.006) + 30, rng.Range(70, 110), Mix(pal::Leaf, pal::Teal, 0.25));
    // The cliff on the left with trees on top; the waterfall pours from its notch.
    cairo_save(cr);
    // The cliff outline dips to the notch at the falls' top, kFallX ± 40 at y 176, where the water
    // leaves.
    cairo_move_to(cr, 0, 150);
    cairo_curve_to(cr, 100, 130, 200, 170, kFallX - 40, kFallTop);
    cairo_line_to(cr, kFallX + 40, kFallTop);
    cairo_curve_to(cr, 360, 170, 420, 240, 450, 600);
    cairo_line_to(cr, 0, 640);
    cairo_close_path(cr);
    // clip_preserve fills the cliff and keeps RockFace's slabs inside its outline until the
    // restore.
    cairo_clip_preserve(cr);
    FillLinear(cr, 0, 150, 0, 640, {{0, Mix(pal::Stone, pal::Plum, 0.2)}, {1, Mix(pal::Stone, pal::Plum, 0.45)}});
    RockFace(cv, 0, 450, 150, 640, 144);
    cairo_restore(cr);
    // Three trees on the cliff top, two left of the notch and one right of it.
    for (auto [tx, ty, ts] : {std::tuple{60.0, 160.0, 130.0}, {150.0, 168.0, 110.0}, {370.0, 190.0, 120.0}})
        Tree(cv, tx, ty, ts, Darker(pal::Leaf, 0.1));
    // The falling water: a bright sheet with streaks, spreading a little.
    auto sheet = [](cairo_t* c) {
        // The sheet widens from 32 px either side at the top to 50 at the foot.
        cairo_move_to(c, kFallX - 32, kFallTop);
        cairo_curve_to(c, kFallX - 40, kFallTop + 120, kFallX - 44, kFallFoot - 100, kFallX - 50, kFallFoot);
        cairo_line_to(c, kFallX + 50, kFallFoot);
        cairo_curve_to(c, kFallX + 44, kFallFoot - 100, kFallX + 40, kFallTop + 120, kFallX + 32, kFallTop);
        cairo_close_path(c);
    };
    // The glow around the sheet is drawn first, and the sheet covers its middle.
    cv.Glow(sheet, 10, WithAlpha(pal::White, 0.4));
    sheet(cr);
    FillLinear(cr, kFallX - 50, 0, kFallX + 50, 0,
               {{0, Mix(pal::Sky, pal::White, 0.4)}, {0.4, Mix(pal::Sky, pal::White, 0.75)}, {1, Mix(pal::Sky, pal::Teal, 0.35)}});
    // Sixteen streaks across the sheet. Each curves outward in proportion to its distance from the
    // middle, following the widening.
    for (int k = 0; k < 16; ++k) {
        const double fx = kFallX - 28 + k * 3.7 + rng.Range(-2, 2);
        cairo_move_to(cr, fx, kFallTop + rng.Range(0, 40));
        cairo_curve_to(cr, fx - (fx - kFallX) * 0.1, kFallTop + 200, fx + (fx - kFallX) * 0.3, kFallFoot - 120,
                       fx + (fx - kFallX) * 0.55, kFallFoot - rng.Range(0, 30));
        Stroke(cr, WithAlpha(pal::White, rng.Range(0.35, 0.7)), rng.Range(1.2, 2.6));
    }
    // The pool at the foot and the stream running off to the right, to the mill.
    auto stream = [&](cairo_t* c) {
        // The stream runs from the pool at the falls' foot, right under the mill and off the right
        // edge, between y 610 and 750.
        cairo_move_to(c, 60, kFallFoot + 10);
        cairo_curve_to(c, 200, kFallFoot - 10, 420, kFallFoot + 10, 470, 610);
        cairo_curve_to(c, 700, 640, 950, 640, kW, 650);
        cairo_line_to(c, kW, 750);
        cairo_curve_to(c, 950, 740, 600, 740, 300, 700);
        cairo_curve_to(c, 120, 680, 40, 650, 60, kFallFoot + 10);
        cairo_close_path(c);
    };
    // The grassy banks first.
    cairo_rectangle(cr, 0, 560, kW, kH - 560);
    // The banks are filled before the stream so the stream lies over them. The Shadow call gives
    // its edge a dark rim.
    FillLinear(cr, 0, 560, 0, kH, {{0, Mix(pal::Leaf, pal::Teal, 0.2)}, {1, Darker(pal::Leaf, 0.3)}});
    cv.Shadow(stream, 0, -3, 8, WithAlpha(Darker(pal::Leaf, 0.5), 0.5));
    stream(cr);
    FillLinear(cr, 0, kFallFoot, 0, 750, {{0, Mix(pal::Teal, pal::Sky, 0.45)}, {1, Mix(pal::Teal, pal::Azure, 0.4)}});
    cairo_save(cr);
    // The stream path is rebuilt as a clip, so the ripples stay inside the water.
    stream(cr);
    cairo_clip(cr);
    Ripples(cr, 145, 0, kW, kFallFoot, 750, WithAlpha(pal::White, 0.5), 200, 70);
    cairo_restore(cr);
    // Foam where the water lands.
    for (int k = 0; k < 14; ++k) {
        // Fourteen foam circles around the foot of the falls, drawn with the rng that also
        // jittered the streaks above.
        Circle(cr, kFallX + rng.Range(-60, 60), kFallFoot + rng.Range(0, 18), rng.Range(8, 18));
        Fill(cr, WithAlpha(pal::White, 0.55));
    }
    // Reeds and ferns on the banks.
    for (double x : {40.0, 380.0, 420.0, 930.0, 990.0})
        Fern(cr, x, 720 + 10 * std::sin(x), 60, static_cast<unsigned>(x));
    // Tufts along the far bank near y 610. Ferns on the near bank near y 720.
    for (double x : {150.0, 340.0, 1020.0})
        Tuft(cr, x, 610 + 6 * std::sin(x), 44, Darker(pal::Leaf, 0.15), static_cast<unsigned>(x));
    // The mill on the right bank, its wheel standing in the stream.
    {
        // The mill stands on the right bank at x 1070, with its ground at 612.
        const double mx = 1070, g = 612, mw = 190, mh = 150;
        HouseLook look;
        look.wall = pal::Cream;
        look.roof = pal::Tangerine;
        look.floors = 2;
        look.cols = 2;
        // The chimney behind the roof.
        cairo_rectangle(cr, mx + mw * 0.72, g - mh - 96, 22, 60);
        // The chimney is drawn before the house so the roof covers its foot.
        FillLinear(cr, mx + mw * 0.72, 0, mx + mw * 0.72 + 22, 0, {{0, Lighter(pal::Coral, 0.1)}, {1, Darker(pal::Coral, 0.35)}});
        House(cv, mx, g, mw, mh, look);
        // Timber framing over the walls.
        for (double fx = mx; fx <= mx + mw; fx += mw / 4) {
            // Five vertical beams, at every quarter of the width including both ends, and one beam
            // across the middle.
            cairo_move_to(cr, fx, g - mh);
            cairo_line_to(cr, fx, g);
        }
        cairo_move_to(cr, mx, g - mh / 2);
        cairo_line_to(cr, mx + mw, g - mh / 2);
        Stroke(cr, WithAlpha(pal::WoodDark, 0.7), 4);
        // The wheel.
        const double wx = mx - 10, wy = 640, wr = 92;
        // Even-odd filling of the two circles paints a 12 px ring. The rule is reset to winding
        // before the spokes and paddles.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        Circle(cr, wx, wy, wr);
        Circle(cr, wx, wy, wr - 12);
        FillLinear(cr, 0, wy - wr, 0, wy + wr, {{0, Lighter(pal::Wood, 0.15)}, {1, pal::WoodDark}});
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        for (int k = 0; k < 12; ++k) {
            const double a = Rad(k * 30 + 8);
            cairo_move_to(cr, wx, wy);
            // Each of the 12 spokes adds a line from the hub. Each paddle is a rectangle turned to
            // point along its spoke at the rim.
            cairo_line_to(cr, wx + std::cos(a) * (wr - 6), wy + std::sin(a) * (wr - 6));
            // The paddles round the rim.
            cairo_save(cr);
            cairo_translate(cr, wx + std::cos(a) * wr, wy + std::sin(a) * wr);
            cairo_rotate(cr, a);
            cairo_rectangle(cr, -12, -7, 22, 14);
            cairo_restore(cr);
        }
        SetColour(cr, pal::Wood);
        cairo_set_line_width(cr, 5);
        // The spokes and paddle outlines are stroked with the path kept, then the same path is
        // filled. The open spoke lines enclose no area, so only the paddles get the dark fill.
        cairo_stroke_preserve(cr);
        Fill(cr, pal::WoodDark);
        Circle(cr, wx, wy, 14);
        Fill(cr, Darker(pal::Stone, 0.3));
        // Water running off its lower paddles, and the stream's surface in front.
        for (int k = 0; k < 5; ++k) {
            cairo_move_to(cr, wx - 70 + k * 8, wy + 30 + k * 8);
            cairo_line_to(cr, wx - 76 + k * 8, wy + 80);
        }
        // Five white streaks off the lower paddles on the upstream side.
        Stroke(cr, WithAlpha(pal::White, 0.6), 3);
        cairo_save(cr);
        stream(cr);
        cairo_clip(cr);
        // Clipped to the stream, a flat teal glow and ripples in front of the wheel hide its lower
        // part under the water.
        PaintGlow(cr, wx, 730, wr + 50, WithAlpha(Mix(pal::Teal, pal::Sky, 0.4), 1.0), 40);
        Ripples(cr, 146, wx - wr - 30, wx + wr + 30, 700, 750, WithAlpha(pal::White, 0.5), 20, 60);
        cairo_restore(cr);
    }
    Veil(cr, 0.28);
}

// Set 6 writes the waterfall and two spray wisps, then the scene.
void MakeWaterfall(Pack& pack) {
    const int set = 6;
    const std::string dir = SetDir(set);
    {
        Canvas cv(kW, kH);
        PaintWaterfall(cv);
        pack.SaveJpeg(dir + "back.jpg", cv);
    }
    SaveMist(pack, dir + "spray-0.png", 192, 151, pal::White);
    SaveMist(pack, dir + "spray-1.png", 192, 152, Mix(pal::White, pal::Sky, 0.3));

    SceneFile f;
    f.Picture("back.jpg", 0, 0);
    // The particles fall from 4 px under the falls' top. Their Distance of 352 to 376 is the drop
    // kFallFoot - kFallTop (376) less up to 24.
    f.Object("WATERFALL")
        .Key("Dim", {kFallX, kFallTop + 4, 30, 4})
        .Key("Particles", {400})
        .Key("Distance", {kFallFoot - kFallTop - 24, kFallFoot - kFallTop})
        .Key("Spread", {10})
        .Key("LifeTime", {900, 1200})
        .Key("Emission", {30, 3})
        .Key("Size", {1});
    // The flow runs from near the pool at (340, 600) to (1060, 700), near the foot of the mill
    // wheel centred at (1060, 640).
    f.Object("WATERFLOW")
        .Key("Dim", {340, 600, 50, 16})
        .Key("Target", {1060, 700, 40, 16})
        .Key("Particles", {400})
        .Key("LifeTime", {4500, 6000})
        .Key("Emission", {60, 2})
        .Key("Size", {1})
        .Key("Alpha", {0.7});
    // The spray fog sits over the falls' foot, 160 px wide from 40 px above it. Speed may be
    // negative, so wisps drift both ways.
    f.Object("FOG")
        .Key("Dim", {kFallX - 80, kFallFoot - 40, 160, 60})
        .Key("Speed", {-0.1, 0.15})
        .Key("Alpha", {0.35, 0.6})
        .Key("Scale", {0.45, 0.75})
        .Key("Emission", {700, 1300, 2500, 4000, 1})
        .Images({"spray-0.png", "spray-1.png"});
    WriteScene(pack, set, f);
}


// ---- 7: the town hall square at evening ----

// The street runs into the distance toward this point on the right.
constexpr double kVanishX = 1120, kVanishY = 380;

struct Rect {
    // x, y is the top-left corner and w, h the size, in picture pixels.
    double x, y, w, h;
};

// The town hall's windows (lit in the evening), shared by the picture of the
// hall and the picture of their breathing light.
std::vector<Rect> TownHallWindows() {
    // Eight windows on the hall's two floors, four across at y 386 and 478, plus three small ones
    // in the drum at y 262: eleven in all. PaintTownHallSquare draws them and SaveWindowGlow
    // lights the same rectangles.
    std::vector<Rect> out;
    for (double wx : {122.0, 160.0, 338.0, 376.0})
        for (double wy : {386.0, 478.0})
            out.push_back({wx, wy, 24, 50});
    for (double wx : {232.0, 256.0, 280.0})
        out.push_back({wx, 262, 14, 30});
    return out;
}

// A point of the street's left (side -1) or right (1) house fronts, at depth s
// (1 near, toward 0 far) and height v (0 ground, 1 roof line).
std::pair<double, double> StreetFront(int side, double s, double v) {
    // A point on a front is interpolated from the vanishing point toward that side's near point by
    // the depth s.
    const double nearX = side < 0 ? 1004 : 1330;
    const double top = side < 0 ? 150 : 90, ground = side < 0 ? 742 : 800;
    const double y = ground + (top - ground) * v;
    // For side -1 at s 1, v 0 the point is (1004, 742). At s 0.5, v 1 it is (1062, 265). A depth
    // above 1, as the road uses with 1.05, lands beyond the near point.
    return {kVanishX + (nearX - kVanishX) * s, kVanishY + (y - kVanishY) * s};
}

// The street's lit windows (as quads) on both rows of house fronts.
std::vector<std::vector<std::pair<double, double>>> StreetWindows() {
    std::vector<std::vector<std::pair<double, double>>> out;
    // Each of the four houses per side runs between two of these depths. Its windows lie inside
    // that span.
    const double depths[] = {1.0, 0.66, 0.45, 0.31, 0.21};
    for (int side : {-1, 1})
        for (int h = 0; h < 4; ++h) {
            const double s0 = depths[h], s1 = depths[h + 1];
            for (int c = 0; c < 2; ++c)
                for (int f = 0; f < 3; ++f) {
                    // Each window column has three floors, one of which is always skipped, so each
                    // side keeps 16 of its 24 windows: 32 in all. Adding side > 0 shifts which
                    // floor is skipped on the right.
                    if ((h + c + f + (side > 0)) % 3 == 0)
                        continue;
                    // The two columns sit at 20–45% and 60–85% of the way from a house's near edge
                    // to its far edge.
                    const double a = s0 + (s1 - s0) * (0.2 + c * 0.4), b = s0 + (s1 - s0) * (0.45 + c * 0.4);
                    // Floors start at 12%, 39% and 66% of the front's height, and each window is
                    // 14% tall.
                    const double v0 = 0.12 + f * 0.27, v1 = v0 + 0.14;
                    out.push_back({StreetFront(side, a, v0), StreetFront(side, b, v0), StreetFront(side, b, v1),
                                   StreetFront(side, a, v1)});
                }
        }
    return out;
}

// After new_sub_path, cairo treats the first line_to as a move_to, so the quad starts cleanly at
// its first corner.
void QuadPath(cairo_t* cr, const std::vector<std::pair<double, double>>& q) {
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < q.size(); ++i)
        cairo_line_to(cr, q[i].first, q[i].second);
    cairo_close_path(cr);
}

// Paints the evening square: sky with stars and clouds, the houses behind, the paving, the
// receding street with its fronts, windows and lamps, then the town hall and the veil.
void PaintTownHallSquare(Canvas& cv) {
    cairo_t* cr = cv.cr();
    const double horizon = 440, ground = 586;
    // The sky covers the whole height. The stop at horizon / kH, about 0.57, and the one at 1
    // share a colour, so it holds below the horizon.
    Sky(cr, 0, kH,
        {{0, Mix(pal::Night, pal::Violet, 0.35)},
         {0.25, Mix(pal::Violet, pal::Plum, 0.4)},
         {0.45, Lighter(pal::Berry, 0.25)},
         {horizon / kH, Lighter(pal::Tangerine, 0.35)},
         {1, Lighter(pal::Tangerine, 0.35)}});
    Rng rng(161, 2);
    // Forty stars in the upper sky, between y 60 and 200.
    for (int i = 0; i < 40; ++i) {
        Circle(cr, rng.Range(0, kW), rng.Range(60, 200), rng.Range(0.8, 1.8));
        Fill(cr, WithAlpha(pal::White, rng.Range(0.4, 0.9)));
    }
    // Long thin clouds lit pink from below.
    for (auto [cx, cy, w] : {std::tuple{300.0, 240.0, 300.0}, {760.0, 200.0, 420.0}, {1180.0, 260.0, 260.0}}) {
        // Each cloud is two rounded strips, one above the other, lit by one gradient.
        RoundedRect(cr, cx - w / 2, cy, w, 12, 6);
        RoundedRect(cr, cx - w / 3, cy - 8, w * 0.5, 12, 6);
        FillLinear(cr, 0, cy - 8, 0, cy + 12, {{0, Lighter(pal::Violet, 0.4)}, {1, Lighter(pal::Coral, 0.5)}});
    }
    // Houses behind the square, their windows lit.
    for (double x = 380; x < 1000; x += 125) {
        // Five houses at x 380, 505, 630, 755 and 880, all with lit windows. The even x positions,
        // 380, 630 and 880, get gables.
        HouseLook look;
        look.wall = Mix(Hex(0xE9E1F7), pal::Plum, 0.3);
        look.roof = Mix(pal::Coral, pal::Plum, 0.4);
        look.floors = 3;
        look.cols = 2;
        look.lit = true;
        look.gable = static_cast<int>(x) % 2 == 0;
        House(cv, x, ground, 118, 230, look);
    }
    // The square's paving, with pools of lamplight.
    cairo_rectangle(cr, 0, ground, kW, kH - ground);
    FillLinear(cr, 0, ground, 0, kH, {{0, Mix(pal::Stone, pal::Plum, 0.45)}, {1, Mix(pal::Stone, pal::PlumDeep, 0.6)}});
    // The spacing grows by 25% each row, so the lines crowd toward the back of the square.
    for (double y = ground + 10, step = 12; y < kH; y += step, step *= 1.25) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kW, y);
        Stroke(cr, WithAlpha(pal::PlumDeep, 0.35), 1.2);
    }
    // The street into the distance on the right: the road, then the house fronts.
    cairo_move_to(cr, kVanishX, kVanishY);
    // The road is a triangle from the vanishing point to both fronts' ground at depth 1.05: about
    // (998, 760) on the left and (1340, 821) on the right, below the picture's edge.
    cairo_line_to(cr, StreetFront(-1, 1.05, 0).first, StreetFront(-1, 1.05, 0).second);
    cairo_line_to(cr, StreetFront(1, 1.05, 0).first, StreetFront(1, 1.05, 0).second);
    cairo_close_path(cr);
    FillLinear(cr, 0, kVanishY, 0, kH, {{0, Mix(pal::Stone, pal::Plum, 0.4)}, {1, Mix(pal::Stone, pal::PlumDeep, 0.55)}});
    // Centre dashes at depths 0.2, 0.27, 0.36, 0.49, 0.66 and 0.90, each 15% long and thicker with
    // depth.
    for (double s = 0.2; s < 1.1; s *= 1.35) {
        const double y0 = kVanishY + 400 * s, y1 = kVanishY + 400 * s * 1.15;
        cairo_move_to(cr, kVanishX + 90 * s, y0);
        cairo_line_to(cr, kVanishX + 90 * s * 1.15, y1);
        Stroke(cr, WithAlpha(pal::Cream, 0.7), 1 + 4 * s);
    }
    const Rgba fronts[] = {Hex(0xF9D1C9), Hex(0xFFE2B8), Hex(0xDDF1E4), Hex(0xE9E1F7)};
    // The last depth of 0.0 lets the farthest house reach the vanishing point.
    const double depths[] = {1.0, 0.66, 0.45, 0.31, 0.21, 0.0};
    for (int side : {-1, 1})
        for (int h = 4; h >= 0; --h) {
            const double s0 = depths[h], s1 = depths[h + 1];
            // Odd houses stop 12% lower, so the roof line steps.
            const double roof = 1.0 - (h % 2) * 0.12;
            std::vector<std::pair<double, double>> q = {StreetFront(side, s0, 0), StreetFront(side, s1, 0),
                                                        StreetFront(side, s1, roof), StreetFront(side, s0, roof)};
            QuadPath(cr, q);
            // Right-side fronts take 10% more plum, which darkens that side.
            SetColour(cr, Mix(fronts[(h + (side > 0)) % 4], pal::Plum, 0.35 + 0.1 * (side > 0)));
            cairo_fill(cr);
            QuadPath(cr, q);
            Stroke(cr, WithAlpha(pal::PlumDeep, 0.6), 1.5);
            // The eaves.
            std::vector<std::pair<double, double>> e = {StreetFront(side, s0, roof), StreetFront(side, s1, roof),
                                                        StreetFront(side, s1, roof + 0.05), StreetFront(side, s0, roof + 0.05)};
            // The eaves are a strip 5% of the front's height above each house's roof line.
            QuadPath(cr, e);
            Fill(cr, Mix(pal::Coral, pal::Plum, 0.45));
        }
    // The windows are drawn from StreetWindows, the same list SaveWindowGlow lights, so the glow
    // lands on them.
    for (const auto& q : StreetWindows()) {
        QuadPath(cr, q);
        FillLinear(cr, 0, q[2].second, 0, q[0].second, {{0, pal::GoldLight}, {1, pal::Sun}});
    }
    // Street lamps down the left pavement, smaller with distance.
    for (double s : {0.95, 0.55, 0.33}) {
        // Three lamps on the left pavement at depths 0.95, 0.55 and 0.33. Position, offset and
        // height all scale with depth.
        const auto [lx, ly] = StreetFront(-1, s, 0);
        LampPost(cv, lx + 26 * s, ly + 14 * s, 220 * s, true);
    }
    // The town hall: wings, a portico with columns, a drum and the golden dome.
    const Rgba wall = pal::Cream;
    // The shadow rectangle starts at y 330, above the wall's top at 350, so it also covers the
    // cornice.
    cv.Shadow([&](cairo_t* c) { cairo_rectangle(c, 110, 330, 310, ground - 330); }, 5, 3, 10, WithAlpha(pal::Night, 0.4));
    cairo_rectangle(cr, 110, 350, 310, ground - 350);
    FillLinear(cr, 0, 350, 0, ground, {{0, Mix(wall, pal::Berry, 0.12)}, {1, Mix(wall, pal::Plum, 0.3)}});
    cairo_rectangle(cr, 104, 336, 322, 18);
    FillLinear(cr, 0, 336, 0, 354, {{0, Lighter(pal::Violet, 0.1)}, {1, Darker(pal::Violet, 0.3)}});
    // The drum and dome.
    cairo_rectangle(cr, 218, 250, 94, 90);
    FillLinear(cr, 218, 0, 312, 0, {{0, Mix(wall, pal::Berry, 0.15)}, {1, Mix(wall, pal::Plum, 0.35)}});
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 265, 252);
    cairo_scale(cr, 60, 74);
    // The dome is a half-ellipse 60 wide and 74 tall over the drum's top at 252, from the unit arc
    // scaled inside save and restore.
    cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
    cairo_restore(cr);
    cairo_close_path(cr);
    FillLinear(cr, 205, 178, 325, 252, {{0, pal::GoldLight}, {0.5, pal::Gold}, {1, Darker(pal::Gold, 0.35)}});
    // Five ribs curve from near the top down to the drum, spreading with k.
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, 265 + k * 12, 180);
        cairo_curve_to(cr, 265 + k * 22, 200, 265 + k * 27, 230, 265 + k * 28, 252);
    }
    Stroke(cr, WithAlpha(Darker(pal::Gold, 0.4), 0.6), 1.5);
    RoundedRect(cr, 256, 162, 18, 20, 4);
    Fill(cr, pal::Gold);
    cairo_move_to(cr, 265, 162);
    cairo_line_to(cr, 265, 120);
    Stroke(cr, Darker(pal::Stone, 0.3), 2.5);
    Poly(cr, {266, 121, 292, 127, 266, 136});
    Fill(cr, pal::Berry);
    // The portico: a pediment on four columns.
    Poly(cr, {196, 372, 265, 330, 334, 372});
    FillLinear(cr, 0, 330, 0, 372, {{0, Mix(wall, pal::Berry, 0.1)}, {1, Mix(wall, pal::Plum, 0.25)}});
    Poly(cr, {196, 372, 265, 330, 334, 372});
    Stroke(cr, Mix(wall, pal::Plum, 0.5), 2);
    // Four columns 38 px apart from x 208, each ending 12 px above the ground, on the steps.
    for (int k = 0; k < 4; ++k) {
        const double colX = 208 + k * 38;
        RoundedRect(cr, colX, 376, 14, ground - 388, 3);
        FillLinear(cr, colX, 0, colX + 14, 0, {{0, Lighter(wall, 0.3)}, {1, Mix(wall, pal::Plum, 0.35)}});
    }
    // The door behind the columns, and the steps.
    RoundedRect(cr, 250, ground - 74, 30, 62, 10);
    FillLinear(cr, 0, ground - 74, 0, ground, {{0, Lighter(pal::Violet, 0.1)}, {1, Darker(pal::Violet, 0.3)}});
    // Three steps, each lower and 20 px wider than the one above.
    for (int k = 0; k < 3; ++k) {
        cairo_rectangle(cr, 180 - k * 10, ground - 12 + k * 8, 170 + k * 20, 8);
        Fill(cr, Mix(pal::Stone, pal::Plum, 0.15 + k * 0.08));
    }
    for (const Rect& w : TownHallWindows())
        Window(cr, w.x, w.y, w.w, w.h, true, Mix(wall, pal::Plum, 0.2), true);
    LampPost(cv, 350, 700, 230, true);
    // The evening veil is the strongest of the sets, at 0.32.
    Veil(cr, 0.32);
}

// The town hall's and the street's windows as soft light, to breathe over the picture.
void SaveWindowGlow(Pack& pack, const std::string& rel, double x0, double y0, int w, int h, bool hall) {
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    // Shifting the origin by (-x0, -y0) lets the glows be drawn at picture coordinates. The
    // PULSEIMAGE Dims of {100, 240} and {990, 160} then put them back in place.
    cairo_translate(cr, -x0, -y0);
    if (hall) {
        for (const Rect& r : TownHallWindows())
            PaintGlow(cr, r.x + r.w / 2, r.y + r.h / 2, r.h * 0.9, WithAlpha(pal::GoldLight, 0.55), r.h * 0.75);
    } else {
        for (const auto& q : StreetWindows()) {
            double cx = 0, cy = 0;
            for (auto [qx, qy] : q) {
                // The average of the quad's four corners gives its centre.
                cx += qx / 4;
                cy += qy / 4;
            }
            // size combines the quad's bottom edge length across x and its right edge height.
            const double size = std::hypot(q[1].first - q[0].first, q[2].second - q[1].second);
            // Nearer windows are bigger quads and so get bigger glows. The extra 4 px keeps the
            // farthest ones visible.
            PaintGlow(cr, cx, cy, size * 1.2 + 4, WithAlpha(pal::GoldLight, 0.55));
        }
    }
    pack.SavePng(rel, cv, SheetBackdrop::Dark);
}

// A little car seen from the front (lamps lit) or from behind (red lamps),
// 150 x 120, standing on the picture's bottom middle.
void SaveCarView(Pack& pack, const std::string& rel, const Rgba& body, bool front, bool cab) {
    // The car stands on the picture's bottom middle. DriveIntoDepth is given w 150 and h 120,
    // which match this canvas.
    Canvas cv(150, 120);
    cairo_t* cr = cv.cr();
    // Tyres under the body.
    RoundedRect(cr, 22, 88, 24, 30, 6);
    RoundedRect(cr, 104, 88, 24, 30, 6);
    Fill(cr, pal::PlumDeep);
    // Body and cabin.
    auto cabin = [](cairo_t* c) {
        cairo_move_to(c, 34, 56);
        cairo_curve_to(c, 38, 24, 48, 16, 75, 16);
        cairo_curve_to(c, 102, 16, 112, 24, 116, 56);
        cairo_close_path(c);
    };
    cabin(cr);
    FillLinear(cr, 0, 16, 0, 56, {{0, Lighter(body, 0.15)}, {1, body}});
    cairo_move_to(cr, 44, 54);
    cairo_curve_to(cr, 47, 30, 54, 24, 75, 24);
    cairo_curve_to(cr, 96, 24, 103, 30, 106, 54);
    cairo_close_path(cr);
    FillLinear(cr, 0, 24, 0, 54, {{0, Mix(pal::Violet, pal::Sky, 0.4)}, {1, Mix(pal::Plum, pal::Night, 0.3)}});
    if (front) {
        // The driver.
        Circle(cr, 88, 40, 7);
        Fill(cr, Hex(0xF3C9A5));
        Capsule(cr, 88, 52, 88, 60, 10, 10);
        Fill(cr, Mix(pal::Azure, pal::Plum, 0.3));
    }
    RoundedRect(cr, 10, 52, 130, 46, 16);
    FillLinear(cr, 0, 52, 0, 98, {{0, Lighter(body, 0.2)}, {1, Darker(body, 0.3)}});
    RoundedRect(cr, 10, 52, 130, 46, 16);
    Stroke(cr, Darker(body, 0.55), 2);
    // A cab gets a roof sign and a two-row chequer band across the body.
    if (cab) {
        RoundedRect(cr, 60, 6, 30, 12, 3);
        Fill(cr, pal::Cream);
        for (int k = 0; k < 6; ++k) {
            cairo_rectangle(cr, 12 + k * 21.3, 70, 10.6, 6);
            cairo_rectangle(cr, 22.6 + k * 21.3, 76, 10.6, 6);
        }
        Fill(cr, WithAlpha(pal::Ink, 0.7));
    }
    // Lamps: bright white-gold in front with a halo, red behind.
    for (double lx : {30.0, 120.0}) {
        // The lamps sit at x 30 and 120: bright with a halo in front, red at the back.
        if (front) {
            PaintGlow(cr, lx, 70, 20, WithAlpha(pal::GoldLight, 0.7));
            Circle(cr, lx, 70, 9);
            FillLit(cr, lx, 70, 9, pal::White, Hex(0xFFFBEA), pal::GoldLight);
        } else {
            PaintGlow(cr, lx, 68, 16, WithAlpha(pal::Coral, 0.7));
            RoundedRect(cr, lx - 9, 62, 18, 12, 4);
            FillLit(cr, lx, 68, 10, Lighter(pal::Coral, 0.5), pal::Coral, Darker(pal::Coral, 0.3));
        }
        // Clears any path FillLit left before the next lamp.
        cairo_new_path(cr);
    }
    // Grille or plate, and the bumper.
    if (front) {
        RoundedRect(cr, 52, 64, 46, 20, 6);
        Fill(cr, Darker(body, 0.45));
        for (double gx = 58; gx < 96; gx += 7) {
            cairo_move_to(cr, gx, 67);
            cairo_line_to(cr, gx, 81);
        }
        Stroke(cr, Lighter(pal::Stone, 0.3), 1.5);
    } else {
        RoundedRect(cr, 56, 72, 38, 12, 2);
        Fill(cr, pal::Cream);
    }
    // The bumper spans almost the full width at y 90 to 100.
    RoundedRect(cr, 6, 90, 138, 10, 5);
    FillLinear(cr, 0, 90, 0, 100, {{0, Lighter(pal::Stone, 0.4)}, {1, Darker(pal::Stone, 0.2)}});
    pack.SavePng(rel, cv);
}

// A car driving into the distance or out of it along a straight lane toward
// the vanishing point (vx, vy): it goes from depth `from` to depth `to` (1 where
// the lane's middle meets (nearX, nearY), toward 0 far away), growing or
// shrinking with the depth. Its picture is w x h, standing on its bottom middle.
// A car and its top-left corner keep to one line through the vanishing point,
// so moving and scaling together keep the perspective.
struct Drive {
    // The picture's name, relative to the set folder.
    std::string url;
    // vx, vy is the vanishing point. nearX, nearY is where the lane's middle meets the picture's
    // bottom at depth 1.
    double vx, vy, nearX, nearY;
    // from and to are the start and end depths, which are also the picture's start and end scale.
    // w and h are the picture's unscaled size.
    double from, to, w, h;
    double speed, speedDelta;  // progress per frame, and its change per frame
    double waitMin, waitMax;   // milliseconds between drives
};

// Writes a CAR block that moves a picture along one lane toward or away from the vanishing point,
// scaling it by depth.
void DriveIntoDepth(SceneFile& f, const Drive& d) {
    // dx and dy run from the vanishing point to the picture's top-left corner at depth 1, where
    // its bottom middle sits on (nearX, nearY). For car-front these are 1262 - 1120 - 75 = 67 and
    // 782 - 380 - 120 = 282.
    const double dx = d.nearX - d.vx - d.w / 2, dy = d.nearY - d.vy - d.h;
    // At depth s the top-left corner is the vanishing point plus s times (dx, dy), and the picture
    // is scaled by s, so its bottom middle stays on the lane. Car-front starts at (1128.04,
    // 413.84) and ends at (1187, 662), whose x goes through Design as 1016.
    f.Object("CAR")
        .Url(d.url)
        .Key("Dim", {d.vx + dx * d.from, d.vy + dy * d.from})
        .Key("Target", {Design(d.vx + dx * d.to), d.vy + dy * d.to})
        .Key("Scale", {d.from, d.to})
        .Key("Speed", {d.speed})
        .Key("SpeedDelta", {d.speedDelta})
        .Key("WaitTime", {d.waitMin, d.waitMax})
        .Key("Alpha", {0.12, 0.85})
        .Key("Sensitive", {1});
}

// Set 7 writes the town hall square, two window-glow pictures, three car views and three walkers,
// then the scene.
void MakeTownHallSquare(Pack& pack) {
    const int set = 7;
    const std::string dir = SetDir(set);
    {
        Canvas cv(kW, kH);
        PaintTownHallSquare(cv);
        pack.SaveJpeg(dir + "back.jpg", cv);
    }
    // The hall glow covers x 100 to 430 and y 240 to 540, around all eleven hall windows.
    SaveWindowGlow(pack, dir + "hall-windows.png", 100, 240, 330, 300, true);
    // The street glow covers x 990 to the right edge and y 160 to 720, around the street's lit
    // windows.
    SaveWindowGlow(pack, dir + "street-windows.png", 990, 160, 376, 560, false);
    SaveCarView(pack, dir + "car-front.png", pal::Teal, true, false);
    SaveCarView(pack, dir + "car-back.png", pal::Coral, false, false);
    SaveCarView(pack, dir + "cab-front.png", pal::Sun, true, true);
    PersonLook a, b, c;
    a.coat = Mix(pal::Berry, pal::Plum, 0.3);
    a.skirt = true;
    a.carry = 3;
    b.coat = Mix(pal::Azure, pal::Plum, 0.3);
    b.hat = true;
    c.coat = Mix(pal::Tangerine, pal::Plum, 0.25);
    c.hair = pal::Gold;
    const std::vector<Sprite> walkers = {SavePerson(pack, set, "walker-0.png", 100, 1, a),
                                         SavePerson(pack, set, "walker-1.png", 104, 1, b),
                                         SavePerson(pack, set, "walker-2.png", 96, 1, c)};
    // The walkers cross from off the left edge to x 640 in front of the hall. Their AlphaBorder is
    // set separately.
    const std::vector<std::pair<double, double>> square = {{-50, 662}, {300, 668}, {640, 664}};

    SceneFile f;
    f.Picture("back.jpg", 0, 0);
    // The hall's windows and the street's windows breathe with different Pulse values, so they do
    // not dim together.
    f.Object("PULSEIMAGE").Url("hall-windows.png").Key("Dim", {100, 240}).Additive().Key("Pulse", {0.45, 0.35, 0.006});
    f.Object("PULSEIMAGE").Url("street-windows.png").Key("Dim", {990, 160}).Additive().Key("Pulse", {0.4, 0.3, 0.0045});
    // Coming closer the cars speed up and going away they slow down, as things
    // moving at one pace seem to in the distance.
    DriveIntoDepth(f, {"car-front.png", kVanishX, kVanishY, 1262, 782, 0.12, 1.0, 150, 120, 0.0015, 0.00004, 2500, 7000});
    // car-back drives away on a lane left of car-front's, nearX 1090. Its dx is 1090 - 1120 - 75 =
    // -105, so it ends near (1107, 414).
    DriveIntoDepth(f, {"car-back.png", kVanishX, kVanishY, 1090, 782, 1.0, 0.12, 150, 120, 0.009, -0.000035, 3000, 8000});
    // The cab shares car-front's lane and depths but has a lower speed and longer waits.
    DriveIntoDepth(f, {"cab-front.png", kVanishX, kVanishY, 1262, 782, 0.12, 1.0, 150, 120, 0.0013, 0.00004, 5000, 11000});
    f.Object("ROUTE")
        .Quoted("Track", TrackText(square))
        .Key("Speed", {0.9 / TrackLength(square)})
        .Key("Emission", {6000, 12000})
        .Key("AlphaBorder", {0.03, 0.8})
        .Images(walkers);
    WriteScene(pack, set, f);
}

// ---- 8: the glassworks at dusk ----

constexpr double kKilnX = 258, kKilnBase = 656;
// The small furnace's glory hole is at (1126, 652). The furnace glow and its fire particles are
// placed from it.
constexpr double kFurnaceX = 1126, kFurnaceY = 652;

// A glass bottle or vase on a shelf: the glass tinted, with a bright edge.
void GlassPiece(cairo_t* cr, double cx, double base, double h, const Rgba& tint, int shape) {
    // Shape 0 is a narrow-necked bottle, shape 1 a flared vase and any other shape a round flask.
    // Their widths are 45%, 70% and 55% of the height.
    const double w = h * (shape == 0 ? 0.45 : shape == 1 ? 0.7 : 0.55);
    cairo_new_sub_path(cr);
    if (shape == 0) {
        cairo_move_to(cr, cx - w * 0.18, base - h);
        cairo_line_to(cr, cx + w * 0.18, base - h);
        cairo_line_to(cr, cx + w * 0.18, base - h * 0.62);
        cairo_curve_to(cr, cx + w * 0.5, base - h * 0.55, cx + w * 0.5, base - h * 0.45, cx + w * 0.5, base - h * 0.35);
        cairo_line_to(cr, cx + w * 0.5, base);
        cairo_line_to(cr, cx - w * 0.5, base);
        cairo_line_to(cr, cx - w * 0.5, base - h * 0.35);
        cairo_curve_to(cr, cx - w * 0.5, base - h * 0.45, cx - w * 0.5, base - h * 0.55, cx - w * 0.18, base - h * 0.62);
    } else if (shape == 1) {
        cairo_move_to(cr, cx - w * 0.3, base - h);
        cairo_line_to(cr, cx + w * 0.3, base - h);
        cairo_curve_to(cr, cx + w * 0.2, base - h * 0.7, cx + w * 0.6, base - h * 0.5, cx + w * 0.45, base - h * 0.1);
        cairo_line_to(cr, cx + w * 0.3, base);
        cairo_line_to(cr, cx - w * 0.3, base);
        cairo_line_to(cr, cx - w * 0.45, base - h * 0.1);
        cairo_curve_to(cr, cx - w * 0.6, base - h * 0.5, cx - w * 0.2, base - h * 0.7, cx - w * 0.3, base - h);
    } else {
        // The flask is a disc 40% of the height up from the base, plus a neck, both inside one
        // subpath.
        cairo_arc(cr, cx, base - h * 0.4, w * 0.5, 0, 2 * kPi);
        cairo_rectangle(cr, cx - w * 0.12, base - h, w * 0.24, h * 0.4);
    }
    cairo_close_path(cr);
    // The glass is filled across its width, from a light edge through the tint to a dark edge, at
    // 80–90% alpha.
    FillLinear(cr, cx - w / 2, 0, cx + w / 2, 0, {{0, WithAlpha(Lighter(tint, 0.4), 0.9)}, {0.5, WithAlpha(tint, 0.8)}, {1, WithAlpha(Darker(tint, 0.35), 0.9)}});
    // A white strip on the left side is the glass's highlight.
    RoundedRect(cr, cx - w * 0.3, base - h * 0.5, w * 0.12, h * 0.35, w * 0.06);
    Fill(cr, WithAlpha(pal::White, 0.6));
}

// The glasses on the shop's three shelves: tint, shape and where their glint sits.
struct Glass {
    // x is the centre, base the bottom and h the height, all in picture pixels.
    double x, base, h;
    // tint indexes a six-colour list in PaintGlassworks. shape is GlassPiece's shape.
    int tint, shape;
};
// The painted shelf and the SHINES block both call this and rebuild the list from an Rng with the
// same arguments, so the glints land on the glasses only as long as that yields the same sequence.
std::vector<Glass> ShelfGlasses() {
    std::vector<Glass> out;
    Rng rng(181, 3);
    // Three shelves 48 px apart, at 436, 484 and 532, each filled from x 1044 in steps of 20 to 30
    // px up to 1196.
    for (int shelf = 0; shelf < 3; ++shelf) {
        const double base = 436 + shelf * 48;
        for (double x = 1044; x < 1196; x += rng.Range(20, 30))
            out.push_back({x, base, rng.Range(26, 40), static_cast<int>(rng.Next() * 6), static_cast<int>(rng.Next() * 3)});
    }
    return out;
}

// Paints the dusk glassworks: sky and glow, the factory district, the yard and cobbles, the kiln,
// firewood, lanterns, the glassworks building, the furnace and the veil.
void PaintGlassworks(Canvas& cv) {
    cairo_t* cr = cv.cr();
    const double horizon = 446, ground = 600;
    Sky(cr, 0, kH,
        {{0, Mix(pal::Night, pal::Plum, 0.6)},
         {0.3, Mix(pal::Violet, pal::Plum, 0.3)},
         {0.48, Lighter(pal::Coral, 0.3)},
         {horizon / kH, Lighter(pal::Tangerine, 0.45)},
         {1, Lighter(pal::Tangerine, 0.45)}});
    // A wide dusk glow over the horizon, squashed to 200 px tall.
    PaintGlow(cr, 760, horizon, 500, WithAlpha(pal::GoldLight, 0.45), 200);
    // The factory roofs and chimneys of the district, dark against the dusk.
    const Rgba far = Mix(pal::Plum, pal::Night, 0.2);
    Rng rng(182, 4);
    // Factory blocks from x 300 to 1040, each reaching 120 px below the horizon line, which the
    // yard later covers.
    for (double x = 300; x < 1040; x += rng.Range(50, 90)) {
        const double h = rng.Range(60, 140), w = rng.Range(60, 110);
        cairo_rectangle(cr, x, horizon + 40 - h, w, h + 120);
        Poly(cr, {x, horizon + 40 - h, x + w * 0.5, horizon + 40 - h - 20, x + w, horizon + 40 - h});
        Fill(cr, far);
        // About half the blocks get a chimney.
        if (rng.Next() < 0.5) {
            cairo_rectangle(cr, x + w * 0.6, horizon + 40 - h - 80, 14, 80);
            Fill(cr, far);
        }
        for (int k = 0; k < 3; ++k) {
            cairo_rectangle(cr, x + 10 + k * 18, horizon + 60 - h + rng.Range(0, 40), 8, 10);
            // Each window is lit at 0.8 with chance 0.6, and otherwise filled with alpha 0, which
            // paints nothing.
            Fill(cr, WithAlpha(pal::GoldLight, rng.Next() < 0.6 ? 0.8 : 0.0));
        }
    }
    // The yard.
    cairo_rectangle(cr, 0, ground - 20, kW, kH - ground + 20);
    FillLinear(cr, 0, ground - 20, 0, kH, {{0, Mix(Mix(pal::Stone, pal::Wood, 0.35), pal::Plum, 0.4)}, {1, Mix(pal::WoodDark, pal::Plum, 0.5)}});
    // The cobbles start 30 px below the yard's edge, from 630.
    Cobbles(cr, ground + 30, kH, Mix(Mix(pal::Stone, pal::Wood, 0.3), pal::PlumDeep, 0.55), 183);
    // The kiln on the left: a brick dome with its chimney and its glowing mouth.
    const Rgba brick = Mix(pal::Coral, pal::WoodDark, 0.45);
    // The chimney is drawn before the dome, which covers its lower part.
    cairo_rectangle(cr, kKilnX - 16, 110, 36, 340);
    FillLinear(cr, kKilnX - 16, 0, kKilnX + 20, 0, {{0, Lighter(brick, 0.15)}, {1, Darker(brick, 0.35)}});
    cairo_rectangle(cr, kKilnX - 22, 104, 48, 12);
    Fill(cr, Darker(brick, 0.3));
    auto dome = [](cairo_t* c) {
        cairo_move_to(c, kKilnX - 110, kKilnBase);
        cairo_curve_to(c, kKilnX - 112, kKilnBase - 150, kKilnX - 60, kKilnBase - 210, kKilnX, kKilnBase - 212);
        cairo_curve_to(c, kKilnX + 60, kKilnBase - 210, kKilnX + 112, kKilnBase - 150, kKilnX + 110, kKilnBase);
        cairo_close_path(c);
    };
    // The dome rises 212 px from the kiln's base and spans 110 px either side.
    cv.Shadow(dome, 6, 3, 10, WithAlpha(pal::Night, 0.45));
    dome(cr);
    FillLinear(cr, kKilnX - 110, 0, kKilnX + 110, 0, {{0, Lighter(brick, 0.2)}, {0.55, brick}, {1, Darker(brick, 0.4)}});
    cairo_save(cr);
    // Brick lines are clipped to the dome's outline until the restore.
    dome(cr);
    cairo_clip(cr);
    // Rows every 12 px from the dome's top at 444. Vertical joints are offset 12 px on rows where
    // int(y) % 24 is not zero, starting with 444.
    for (double y = kKilnBase - 212; y < kKilnBase; y += 12) {
        cairo_move_to(cr, kKilnX - 120, y);
        cairo_line_to(cr, kKilnX + 120, y);
        for (double x = kKilnX - 120 + (static_cast<int>(y) % 24 ? 12 : 0); x < kKilnX + 120; x += 24) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 12);
        }
    }
    Stroke(cr, WithAlpha(Darker(brick, 0.5), 0.45), 1.2);
    cairo_restore(cr);
    // The arched mouth, glowing from inside.
    auto mouth = [](cairo_t* c) {
        // The mouth is an arch 76 px wide and 72 px tall, filled from dark at its top to gold at
        // its foot.
        cairo_new_sub_path(c);
        cairo_move_to(c, kKilnX - 38, kKilnBase);
        cairo_line_to(c, kKilnX - 38, kKilnBase - 34);
        cairo_arc(c, kKilnX, kKilnBase - 34, 38, kPi, 2 * kPi);
        cairo_line_to(c, kKilnX + 38, kKilnBase);
        cairo_close_path(c);
    };
    mouth(cr);
    FillLinear(cr, 0, kKilnBase - 72, 0, kKilnBase, {{0, Darker(pal::Coral, 0.3)}, {0.5, pal::Tangerine}, {1, pal::GoldLight}});
    mouth(cr);
    Stroke(cr, Darker(brick, 0.5), 5);
    // A low warm glow spreads in front of the mouth, 120 wide and 60 tall.
    PaintGlow(cr, kKilnX, kKilnBase - 10, 120, WithAlpha(pal::Tangerine, 0.35), 60);
    // Stacked firewood beside it.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4 - r; ++k) {
            // A pile of 4, 3 and 2 logs, each row 16 px higher and 9 px further right than the one
            // below.
            const double lx = kKilnX + 128 + k * 18 + r * 9, ly = kKilnBase - 9 - r * 16;
            Circle(cr, lx, ly, 8.5);
            FillLit(cr, lx, ly, 8.5, Lighter(pal::Wood, 0.4), pal::Wood, pal::WoodDark);
            cairo_new_path(cr);
            Circle(cr, lx, ly, 4);
            Stroke(cr, WithAlpha(pal::WoodDark, 0.6), 1);
        }
    // The lantern on the kiln's wall.
    cairo_rectangle(cr, 170, 528, 20, 26);
    // This lantern spans x 170 to 190 and y 528 to 554. A FIREPLACE block in the scene sits inside
    // it at (180, 544).
    Fill(cr, pal::GoldLight);
    Poly(cr, {166, 528, 180, 516, 194, 528});
    Fill(cr, pal::PlumDeep);
    // The glassworks on the right: pink walls, a blue roof and the shop window.
    {
        // The glassworks runs from x 1010 to 1310 and from 300 down to the ground at 600. Its roof
        // peaks 120 px above.
        const double x = 1010, w = 300, top = 300;
        // A negative shadow offset, so the shadow falls to the left.
        cv.Shadow([&](cairo_t* c) { cairo_rectangle(c, x, top, w, ground - top); }, -5, 3, 10, WithAlpha(pal::Night, 0.4));
        cairo_rectangle(cr, x, top, w, ground - top);
        FillLinear(cr, 0, top, 0, ground, {{0, Mix(Lighter(pal::Berry, 0.6), pal::Plum, 0.15)}, {1, Mix(Lighter(pal::Berry, 0.5), pal::Plum, 0.35)}});
        Poly(cr, {x - 20, top + 2, x + w * 0.5, top - 120, x + w + 20, top + 2});
        FillLinear(cr, 0, top - 120, 0, top, {{0, Lighter(pal::Azure, 0.1)}, {1, Darker(pal::Azure, 0.35)}});
        // The gold round window in the gable is 46 px above the eaves. A SHINES point is placed at
        // its centre, (1160, 254).
        Circle(cr, x + w * 0.5, top - 46, 24);
        Fill(cr, pal::GoldLight);
        Circle(cr, x + w * 0.5, top - 46, 24);
        Stroke(cr, Darker(pal::Azure, 0.5), 4);
        GlassPiece(cr, x + w * 0.5, top - 30, 30, pal::Teal, 1);
        // The shop window with its lit shelves of glass.
        RoundedRect(cr, 1028, 380, 184, 168, 8);
        Fill(cr, Darker(pal::WoodDark, 0.1));
        RoundedRect(cr, 1034, 386, 172, 156, 6);
        // The shop window is filled with warm light, with the glasses in front of it.
        FillLinear(cr, 0, 386, 0, 542, {{0, Lighter(pal::GoldLight, 0.3)}, {1, Mix(pal::GoldLight, pal::Tangerine, 0.4)}});
        const Rgba tints[] = {pal::Berry, pal::Teal, pal::Sun, pal::Violet, pal::Azure, pal::Leaf};
        // tints has six entries, matching the six values ShelfGlasses draws for tint.
        for (const Glass& g : ShelfGlasses())
            GlassPiece(cr, g.x, g.base, g.h, tints[g.tint], g.shape);
        // The shelves are drawn after the glasses, so each 5 px board covers the glasses' bases.
        for (int shelf = 0; shelf < 3; ++shelf) {
            cairo_rectangle(cr, 1034, 436 + shelf * 48, 172, 5);
            Fill(cr, pal::Wood);
        }
        RoundedRect(cr, 1226, 450, 50, ground - 450, 10);
        FillLinear(cr, 0, 450, 0, ground, {{0, pal::Wood}, {1, pal::WoodDark}});
        // A lantern hung by the window.
        cairo_move_to(cr, 1018, 340);
        // The hanging lantern's glass spans x 1010 to 1026 and y 356 to 378. Its FIREPLACE block
        // sits at (1018, 370).
        cairo_line_to(cr, 1018, 356);
        Stroke(cr, pal::PlumDeep, 2);
        cairo_rectangle(cr, 1010, 356, 16, 22);
        Fill(cr, pal::GoldLight);
        Poly(cr, {1006, 356, 1018, 346, 1030, 356});
        Fill(cr, pal::PlumDeep);
    }
    // The small furnace in the yard with its glory hole.
    {
        // The furnace body is a rounded block 140 x 110, with its glory hole at the centre
        // constant.
        auto body = [](cairo_t* c) { RoundedRect(c, kFurnaceX - 70, kFurnaceY - 50, 140, 110, 30); };
        cv.Shadow(body, 5, 3, 8, WithAlpha(pal::Night, 0.45));
        body(cr);
        FillLinear(cr, kFurnaceX - 70, 0, kFurnaceX + 70, 0, {{0, Mix(Mix(pal::Stone, pal::Tangerine, 0.25), pal::Plum, 0.35)}, {1, Mix(pal::Stone, pal::PlumDeep, 0.8)}});
        Circle(cr, kFurnaceX, kFurnaceY, 17);
        // The glory hole is lit from white-gold at its centre.
        FillLit(cr, kFurnaceX, kFurnaceY, 17, Hex(0xFFFBEA), pal::GoldLight, pal::Tangerine);
        cairo_new_path(cr);
        Circle(cr, kFurnaceX, kFurnaceY, 17);
        Stroke(cr, Darker(pal::Stone, 0.6), 4);
        // A glassblower's pipe resting on it.
        cairo_move_to(cr, kFurnaceX + 40, kFurnaceY - 52);
        // The blowpipe rests on the furnace's top right edge.
        cairo_line_to(cr, kFurnaceX + 110, kFurnaceY - 90);
        Stroke(cr, Darker(pal::Stone, 0.4), 3);
    }
    // The glassworks veil is 0.32.
    Veil(cr, 0.32);
}

// Set 8 writes the glassworks and two glow pictures, then a scene of pulsing glows, four fire
// sources and the glints.
void MakeGlassworks(Pack& pack) {
    const int set = 8;
    const std::string dir = SetDir(set);
    {
        Canvas cv(kW, kH);
        PaintGlassworks(cv);
        pack.SaveJpeg(dir + "back.jpg", cv);
    }
    {
        // The kiln glow's centre at (120, 120) lands on (258, 636), 20 px above the kiln's base,
        // through Dim {kKilnX - 120, kKilnBase - 140}. Its core is 10 px lower.
        Canvas cv(240, 200);
        PaintGlow(cv.cr(), 120, 120, 116, WithAlpha(pal::Tangerine, 0.8), 80);
        PaintGlow(cv.cr(), 120, 130, 50, WithAlpha(pal::GoldLight, 0.8), 40);
        pack.SavePng(dir + "kiln-glow.png", cv, SheetBackdrop::Dark);
    }
    {
        // A 160 x 160 glow centred at 80, placed by Dim {kFurnaceX - 80, kFurnaceY - 80} so that
        // its centre lies on the glory hole.
        Canvas cv(160, 160);
        PaintGlow(cv.cr(), 80, 80, 76, WithAlpha(pal::Tangerine, 0.8));
        PaintGlow(cv.cr(), 80, 80, 30, WithAlpha(pal::GoldLight, 0.8));
        pack.SavePng(dir + "furnace-glow.png", cv, SheetBackdrop::Dark);
    }

    SceneFile f;
    f.Picture("back.jpg", 0, 0);
    f.Object("PULSEIMAGE").Url("kiln-glow.png").Key("Dim", {kKilnX - 120, kKilnBase - 140}).Additive().Key("Pulse", {0.45, 0.45, 0.012});
    f.Object("PULSEIMAGE").Url("furnace-glow.png").Key("Dim", {kFurnaceX - 80, kFurnaceY - 80}).Additive().Key("Pulse", {0.5, 0.4, 0.018});
    // The kiln's fire comes from 22 px above its base, inside the glowing mouth.
    f.Object("FIREPLACE")
        .Key("Dim", {kKilnX, kKilnBase - 22, 20, 8})
        .Key("Particles", {160})
        .Key("Type", {0})
        .Key("Emission", {70, 2})
        .Key("EmissionDir", {-25, 25})
        .Key("EmissionDistance", {16, 40});
    f.Object("FIREPLACE")
        .Key("Dim", {kFurnaceX, kFurnaceY, 6, 6})
        .Key("Particles", {60})
        .Key("Type", {1})
        .Key("Emission", {90, 1})
        .Key("EmissionDir", {-20, 20})
        .Key("EmissionDistance", {8, 22});
    // The two lantern fires use the same settings, at the hanging lantern and at the lantern on
    // the kiln wall.
    f.Object("FIREPLACE")
        .Key("Dim", {1018, 370, 2, 2})
        .Key("Particles", {30})
        .Key("Type", {2})
        .Key("Emission", {120, 1})
        .Key("EmissionDir", {-10, 10})
        .Key("EmissionDistance", {4, 10});
    f.Object("FIREPLACE")
        .Key("Dim", {180, 544, 2, 2})
        .Key("Particles", {30})
        .Key("Type", {2})
        .Key("Emission", {120, 1})
        .Key("EmissionDir", {-10, 10})
        .Key("EmissionDistance", {4, 10});
    f.Object("SHINES");
    // One glint per glass, 12% of its height left of its centre and 45% of its height up, from the
    // same ShelfGlasses list the painted shelves used.
    for (const Glass& g : ShelfGlasses())
        f.Key("Point", {g.x - g.h * 0.12, g.base - g.h * 0.45});
    f.Key("Point", {1010 + 150, 300 - 46});
    f.Key("Particles", {40}).Key("Emission", {200, 500, 1});
    WriteScene(pack, set, f);
}


// ---- 9: the station ----

// The tracks run off toward this point on the left.
constexpr double kRailVX = 262, kRailVY = 372;
// Where each track's middle meets the bottom of the picture (depth 1).
constexpr double kTrackNearY = 768;
// Where each track's middle meets the bottom of the picture. Arriving trains come along the right
// track, and the coach and handcar leave along the left.
constexpr double kArrivingNearX = 300, kLeavingNearX = 110;

// across shifts sideways from the track's middle at the picture's bottom. The point is
// interpolated from the vanishing point by depth s.
std::pair<double, double> TrackPoint(double nearX, double s, double across) {
    // TrackPoint(300, 1, 56) is (356, 768). At s 0.5 it is (309, 570), halfway to the vanishing
    // point (262, 372).
    return {kRailVX + (nearX + across - kRailVX) * s, kRailVY + (kTrackNearY - kRailVY) * s};
}

// One track into the distance: ballast, sleepers and two rails.
void Track(cairo_t* cr, double nearX) {
    // quad joins four TrackPoints between two depths and two offsets. It is used for the ballast,
    // the sleepers and the rails.
    auto quad = [&](double s0, double s1, double a0, double a1) {
        std::vector<std::pair<double, double>> q = {TrackPoint(nearX, s0, a0), TrackPoint(nearX, s0, a1),
                                                    TrackPoint(nearX, s1, a1), TrackPoint(nearX, s1, a0)};
        QuadPath(cr, q);
    };
    // The ballast is 200 px wide at the near end, at depth 1.05, narrowing to the vanishing point
    // at depth 0.
    quad(1.05, 0.0, -100, 100);
    FillLinear(cr, 0, kRailVY, 0, kH, {{0, Mix(pal::Stone, pal::Wood, 0.3)}, {1, Mix(pal::Stone, pal::WoodDark, 0.45)}});
    for (int k = 0; k < 60; ++k) {
        // Sixty sleepers at depths 1 / (1 + 0.22k), from 1 down to about 0.07, so they crowd
        // together with distance. Each is 4% of its depth deep.
        const double s = 1.0 / (1.0 + 0.22 * k);
        quad(s, s * 0.96, -78, 78);
        Fill(cr, Mix(pal::WoodDark, pal::Plum, 0.2));
    }
    // The rails lie 56 px either side of the middle and are 10 px wide at the near end. Both also
    // narrow to the vanishing point.
    for (double a : {-56.0, 56.0}) {
        quad(1.05, 0.0, a - 5, a + 5);
        FillLinear(cr, 0, kRailVY, 0, kH, {{0, Lighter(pal::Stone, 0.1)}, {1, Lighter(pal::Stone, 0.45)}});
    }
}

// Paints the station: sky, clouds, hills, grass, two tracks, the platform with its fence, the
// signal, the station building, the lamp and the veil.
void PaintStation(Canvas& cv) {
    cairo_t* cr = cv.cr();
    // The horizon is the rails' vanishing height, so the tracks meet where the land meets the sky.
    const double horizon = kRailVY;
    Sky(cr, 0, kH, {{0, pal::SkyTop}, {0.3, pal::Sky}, {horizon / kH, pal::SkyLow}, {1, pal::SkyLow}});
    PaintGlow(cr, 1180, 80, 380, WithAlpha(Hex(0xFFF4D6), 0.6));
    PaintCloud(cv, 640, 230, 300, 60, 191, pal::White, Hex(0xDDEBF5), WithAlpha(pal::Azure, 0.2));
    PaintCloud(cv, 160, 200, 200, 50, 192, pal::White, Hex(0xDDEBF5), WithAlpha(pal::Azure, 0.2));
    // Hills where the line comes from.
    RidgePath(cr, 0, kW, kH, horizon - 10, 30, 0.9, 0.005);
    Fill(cr, Mix(pal::Leaf, pal::Sky, 0.5));
    RidgePath(cr, 0, kW, kH, horizon + 14, 12, 2.4, 0.009);
    Fill(cr, Mix(pal::Leaf, pal::Sky, 0.25));
    // Grass along the line.
    cairo_rectangle(cr, 0, horizon + 8, kW, kH - horizon);
    FillLinear(cr, 0, horizon, 0, kH, {{0, Mix(pal::Leaf, pal::Sky, 0.2)}, {1, Darker(pal::Leaf, 0.15)}});
    // The leaving track is drawn first. The arriving track, nearer the platform, overlaps it where
    // the two meet.
    Track(cr, kLeavingNearX);
    Track(cr, kArrivingNearX);
    // The platform beside the arriving track, with its edge toward the line.
    {
        // The platform's inner edge lies 96 px right of the arriving track's middle. Its outer
        // corner at offset 2400 falls far off the right side, near x 2822.
        const auto e0 = TrackPoint(kArrivingNearX, 1.05, 96), e1 = TrackPoint(kArrivingNearX, 0.0, 96);
        const auto outer = TrackPoint(kArrivingNearX, 1.05, 2400);
        cairo_move_to(cr, e1.first, e1.second);
        cairo_line_to(cr, outer.first, outer.second);
        cairo_line_to(cr, e0.first, e0.second);
        cairo_close_path(cr);
        FillLinear(cr, 0, horizon, 0, kH, {{0, Mix(pal::Stone, pal::Cream, 0.3)}, {1, Mix(pal::Stone, pal::Plum, 0.15)}});
        // The white line along its edge and the edge's face.
        const auto f0 = TrackPoint(kArrivingNearX, 1.05, 110), f1 = TrackPoint(kArrivingNearX, 0.0, 110);
        // A dark edge face along offset 96, then a cream safety line along 110.
        cairo_move_to(cr, e0.first, e0.second);
        cairo_line_to(cr, e1.first, e1.second);
        Stroke(cr, Darker(pal::Stone, 0.35), 6);
        cairo_move_to(cr, f0.first, f0.second);
        cairo_line_to(cr, f1.first, f1.second);
        Stroke(cr, pal::Cream, 4);
        // Paving lines running into the distance.
        for (double a = 160; a < 1400; a += 110) {
            // Lines from offset 160, every 110, all running to the vanishing point.
            const auto p0 = TrackPoint(kArrivingNearX, 1.05, a), p1 = TrackPoint(kArrivingNearX, 0.0, a);
            cairo_move_to(cr, p0.first, p0.second);
            cairo_line_to(cr, p1.first, p1.second);
        }
        Stroke(cr, WithAlpha(Darker(pal::Stone, 0.3), 0.3), 1.2);
        // A white fence along the platform's far side.
        for (int k = 0; k < 40; ++k) {
            // Fence posts at depths 1 / (1 + 0.12k), at offset 2360. Those at depth above about
            // 0.46, the first ten, fall past the right edge.
            const double s = 1.0 / (1.0 + 0.12 * k);
            const auto [px, py] = TrackPoint(kArrivingNearX, s, 2360);
            cairo_rectangle(cr, px - 2 * s, py - 40 * s, 4 * s, 40 * s);
        }
        Fill(cr, pal::Cream);
        for (double v : {12.0, 30.0}) {
            // Two rails from the near end, 12.6 and 31.5 px above the ground, converging at the
            // vanishing point.
            const auto a = TrackPoint(kArrivingNearX, 1.05, 2360), b = TrackPoint(kArrivingNearX, 0.0, 2360);
            cairo_move_to(cr, a.first, a.second - v * 1.05);
            cairo_line_to(cr, b.first, b.second);
        }
        Stroke(cr, pal::Cream, 2.5);
    }
    // A signal between the tracks, its arm raised.
    {
        // The signal stands between the tracks' middles, at depth 0.5: about (233.5, 570).
        const auto [sx, sy] = TrackPoint((kArrivingNearX + kLeavingNearX) / 2, 0.5, 0);
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx, sy - 110);
        Stroke(cr, pal::PlumDeep, 4);
        cairo_save(cr);
        cairo_translate(cr, sx, sy - 104);
        // The arm is turned 35 degrees up about its pivot on the post.
        cairo_rotate(cr, Rad(-35));
        RoundedRect(cr, 0, -5, 46, 10, 3);
        Fill(cr, pal::Coral);
        cairo_rectangle(cr, 30, -5, 6, 10);
        Fill(cr, pal::Cream);
        cairo_restore(cr);
        Circle(cr, sx, sy - 116, 5);
        Fill(cr, pal::Leaf);
    }
    // The station: cream walls, a red roof with the clock in its gable, and a
    // striped canopy over the platform.
    {
        // The station runs from x 1004 to 1334, with walls from 404 down to the platform at 598.
        const double x = 1004, w = 330, g = 598, top = 404;
        cv.Shadow([&](cairo_t* c) { cairo_rectangle(c, x, top, w, g - top); }, -5, 3, 10, WithAlpha(pal::Ink, 0.3));
        cairo_rectangle(cr, x, top, w, g - top);
        FillLinear(cr, 0, top, 0, g, {{0, Lighter(pal::Cream, 0.2)}, {1, Darker(pal::Cream, 0.12)}});
        // A low hip roof, with a taller gable in front holding the clock.
        Poly(cr, {x - 20, top + 2, x + 40, top - 70, x + w - 40, top - 70, x + w + 20, top + 2});
        FillLinear(cr, 0, top - 70, 0, top, {{0, Lighter(pal::Coral, 0.1)}, {1, Darker(pal::Coral, 0.25)}});
        Poly(cr, {x + 80, top - 60, x + 150, top - 130, x + 220, top - 60});
        FillLinear(cr, 0, top - 130, 0, top - 60, {{0, pal::Cream}, {1, Darker(pal::Cream, 0.1)}});
        Poly(cr, {x + 70, top - 58, x + 150, top - 138, x + 230, top - 58});
        Stroke(cr, Darker(pal::Coral, 0.3), 6);
        // The clock.
        const double cx = x + 150, cy = top - 84;
        // The clock sits 84 px above the eaves, inside the gable.
        Circle(cr, cx, cy, 22);
        FillLit(cr, cx, cy, 22, pal::White, pal::Cream, Darker(pal::Cream, 0.2));
        cairo_new_path(cr);
        Circle(cr, cx, cy, 22);
        Stroke(cr, pal::PlumDeep, 3);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx, cy - 15);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 11, cy + 4);
        Stroke(cr, pal::Ink, 2.5);
        for (int k = 0; k < 3; ++k)
            Window(cr, x + 40 + k * 100, top + 30, 40, 56, false);
        RoundedRect(cr, x + 136, g - 90, 34, 90, 10);
        FillLinear(cr, 0, g - 90, 0, g, {{0, pal::Teal}, {1, Darker(pal::Teal, 0.35)}});
        // Canopy posts and the awning.
        for (double px : {x + 10, x + 120, x + 230})
            cairo_rectangle(cr, px, g - 70, 7, 112);
        // Three canopy posts, drawn before the awning so it covers their tops.
        Fill(cr, pal::PlumDeep);
        Awning(cv, x - 20, g - 84, w + 40, 30, pal::Teal, pal::Cream);
        // A bench and a trolley of parcels on the platform.
        RoundedRect(cr, x + 40, g + 16, 70, 7, 3);
        // A bench stands on the platform just below the station's ground line.
        RoundedRect(cr, x + 40, g + 4, 70, 7, 3);
        Fill(cr, pal::Wood);
        cairo_move_to(cr, x + 46, g + 22);
        cairo_line_to(cr, x + 46, g + 36);
        cairo_move_to(cr, x + 104, g + 22);
        cairo_line_to(cr, x + 104, g + 36);
        Stroke(cr, pal::PlumDeep, 4);
    }
    // An unlit lamp at x 960, left of the station.
    LampPost(cv, 960, 700, 220, false);
    Veil(cr, 0.28);
}

// The little train's engine seen from the front: red, with its round smokebox
// door, lamp and buffers, 200 x 230, standing on its bottom middle.
void SaveEngineFront(Pack& pack, const std::string& rel) {
    // A 200 x 230 picture. The engine's DriveIntoDepth entry uses w 200 and h 230 so the picture
    // stands on the track's middle.
    Canvas cv(200, 230);
    cairo_t* cr = cv.cr();
    // Chimney and a puff just leaving it.
    RoundedRect(cr, 84, 8, 32, 40, 6);
    FillLinear(cr, 84, 0, 116, 0, {{0, Lighter(pal::PlumDeep, 0.2)}, {1, pal::PlumDeep}});
    // Cab roof behind, the boiler front, the buffer beam.
    RoundedRect(cr, 20, 24, 160, 24, 10);
    Fill(cr, pal::PlumDeep);
    // The boiler front fills most of the picture, and the smokebox door is a round plate at its
    // centre.
    RoundedRect(cr, 26, 40, 148, 150, 18);
    FillLinear(cr, 26, 0, 174, 0, {{0, Lighter(pal::Coral, 0.15)}, {1, Darker(pal::Coral, 0.3)}});
    Circle(cr, 100, 112, 56);
    FillLit(cr, 100, 112, 56, Lighter(pal::PlumDeep, 0.35), pal::PlumDeep, Darker(pal::PlumDeep, 0.3));
    cairo_new_path(cr);
    Circle(cr, 100, 112, 56);
    Stroke(cr, pal::Gold, 4);
    Circle(cr, 100, 112, 10);
    Fill(cr, pal::Gold);
    // The lamp above the door.
    PaintGlow(cr, 100, 62, 24, WithAlpha(pal::GoldLight, 0.8));
    Circle(cr, 100, 62, 10);
    FillLit(cr, 100, 62, 10, pal::White, Hex(0xFFFBEA), pal::GoldLight);
    cairo_new_path(cr);
    RoundedRect(cr, 10, 176, 180, 24, 6);
    FillLinear(cr, 0, 176, 0, 200, {{0, Lighter(pal::Coral, 0.1)}, {1, Darker(pal::Coral, 0.35)}});
    for (double bx : {30.0, 170.0}) {
        Circle(cr, bx, 188, 10);
        FillLit(cr, bx, 188, 10, pal::White, pal::Stone, Darker(pal::Stone, 0.35));
        cairo_new_path(cr);
    }
    // Wheels showing below, on the rails.
    for (double wx : {46.0, 154.0}) {
        // The wheels reach to y 228, near the bottom, where the picture stands on the rails.
        RoundedRect(cr, wx - 10, 196, 20, 32, 5);
        Fill(cr, Darker(pal::PlumDeep, 0.2));
    }
    pack.SavePng(rel, cv);
}

// The last coach of the little train seen from behind, 200 x 220.
void SaveCoachBack(Pack& pack, const std::string& rel) {
    // A 200 x 220 picture, matching the coach's DriveIntoDepth size.
    Canvas cv(200, 220);
    cairo_t* cr = cv.cr();
    RoundedRect(cr, 14, 14, 172, 26, 12);
    Fill(cr, pal::PlumDeep);
    RoundedRect(cr, 20, 30, 160, 150, 10);
    FillLinear(cr, 20, 0, 180, 0, {{0, Lighter(pal::Teal, 0.2)}, {1, Darker(pal::Teal, 0.3)}});
    RoundedRect(cr, 20, 30, 160, 150, 10);
    Stroke(cr, Darker(pal::Teal, 0.55), 2.5);
    // The end door with its window, and two side windows.
    RoundedRect(cr, 78, 60, 44, 118, 8);
    Fill(cr, Darker(pal::Teal, 0.35));
    RoundedRect(cr, 86, 70, 28, 36, 6);
    FillLinear(cr, 0, 70, 0, 106, {{0, Lighter(pal::Sky, 0.35)}, {1, pal::Azure}});
    for (double wx : {34.0, 136.0}) {
        RoundedRect(cr, wx, 62, 30, 40, 6);
        FillLinear(cr, 0, 62, 0, 102, {{0, Lighter(pal::Sky, 0.35)}, {1, pal::Azure}});
    }
    cairo_rectangle(cr, 20, 120, 160, 6);
    Fill(cr, pal::Gold);
    // The red tail lamp, the buffer beam and wheels.
    PaintGlow(cr, 100, 150, 18, WithAlpha(pal::Coral, 0.8));
    Circle(cr, 100, 150, 8);
    FillLit(cr, 100, 150, 8, Lighter(pal::Coral, 0.5), pal::Coral, Darker(pal::Coral, 0.3));
    cairo_new_path(cr);
    RoundedRect(cr, 8, 172, 184, 20, 6);
    Fill(cr, Darker(pal::PlumDeep, 0.1));
    for (double bx : {28.0, 172.0}) {
        Circle(cr, bx, 182, 9);
        FillLit(cr, bx, 182, 9, pal::White, pal::Stone, Darker(pal::Stone, 0.35));
        cairo_new_path(cr);
    }
    for (double wx : {46.0, 154.0}) {
        RoundedRect(cr, wx - 10, 188, 20, 30, 5);
        Fill(cr, Darker(pal::PlumDeep, 0.2));
    }
    pack.SavePng(rel, cv);
}

// A railway handcar seen from behind: two workers at the see-saw lever, 180 x 160.
void SaveHandcar(Pack& pack, const std::string& rel) {
    // A 180 x 160 picture, matching the handcar's DriveIntoDepth size.
    Canvas cv(180, 160);
    cairo_t* cr = cv.cr();
    // The workers, seen from behind, either side of the lever.
    for (auto [px, coat] : {std::pair{52.0, pal::Azure}, {128.0, pal::Tangerine}}) {
        // Each worker's body, head and cap come first. The arm reaches toward the lever in the
        // middle.
        Capsule(cr, px, 70, px, 112, 17, 19);
        FillLinear(cr, px - 19, 0, px + 19, 0, {{0, Lighter(coat, 0.15)}, {1, Darker(coat, 0.25)}});
        Circle(cr, px, 48, 14);
        Fill(cr, pal::WoodDark);
        RoundedRect(cr, px - 18, 32, 36, 8, 3);
        RoundedRect(cr, px - 11, 20, 22, 14, 4);
        Fill(cr, Darker(coat, 0.45));
        Capsule(cr, px, 76, px + (px < 90 ? 26 : -26), 66, 5, 4);
        Fill(cr, Darker(coat, 0.1));
    }
    // The lever on its post.
    cairo_move_to(cr, 90, 124);
    // The lever's post stands in the middle. The tilted bar is the lever itself.
    cairo_line_to(cr, 90, 66);
    Stroke(cr, pal::PlumDeep, 6);
    cairo_move_to(cr, 60, 70);
    cairo_line_to(cr, 120, 62);
    Stroke(cr, pal::WoodDark, 5);
    // The deck and wheels.
    RoundedRect(cr, 14, 118, 152, 18, 5);
    FillLinear(cr, 0, 118, 0, 136, {{0, Lighter(pal::Wood, 0.2)}, {1, pal::WoodDark}});
    for (double wx : {40.0, 140.0}) {
        RoundedRect(cr, wx - 9, 132, 18, 26, 5);
        Fill(cr, Darker(pal::PlumDeep, 0.2));
    }
    pack.SavePng(rel, cv);
}

// Set 9 writes the station, the engine, coach and handcar, two steam wisps, two clouds and two
// passengers, then the scene.
void MakeStation(Pack& pack) {
    const int set = 9;
    const std::string dir = SetDir(set);
    {
        Canvas cv(kW, kH);
        PaintStation(cv);
        pack.SaveJpeg(dir + "back.jpg", cv);
    }
    SaveEngineFront(pack, dir + "engine.png");
    SaveCoachBack(pack, dir + "coach.png");
    SaveHandcar(pack, dir + "handcar.png");
    SaveMist(pack, dir + "steam-0.png", 192, 201, pal::White);
    SaveMist(pack, dir + "steam-1.png", 160, 202, Mix(pal::White, pal::Stone, 0.3));
    const Rgba top = pal::White, bottom = Hex(0xDDEBF5), rim = WithAlpha(pal::Azure, 0.3);
    SaveCloud(pack, dir + "cloud-0.png", 220, 70, 203, top, bottom, rim);
    SaveCloud(pack, dir + "cloud-1.png", 170, 56, 204, top, bottom, rim);
    PersonLook a, b;
    a.coat = pal::Violet;
    a.hat = true;
    a.carry = 2;
    b.coat = pal::Coral;
    b.skirt = true;
    b.carry = 2;
    b.hair = pal::Gold;
    const std::vector<Sprite> walkers = {SavePerson(pack, set, "passenger-0.png", 104, 1, a),
                                         SavePerson(pack, set, "passenger-1.png", 98, 1, b)};
    const std::vector<std::pair<double, double>> platform = {{940, 708}, {1180, 712}, {1420, 708}};

    SceneFile f;
    f.Picture("back.jpg", 0, 0);
    f.Object("CLOUDAREA")
        .Key("Dim", {-300, 40, kW + 300 + 140, 130})
        .Key("Speed", {0.2, 0.35})
        .Key("Alpha", {0.8, 1})
        .Key("Emission", {12000, 22000, 1})
        .Images({"cloud-0.png", "cloud-1.png"});
    // All three are on one line, so none starts while another is on its way.
    DriveIntoDepth(f, {"engine.png", kRailVX, kRailVY, kArrivingNearX, kTrackNearY, 0.1, 0.92, 200, 230, 0.0012, 0.00003, 3000, 8000});
    // The coach leaves along the left track from depth 0.92 to 0.1, slowing as it goes.
    DriveIntoDepth(f, {"coach.png", kRailVX, kRailVY, kLeavingNearX, kTrackNearY, 0.92, 0.1, 200, 220, 0.008, -0.00003, 4000, 9000});
    // The handcar shares the leaving track, with the longest waits of the three.
    DriveIntoDepth(f, {"handcar.png", kRailVX, kRailVY, kLeavingNearX, kTrackNearY, 0.92, 0.12, 180, 160, 0.005, -0.000012, 8000, 16000});
    // The steam drifts over the tracks at the left, in a 250 x 180 area from (150, 520).
    f.Object("FOG")
        .Key("Dim", {150, 520, 250, 180})
        .Key("Speed", {0.05, 0.2})
        .Key("Alpha", {0.2, 0.4})
        .Key("Scale", {0.5, 0.9})
        .Key("Emission", {1400, 2600, 3000, 5000, 1})
        .Images({"steam-0.png", "steam-1.png"});
    // The passengers walk along the platform from x 940 to off the right edge at 1420.
    f.Object("ROUTE")
        .Quoted("Track", TrackText(platform))
        .Key("Speed", {1.0 / TrackLength(platform)})
        .Key("Emission", {5000, 10000})
        .Key("AlphaBorder", {0.1, 0.95})
        .Images(walkers);
    WriteScene(pack, set, f);
}

// ---- 10: the festival night by the lighthouse ----

constexpr double kMoonX = 248, kMoonY = 150;
// The lighthouse lamp. The beam's ROTIMAGE pivots here, and the tower is built around it.
constexpr double kLampLX = 1130, kLampLY = 280;
// The big wheel's hub and rim radius. SaveWheelLights places its bulbs on the same radius, so they
// sit on the painted rim.
constexpr double kWheelX = 258, kWheelY = 396, kWheelR = 160;

// The fairy lights along the strings of bunting: where each bulb hangs.
std::vector<std::pair<double, double>> FairyLights() {
    // The bulb positions are used twice: by PaintFestival for the flags and dim bulbs, and by
    // MakeFestival for the twinkling points.
    std::vector<std::pair<double, double>> out;
    for (auto [x0, y0, x1, y1] : {std::tuple{150.0, 600.0, 370.0, 612.0}, {1000.0, 612.0, 1240.0, 600.0},
                                  {1236.0, 640.0, 1366.0, 628.0}, {360.0, 612.0, 1000.0, 612.0}}) {
        // One bulb every 26 px or so. The first string, 220 px long, gives n = 8 and so 9 bulbs.
        // The four strings give 9, 10, 6 and 25: 50 bulbs.
        const int n = static_cast<int>((x1 - x0) / 26);
        for (int k = 0; k <= n; ++k) {
            const double t = k / double(n);
            // Each string sags by 26 * 4 * t * (1 - t) below its straight line, 26 px at its
            // middle.
            out.push_back({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + 26 * 4 * t * (1 - t)});
        }
    }
    return out;
}

// Paints the festival night: sky and stars, the moon, the sea with moonlight, the far town, the
// lighthouse, the big wheel, the promenade with its stalls, and the bunting.
void PaintFestival(Canvas& cv) {
    cairo_t* cr = cv.cr();
    const double horizon = 452, promenade = 640;
    // The sky covers the whole height. Its stop at horizon / kH, about 0.59, sets the colour at
    // the sea's far edge.
    Sky(cr, 0, kH, {{0, pal::Night}, {0.35, Mix(pal::Night, pal::PlumDeep, 0.6)}, {horizon / kH, Mix(pal::Plum, pal::Violet, 0.3)}, {1, pal::Plum}});
    Rng rng(211, 2);
    // 160 stars, kept at least 30 px above the horizon.
    for (int i = 0; i < 160; ++i) {
        const double x = rng.Range(0, kW), y = rng.Range(0, horizon - 30), r = rng.Range(0.6, 1.8);
        Circle(cr, x, y, r);
        Fill(cr, WithAlpha(pal::White, rng.Range(0.3, 0.9)));
    }
    // The moon.
    PaintGlow(cr, kMoonX, kMoonY, 150, WithAlpha(Mix(pal::GoldLight, pal::White, 0.6), 0.35));
    // The moon's disc sits on its glow, and three faint craters are drawn over it.
    Circle(cr, kMoonX, kMoonY, 32);
    FillLit(cr, kMoonX, kMoonY, 32, pal::White, Hex(0xFFF6D8), Mix(pal::GoldLight, pal::Stone, 0.4));
    cairo_new_path(cr);
    for (auto [dx, dy, r] : {std::tuple{-8.0, -6.0, 6.0}, {10.0, 8.0, 4.5}, {4.0, -14.0, 3.0}}) {
        Circle(cr, kMoonX + dx, kMoonY + dy, r);
        Fill(cr, WithAlpha(Mix(pal::Stone, pal::GoldLight, 0.3), 0.5));
    }
    // The sea, with the moon's path on it.
    cairo_rectangle(cr, 0, horizon, kW, promenade - horizon + 20);
    // The sea runs from the horizon to 20 px below the promenade's edge, which then covers it.
    FillLinear(cr, 0, horizon, 0, promenade, {{0, Mix(pal::Plum, pal::Azure, 0.35)}, {1, Mix(pal::Night, pal::Azure, 0.35)}});
    // The moon's path is 60 strokes spaced by t squared, widening from 10 px to about 89 px, in
    // the same pattern as the beach's sun path.
    for (int i = 0; i < 60; ++i) {
        const double t = i / 60.0, y = horizon + 3 + (promenade - horizon - 10) * t * t;
        const double half = 10 + 80 * t, len = half * rng.Range(0.3, 0.9);
        const double x = kMoonX + rng.Range(-half, half) * 0.8;
        cairo_move_to(cr, x - len / 2, y);
        cairo_line_to(cr, x + len / 2, y);
        Stroke(cr, WithAlpha(Mix(pal::GoldLight, pal::White, 0.5), 0.6 - 0.3 * t), 1.5 + 2 * t);
    }
    Ripples(cr, 212, 0, kW, horizon + 4, promenade, WithAlpha(Mix(pal::Violet, pal::Sky, 0.5), 0.3), 140, 60);
    // The town's lights along the far shore.
    for (double x = 420; x < 960; x += rng.Range(6, 16)) {
        // Town lights along the far shore from x 420 to 960, a few px around the horizon.
        Circle(cr, x, horizon - 3 + rng.Range(-3, 2), rng.Range(1, 2.2));
        Fill(cr, WithAlpha(pal::GoldLight, rng.Range(0.5, 1)));
    }
    // The lighthouse on its rocks.
    {
        // Nine rocks around the lighthouse's foot, from x 1000 to about 1368.
        for (int k = 0; k < 9; ++k) {
            const double rx = 1000 + k * 46 + rng.Range(-10, 10), ry = 600 + rng.Range(-20, 10);
            Ellipse(cr, rx, ry, rng.Range(40, 60), rng.Range(26, 40));
            FillLinear(cr, rx - 50, ry - 40, rx + 50, ry + 40, {{0, Mix(pal::Stone, pal::Plum, 0.5)}, {1, Mix(pal::PlumDeep, pal::Night, 0.4)}});
        }
        auto tower = [](cairo_t* c) {
            // The tower tapers from 40 px either side at its foot on the rocks, at y 600, to 26 px
            // at the lantern gallery.
            cairo_move_to(c, kLampLX - 40, 600);
            cairo_line_to(c, kLampLX - 26, kLampLY + 30);
            cairo_line_to(c, kLampLX + 26, kLampLY + 30);
            cairo_line_to(c, kLampLX + 40, 600);
            cairo_close_path(c);
        };
        tower(cr);
        FillLinear(cr, kLampLX - 40, 0, kLampLX + 40, 0, {{0, Mix(pal::Cream, pal::Plum, 0.25)}, {1, Mix(pal::Cream, pal::PlumDeep, 0.6)}});
        cairo_save(cr);
        tower(cr);
        cairo_clip(cr);
        // Red bands 40 px tall every 80 px, clipped to the tower's outline.
        for (double y = kLampLY + 60; y < 600; y += 80) {
            cairo_rectangle(cr, kLampLX - 50, y, 100, 40);
            FillLinear(cr, kLampLX - 50, 0, kLampLX + 50, 0, {{0, Mix(pal::Coral, pal::Plum, 0.25)}, {1, Mix(pal::Coral, pal::PlumDeep, 0.6)}});
        }
        cairo_restore(cr);
        RoundedRect(cr, kLampLX - 36, kLampLY + 24, 72, 9, 3);
        Fill(cr, pal::PlumDeep);
        // The lantern room with the lamp, and the cap.
        cairo_rectangle(cr, kLampLX - 20, kLampLY - 18, 40, 42);
        // The lantern room is filled with light, and the glow over the lamp point is drawn after
        // the cap.
        FillLinear(cr, 0, kLampLY - 18, 0, kLampLY + 24, {{0, Hex(0xFFFBEA)}, {1, pal::GoldLight}});
        cairo_rectangle(cr, kLampLX - 20, kLampLY - 18, 40, 42);
        Stroke(cr, pal::PlumDeep, 3);
        Poly(cr, {kLampLX - 26, kLampLY - 18, kLampLX, kLampLY - 44, kLampLX + 26, kLampLY - 18});
        Fill(cr, Mix(pal::Coral, pal::Plum, 0.35));
        PaintGlow(cr, kLampLX, kLampLY, 70, WithAlpha(pal::GoldLight, 0.6));
        RoundedRect(cr, kLampLX - 8, 560, 16, 40, 6);
        Fill(cr, Mix(pal::Azure, pal::Plum, 0.4));
    }
    // The big wheel: legs, rim, spokes and gondolas.
    {
        const Rgba frame = Mix(pal::Gold, pal::Plum, 0.35);
        // Two legs from the hub down to the promenade, 90 px either side.
        for (double d : {-1.0, 1.0}) {
            cairo_move_to(cr, kWheelX, kWheelY);
            cairo_line_to(cr, kWheelX + d * 90, promenade);
        }
        Stroke(cr, Mix(pal::Violet, pal::Plum, 0.4), 9);
        // Sixteen spokes every 22.5 degrees, faint under the rim and the inner ring.
        for (int k = 0; k < 16; ++k) {
            const double a = Rad(k * 22.5);
            cairo_move_to(cr, kWheelX, kWheelY);
            cairo_line_to(cr, kWheelX + std::cos(a) * kWheelR, kWheelY + std::sin(a) * kWheelR);
        }
        Stroke(cr, WithAlpha(frame, 0.7), 1.5);
        Circle(cr, kWheelX, kWheelY, kWheelR);
        Stroke(cr, frame, 6);
        Circle(cr, kWheelX, kWheelY, kWheelR * 0.45);
        Stroke(cr, WithAlpha(frame, 0.8), 2.5);
        Circle(cr, kWheelX, kWheelY, 14);
        Fill(cr, pal::Gold);
        const Rgba cars[] = {pal::Coral, pal::Sun, pal::Leaf, pal::Azure, pal::Violet, pal::Berry, pal::Tangerine, pal::Teal};
        // Eight gondolas at 45-degree steps starting at 10 degrees, each hanging 8 px below its
        // point on the rim.
        for (int k = 0; k < 8; ++k) {
            const double a = Rad(k * 45 + 10);
            const double gx = kWheelX + std::cos(a) * kWheelR, gy = kWheelY + std::sin(a) * kWheelR;
            cairo_move_to(cr, gx, gy);
            cairo_line_to(cr, gx, gy + 8);
            Stroke(cr, frame, 2);
            RoundedRect(cr, gx - 14, gy + 8, 28, 22, 6);
            FillLinear(cr, 0, gy + 8, 0, gy + 30, {{0, Mix(cars[k], pal::Plum, 0.15)}, {1, Mix(cars[k], pal::Plum, 0.45)}});
            RoundedRect(cr, gx - 9, gy + 12, 18, 8, 3);
            Fill(cr, pal::GoldLight);
        }
    }
    // The promenade: boards, stalls with striped roofs, and strings of bunting.
    cairo_rectangle(cr, 0, promenade, kW, kH - promenade);
    // The promenade boards take spacing growing by 20% per row, so they crowd toward the sea.
    FillLinear(cr, 0, promenade, 0, kH, {{0, Mix(pal::Wood, pal::Plum, 0.45)}, {1, Mix(pal::WoodDark, pal::Night, 0.45)}});
    for (double y = promenade + 8, step = 10; y < kH; y += step, step *= 1.2) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kW, y);
        Stroke(cr, WithAlpha(pal::Night, 0.35), 1.2);
    }
    // Three stalls, at x 180, 1030 and 1250, with lit counters and roofs of five wedges,
    // alternating cream and the stall's colour.
    for (auto [sx, colour] : {std::pair{180.0, pal::Coral}, {1030.0, pal::Azure}, {1250.0, pal::Leaf}}) {
        const double sw = 110, g = 724;
        cairo_rectangle(cr, sx, g - 70, sw, 70);
        FillLinear(cr, 0, g - 70, 0, g, {{0, Mix(pal::Cream, pal::Plum, 0.45)}, {1, Mix(pal::Cream, pal::PlumDeep, 0.7)}});
        RoundedRect(cr, sx + 10, g - 58, sw - 20, 30, 4);
        FillLinear(cr, 0, g - 58, 0, g - 28, {{0, pal::GoldLight}, {1, pal::Sun}});
        for (int k = 0; k < 5; ++k) {
            Poly(cr, {sx - 6 + k * (sw + 12) / 5, g - 70, sx - 6 + (k + 1) * (sw + 12) / 5, g - 70, sx + sw / 2, g - 118});
            Fill(cr, k % 2 ? Mix(pal::Cream, pal::Plum, 0.4) : Mix(colour, pal::Plum, 0.35));
        }
    }
    // The strings with their flags and dim bulbs (the bulbs twinkle over them).
    const Rgba flags[] = {pal::Coral, pal::Sun, pal::Teal, pal::Berry, pal::Azure};
    // k cycles the five flag colours along all the bulbs in order.
    int k = 0;
    // Each bulb gets a small flag beside it, a dim gold dot and a soft glow. The twinkle particles
    // are laid over these.
    for (auto [x, y] : FairyLights()) {
        Poly(cr, {x + 4, y, x + 18, y, x + 11, y + 14});
        Fill(cr, Mix(flags[k++ % 5], pal::Plum, 0.3));
        Circle(cr, x, y + 3, 3.2);
        Fill(cr, pal::GoldLight);
        PaintGlow(cr, x, y + 3, 10, WithAlpha(pal::GoldLight, 0.45));
    }
    // The festival veil is 0.3.
    Veil(cr, 0.3);
}

// The lighthouse's beam: a long soft wedge of light pointing left from the
// lamp, which sits at the picture's right end.
void SaveBeam(Pack& pack, const std::string& rel) {
    // A 720 x 180 picture with the lamp point at (700, 90). The ROTIMAGE Handle of {700, 90}
    // pivots the beam there.
    const int w = 720, h = 180;
    Canvas cv(w, h);
    const double lx = w - 20.0, ly = h / 2.0;
    PaintPixels(
        cv,
        [&](double x, double y) {
            const double d = lx - x;
            // Pixels at or right of the lamp are transparent, so the beam only extends left.
            if (d <= 0)
                return Rgba{1, 1, 1, 0};
            // The beam's half-width grows from 8 px at the lamp by 0.11 per px of distance. At 350
            // px it is 46.5 px.
            const double half = 8 + d * 0.11;
            const double across = std::abs(y - ly) / half;
            // A Gaussian falloff across the beam, times a fade to zero at the picture's left end.
            // At 350 px along the centre line this gives 0.5^1.4 ≈ 0.38, or 0.34 after the 0.9.
            const double a = std::exp(-across * across * 2.2) * std::pow(1 - d / (w - 20.0), 1.4);
            return WithAlpha(Mix(pal::GoldLight, pal::White, 0.5), std::clamp(a * 0.9, 0.0, 1.0));
        },
        2);
    pack.SavePng(rel, cv, SheetBackdrop::Dark);
}

// The big wheel's bulbs along its rim and spokes, as light.
void SaveWheelLights(Pack& pack, const std::string& rel) {
    // A 380 x 380 picture whose centre at 190 lands on the hub through Dim {kWheelX - 190, kWheelY
    // - 190}.
    const int size = 380;
    Canvas cv(size, size);
    cairo_t* cr = cv.cr();
    const double c = size / 2.0;
    // Forty-eight bulbs every 7.5 degrees on the rim radius, alternating gold and pink.
    for (int k = 0; k < 48; ++k) {
        const double a = Rad(k * 7.5);
        PaintGlow(cr, c + std::cos(a) * kWheelR, c + std::sin(a) * kWheelR, 9, WithAlpha(k % 2 ? pal::GoldLight : Lighter(pal::Berry, 0.4), 0.95));
    }
    for (int s = 0; s < 8; ++s) {
        const double a = Rad(s * 45);
        // Along eight spokes every 45 degrees, bulbs at radii 26, 48, 70, 92, 114 and 136: six per
        // spoke, ending short of the rim.
        for (double r = 26; r < kWheelR - 10; r += 22)
            PaintGlow(cr, c + std::cos(a) * r, c + std::sin(a) * r, 6, WithAlpha(Lighter(pal::Sky, 0.4), 0.9));
    }
    // The hub glow is drawn last, over the inner spoke bulbs.
    PaintGlow(cr, c, c, 30, WithAlpha(pal::GoldLight, 0.8));
    pack.SavePng(rel, cv, SheetBackdrop::Dark);
}

// Set 10 writes the festival night, the beam and the wheel's lights, then the scene.
void MakeFestival(Pack& pack) {
    const int set = 10;
    const std::string dir = SetDir(set);
    {
        Canvas cv(kW, kH);
        PaintFestival(cv);
        pack.SaveJpeg(dir + "back.jpg", cv);
    }
    SaveBeam(pack, dir + "beam.png");
    SaveWheelLights(pack, dir + "wheel-lights.png");

    SceneFile f;
    f.Picture("back.jpg", 0, 0);
    // Twinkling stars over the upper sky, from y 50 to 380.
    f.Object("STARFIELD").Key("Dim", {0, 50, kW, 330}).Key("Particles", {40}).Key("Emission", {120, 260, 2});
    // The moonlight glints lie 80 px either side of the moon's x, over its path on the water.
    f.Object("WATERFIELD").Key("Dim", {kMoonX - 80, 460, 160, 170}).Key("Particles", {100}).Key("Emission", {80, 2});
    f.Object("WATERFIELD").Key("Dim", {1010, 470, 220, 90}).Key("Particles", {40}).Key("Emission", {200, 1});
    // The beam turns about the lamp with its RGB alpha at 0.75, drawn additively.
    f.Object("ROTIMAGE")
        .Url("beam.png")
        .Key("Dim", {kLampLX, kLampLY})
        .Key("Handle", {700, 90})
        .Key("Rotation", {-4, 12, 0.0035})
        .Key("RGB", {255, 255, 255, 0.75})
        .Additive();
    // The wheel's lights pulse over the painted wheel.
    f.Object("PULSEIMAGE")
        .Url("wheel-lights.png")
        .Key("Dim", {kWheelX - 190, kWheelY - 190})
        .Additive()
        .Key("Pulse", {0.5, 0.5, 0.02});
    f.Object("SHINES");
    // Glints only for bulbs left of 370 or right of 1000. Of the 50 bulbs this keeps 24: 8 of the
    // first string (its end at 370 fails), 9 of the second (its start at 1000 fails), all 6 of the
    // third, and only the first bulb, at 360, of the long middle string.
    for (auto [x, y] : FairyLights())
        if (x < 370 || x > 1000)
            f.Key("Point", {x, y + 3});
    f.Key("Particles", {40}).Key("Emission", {150, 350, 1});
    WriteScene(pack, set, f);
}

}  // namespace

// Makes the ten sets in order, each into its own folder. An exception thrown by a save or by
// WriteScene ends the run there, leaving the later sets unmade.
void MakeBackgrounds(Pack& pack) {
    MakeBeach(pack);
    MakeHarbour(pack);
    MakeMarket(pack);
    MakeFountainSquare(pack);
    MakeWindmillRidge(pack);
    MakeWaterfall(pack);
    MakeTownHallSquare(pack);
    MakeGlassworks(pack);
    MakeStation(pack);
    MakeFestival(pack);
}

}  // namespace gp

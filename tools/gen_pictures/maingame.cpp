// The level play screen: its panels (upper, left, time, lower), the time bar, the
// in-game menu button, the tool cursors and the hint arrow. Panel sizes follow
// the widget positions the screen uses: the upper panel sits at (-75, 0) and
// carries the menu button at (24, 8), the coin box at (544, 22), the score box at
// (900, 26) and the level box at (1024, 26); the time panel sits at (1061, 194)
// with its 304-pixel bar at (90, 53).
#include "families.h"

#include <cmath>
#include <functional>
#include <map>

namespace gp {

namespace {

std::string GameWord(const std::string& language, const std::string& key) {
    static const WordTable words = {
        {"English", {{"menu", "Menu"}, {"coins", "Coins"}, {"score", "Score"}, {"level", "Level"}, {"time", "Time"}}},
    };
    return LookUpWord(words, language, key);
}

// A plum panel body with a gold trim, filling (x, y, w, h) with corner radius r.
void PanelBody(Canvas& cv, double x, double y, double w, double h, double r) {
    cairo_t* cr = cv.cr();
    auto body = [&](cairo_t* c) { RoundedRect(c, x, y, w, h, r); };
    cv.Shadow(body, 2, 3, 5, WithAlpha(pal::Ink, 0.5));
    body(cr);
    FillVertical(cr, y, y + h, Lighter(pal::Plum, 0.12), pal::PlumDeep);
    SetColour(cr, Darker(pal::Plum, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, x + 5, y + 5, w - 10, h - 10, std::max(2.0, r - 5));
    SetColour(cr, WithAlpha(pal::Gold, 0.85));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A dark inset box where the game writes a number.
void ValueBox(Canvas& cv, double x, double y, double w, double h) {
    cairo_t* cr = cv.cr();
    RoundedRect(cr, x, y, w, h, h / 2);
    FillVertical(cr, y, y + h, Darker(pal::PlumDeep, 0.35), Darker(pal::Plum, 0.1));
    SetColour(cr, WithAlpha(pal::GoldLight, 0.7));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void Label(Canvas& cv, Fonts& fonts, const std::string& text, double x, double y, Align align, double size) {
    TextStyle st;
    st.size = size;
    st.fill = pal::Cream;
    st.outline = pal::PlumDeep;
    st.outlineWidth = 1.5;
    st.shadowOffset = 1.2;
    DrawText(cv, fonts, text, x, y, align, st);
}

void MakePanels(Pack& pack, const std::string& language) {
    Fonts& fonts = pack.GetFonts();
    auto word = [&](const char* key) { return GameWord(language, key); };
    const std::string local = "Local/" + language + "/gfx/mainGame/";
    {
        // Upper panel: from x = -75 to the right edge of the wide area (1195).
        Canvas cv(1270, 64);
        PanelBody(cv, 0, -20, 1270, 78, 20);
        ValueBox(cv, 538, 20, 66, 28);
        ValueBox(cv, 894, 22, 72, 26);
        ValueBox(cv, 1018, 22, 72, 26);
        DrawGoldCoin(cv.cr(), 520, 34, 11);
        Label(cv, fonts, word("coins"), 506, 34, Align::Right, 18);
        Label(cv, fonts, word("score"), 886, 35, Align::Right, 18);
        Label(cv, fonts, word("level"), 1010, 35, Align::Right, 18);
        pack.SavePng(local + "TopPanel.png", cv);
    }
    {
        Canvas cv(120, 44);
        DrawButton(cv, fonts, word("menu"), pal::Azure);
        pack.SavePng(local + "InGameMenuButton.png", cv);
    }
    {
        // Time panel: 134 wide, the bar trough at (90, 53), 304 tall.
        Canvas cv(134, 400);
        PanelBody(cv, 4, 0, 150, 400, 22);
        cairo_t* cr = cv.cr();
        RoundedRect(cr, 84, 47, 36, 316, 12);
        FillVertical(cr, 47, 363, Darker(pal::PlumDeep, 0.4), Darker(pal::Plum, 0.2));
        SetColour(cr, WithAlpha(pal::GoldLight, 0.6));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // A small clock face above the trough's foot.
        const double cx = 44, cy = 200;
        Circle(cr, cx, cy, 22);
        FillLit(cr, cx, cy, 22, pal::White, pal::Cream, Darker(pal::Cream, 0.25));
        SetColour(cr, Darker(pal::Gold, 0.4));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx, cy - 14);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 10, cy + 4);
        SetColour(cr, pal::Ink);
        cairo_set_line_width(cr, 2.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        Label(cv, fonts, word("time"), 44, 246, Align::Centre, 18);
        pack.SavePng(local + "BonusPanel.png", cv);
    }
    {
        // The bar: 24 x 304, golden, brightest at the top (the part that shrinks).
        Canvas cv(24, 304);
        cairo_t* cr = cv.cr();
        RoundedRect(cr, 1, 0, 22, 304, 10);
        FillVertical(cr, 0, 304, pal::GoldLight, pal::Tangerine);
        cairo_new_path(cr);
        RoundedRect(cr, 4, 2, 7, 300, 3.5);
        SetColour(cr, WithAlpha(pal::White, 0.45));
        cairo_fill(cr);
        pack.SavePng("gfx/gui/mainGame/timeline.png", cv);
    }
    {
        // Left panel: x from -171 to -11, holding six power-up places 106 apart.
        Canvas cv(160, 646);
        PanelBody(cv, -24, 0, 180, 646, 24);
        cairo_t* cr = cv.cr();
        for (int i = 0; i < 6; ++i) {
            const double cy = 53 + 106.0 * i;
            Circle(cr, 76, cy, 40);
            FillVertical(cr, cy - 40, cy + 40, Darker(pal::PlumDeep, 0.35), Darker(pal::Plum, 0.15));
            SetColour(cr, WithAlpha(pal::GoldLight, 0.55));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        pack.SavePng("gfx/gui/mainGame/LeftPanel.png", cv);
    }
    {
        // Lower panel: the full 1366 width, 41 tall at the foot of the screen.
        Canvas cv(1366, 41);
        PanelBody(cv, -20, 0, 1406, 60, 18);
        pack.SavePng("gfx/gui/mainGame/BottomPanel.png", cv);
    }
}

void MakeCursors(Pack& pack) {
    {
        // Hammer. The game holds it by the picture's (70, 80), which it puts
        // 70 pixels right of the pointer (so the pointer is the picture's
        // (0, 80)), and swings it about that point: back up to 64 degrees
        // clockwise, then down through the resting angle to 32 degrees the
        // other way, when the cell goes. So (70, 80) is the end of the grip, the
        // hand that swings it; the handle runs left and a little up, and the
        // head's striking face looks down with its front corner at (2, 81), on
        // the pointer. At the end of the swing the head lies in the lower half
        // of the struck cell.
        Canvas cv(100, 100);
        cairo_t* cr = cv.cr();
        constexpr double kLength = 50;   // grip end to the middle of the head
        constexpr double kTilt = 0.314;  // 18 degrees: how far the head rises above the grip
        // The hammer's own frame: x from the grip toward the head, y toward
        // the striking face.
        auto frame = [&](cairo_t* c) {
            cairo_translate(c, 70, 80);
            cairo_rotate(c, 3.14159265358979323846 + kTilt);
            cairo_scale(c, 1, -1);
        };
        auto inFrame = [&](cairo_t* c, const std::function<void(cairo_t*)>& path) {
            cairo_save(c);
            frame(c);
            path(c);
            cairo_restore(c);
        };
        auto handle = [&](cairo_t* c) { inFrame(c, [](cairo_t* k) { RoundedRect(k, -6, -5.5, kLength - 2, 11, 5.5); }); };
        auto grip = [&](cairo_t* c) { inFrame(c, [](cairo_t* k) { RoundedRect(k, -6, -6, 24, 12, 6); }); };
        auto head = [&](cairo_t* c) {
            inFrame(c, [](cairo_t* k) { RoundedRect(k, kLength - 12, -20, 24, 40, 5); });
        };
        auto face = [&](cairo_t* c) {
            inFrame(c, [](cairo_t* k) { RoundedRect(k, kLength - 13.5, 13, 27, 9, 3); });
        };
        cv.Shadow(
            [&](cairo_t* c) {
                handle(c);
                head(c);
                face(c);
            },
            3, 3, 4, WithAlpha(pal::Ink, 0.45));
        // Handle, with a darker wrapped grip.
        handle(cr);
        FillVertical(cr, 60, 90, Lighter(pal::Wood, 0.25), pal::WoodDark);
        SetColour(cr, Darker(pal::WoodDark, 0.3));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        grip(cr);
        FillVertical(cr, 70, 90, Darker(pal::Wood, 0.25), Darker(pal::WoodDark, 0.2));
        SetColour(cr, Darker(pal::WoodDark, 0.45));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        inFrame(cr, [](cairo_t* k) {
            for (double x : {0.0, 6.0, 12.0}) {
                cairo_move_to(k, x, -5.5);
                cairo_line_to(k, x + 3, 5.5);
            }
        });
        SetColour(cr, WithAlpha(Lighter(pal::Wood, 0.3), 0.6));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // Head: a stone block, its striking face a little wider and darker.
        head(cr);
        FillVertical(cr, 42, 88, Lighter(pal::Stone, 0.45), Darker(pal::Stone, 0.3));
        SetColour(cr, Darker(pal::Stone, 0.6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        face(cr);
        FillVertical(cr, 76, 92, pal::Stone, Darker(pal::Stone, 0.4));
        SetColour(cr, Darker(pal::Stone, 0.6));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        // Gloss along the head's lit side.
        inFrame(cr, [](cairo_t* k) { RoundedRect(k, kLength + 4, -15, 4.5, 26, 2.25); });
        SetColour(cr, WithAlpha(pal::White, 0.5));
        cairo_fill(cr);
        pack.SavePng("gfx/gui/mainGame/Mode_Hammer.png", cv);
    }
    {
        // Potion: a round flask of berry liquid with a cork, held at its centre.
        // Its shadow ends inside the picture, with no cut edge under the flask.
        Canvas cv(64, 80);
        cairo_t* cr = cv.cr();
        auto flask = [](cairo_t* c) {
            Circle(c, 32, 48, 24);
            cairo_new_sub_path(c);
            RoundedRect(c, 24, 8, 16, 24, 3);
        };
        cv.Shadow(flask, 2, 2, 4, WithAlpha(pal::Ink, 0.45));
        flask(cr);
        SetColour(cr, WithAlpha(pal::White, 0.55));
        cairo_fill_preserve(cr);
        SetColour(cr, Darker(pal::Violet, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        Circle(cr, 32, 50, 20);
        FillLit(cr, 32, 50, 20, Lighter(pal::Berry, 0.4), pal::Berry, Darker(pal::Berry, 0.3));
        cairo_new_path(cr);
        RoundedRect(cr, 25, 2, 14, 10, 3);
        FillVertical(cr, 2, 12, Lighter(pal::Wood, 0.3), pal::Wood);
        cairo_new_path(cr);
        Circle(cr, 24, 42, 5);
        SetColour(cr, WithAlpha(pal::White, 0.8));
        cairo_fill(cr);
        pack.SavePng("gfx/gui/mainGame/Mode_Potion.png", cv);
    }
    {
        // Book: the coral spell book of its power-up, with the same four-point
        // gold star, seen a little from the side so its spine and pages show;
        // held at its centre.
        Canvas cv(80, 70);
        cairo_t* cr = cv.cr();
        auto pages = [](cairo_t* c) { RoundedRect(c, 13, 10, 58, 50, 5); };
        auto cover = [](cairo_t* c) { RoundedRect(c, 8, 6, 58, 50, 6); };
        cv.Shadow(
            [&](cairo_t* c) {
                pages(c);
                cover(c);
            },
            3, 3, 4, WithAlpha(pal::Ink, 0.45));
        // The page block behind the cover, its edge lined.
        pages(cr);
        FillVertical(cr, 10, 60, pal::Cream, Darker(pal::Cream, 0.15));
        SetColour(cr, Darker(pal::Cream, 0.45));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        for (double d : {2.0, 4.0}) {
            cairo_move_to(cr, 66 + d, 14 + d);
            cairo_line_to(cr, 66 + d, 54 + d);
            cairo_move_to(cr, 14 + d, 56 + d);
            cairo_line_to(cr, 62 + d, 56 + d);
        }
        SetColour(cr, WithAlpha(Darker(pal::Cream, 0.4), 0.7));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        // The cover.
        cover(cr);
        FillVertical(cr, 6, 56, Lighter(pal::Coral, 0.2), Darker(pal::Coral, 0.25));
        SetColour(cr, Darker(pal::Coral, 0.55));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The spine along the left, with two gold bands.
        RoundedRect(cr, 8, 6, 11, 50, 6);
        FillVertical(cr, 6, 56, Darker(pal::Coral, 0.15), Darker(pal::Coral, 0.4));
        cairo_new_path(cr);
        for (double y : {14.0, 44.0}) {
            cairo_rectangle(cr, 9, y, 9, 3);
            SetColour(cr, pal::Gold);
            cairo_fill(cr);
        }
        cairo_move_to(cr, 19, 8);
        cairo_line_to(cr, 19, 54);
        SetColour(cr, WithAlpha(Darker(pal::Coral, 0.6), 0.7));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // Gold corners on the cover's free edge.
        for (int k = 0; k < 2; ++k) {
            const double y = k == 0 ? 6 : 56, dir = k == 0 ? 1 : -1;
            cairo_move_to(cr, 66, y + dir * 2);
            cairo_line_to(cr, 66, y + dir * 11);
            cairo_line_to(cr, 55, y);
            cairo_line_to(cr, 64, y);
            cairo_close_path(cr);
            FillVertical(cr, k == 0 ? 6 : 45, k == 0 ? 17 : 56, pal::GoldLight, pal::Gold);
            SetColour(cr, Darker(pal::Gold, 0.5));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        // The star, as on the power-up.
        Star(cr, 42, 31, 14, 5.5, 4, 0);
        FillLit(cr, 42, 31, 14, pal::White, pal::GoldLight, pal::Gold);
        SetColour(cr, Darker(pal::Gold, 0.45));
        cairo_set_line_width(cr, 1);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        pack.SavePng("gfx/gui/mainGame/Mode_Book.png", cv);
    }
    {
        // Row tool: a lightning wand pointing left along the row. The game
        // holds it by (120, 8), which lies on the gold knob at the end of its
        // grip. The shadow is tight enough to end inside the picture.
        Canvas cv(128, 48);
        cairo_t* cr = cv.cr();
        auto wand = [](cairo_t* c) {
            RoundedRect(c, 20, 14, 98, 12, 6);
            Circle(c, 117, 11, 5.5);
        };
        cv.Shadow(wand, 2, 2.5, 2, WithAlpha(pal::Ink, 0.45));
        RoundedRect(cr, 20, 14, 98, 12, 6);
        FillVertical(cr, 14, 26, Lighter(pal::Azure, 0.35), Darker(pal::Azure, 0.3));
        SetColour(cr, Darker(pal::Azure, 0.55));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // The grip, wrapped in a darker blue.
        RoundedRect(cr, 90, 14.5, 24, 11, 5.5);
        FillVertical(cr, 14, 26, Darker(pal::Azure, 0.2), Darker(pal::Azure, 0.45));
        cairo_new_path(cr);
        for (double x : {95.0, 101.0, 107.0}) {
            cairo_move_to(cr, x, 15);
            cairo_line_to(cr, x + 3, 25);
        }
        SetColour(cr, WithAlpha(Lighter(pal::Azure, 0.4), 0.6));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // The knob the game holds it by.
        Circle(cr, 117, 11, 5.5);
        FillLit(cr, 117, 11, 5.5, pal::GoldLight, pal::Gold, Darker(pal::Gold, 0.3));
        SetColour(cr, Darker(pal::Gold, 0.5));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // The bolt at the tip.
        cairo_move_to(cr, 22, 6);
        cairo_line_to(cr, 6, 20);
        cairo_line_to(cr, 16, 21);
        cairo_line_to(cr, 4, 38);
        cairo_line_to(cr, 24, 18);
        cairo_line_to(cr, 14, 18);
        cairo_close_path(cr);
        FillVertical(cr, 6, 38, pal::GoldLight, pal::Sun);
        SetColour(cr, Darker(pal::Gold, 0.4));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        pack.SavePng("gfx/gui/mainGame/Mode_Light.png", cv);
    }
    {
        // Hint arrow: points right at rotation 0 (toward the second chip).
        Canvas cv(48, 40);
        cairo_t* cr = cv.cr();
        auto arrow = [](cairo_t* c) {
            cairo_move_to(c, 4, 14);
            cairo_line_to(c, 24, 14);
            cairo_line_to(c, 24, 5);
            cairo_line_to(c, 44, 20);
            cairo_line_to(c, 24, 35);
            cairo_line_to(c, 24, 26);
            cairo_line_to(c, 4, 26);
            cairo_close_path(c);
        };
        cv.Glow(arrow, 4, WithAlpha(pal::GoldLight, 0.8));
        arrow(cr);
        FillVertical(cr, 5, 35, pal::White, pal::GoldLight);
        SetColour(cr, Darker(pal::Gold, 0.45));
        cairo_set_line_width(cr, 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        pack.SavePng("gfx/gui/mainGame/HintArrow.png", cv);
    }
}

}  // namespace

void MakeMainGame(Pack& pack, const std::string& language) {
    MakePanels(pack, language);
    MakeCursors(pack);
}

}  // namespace gp

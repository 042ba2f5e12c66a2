// The dialog pop-up as start-up makes it, shown over a plain screen with a
// current player, driven by whole frames on the virtual clock: the frame
// factor is fixed at 1 and the application clock moves 16 ms a frame. Scenes
// are written as dialog data text in the test (or converted from a tiny
// writers' script) and loaded the way the game loads them; two characters
// stand ready with small pictures of their own, and the skip button and the
// balloon get pictures too (the game folder has none of them).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/platform/display.h"
#include "app/platform/image.h"
#include "citymap/mapscreen.h"
#include "datafiles/dialogsource.h"
#include "fx/timing.h"
#include "progress/progress_fixture.h"
#include "story/characters.h"
#include "story/dialog.h"
#include "story/dialogspopup.h"

namespace story_test {

using namespace progress_test;
using story::TDialog;
using story::TDialogsPopUp;

// ---- Dialog data text ----

// One "Part { ... }" per entry text.
inline std::string Scene(int id, const std::string& condition, const std::vector<std::string>& parts)
{
    std::string s = "Dialog {\n\tid = " + std::to_string(id) + "\n\tShowCondition = \"" + condition + "\"\n";
    for (const std::string& p : parts)
        s += "\tPart { " + p + " }\n";
    return s + "}\n";
}
inline std::string ShowChar(const std::string& side, int charId)
{
    return "Type = \"ShowChar\"; Side = \"" + side + "\"; Char = " + std::to_string(charId);
}
inline std::string HideChar(const std::string& side) { return "Type = \"HideChar\"; Side = \"" + side + "\""; }
inline std::string ShowTalk(const std::string& side, int text)
{
    return "Type = \"ShowTalk\"; Side = \"" + side + "\"; Text = " + std::to_string(text);
}
inline std::string HideTalk(const std::string& side) { return "Type = \"HideTalk\"; Side = \"" + side + "\""; }
inline std::string Delay(int ms) { return "Type = \"Delay\"; Time = " + std::to_string(ms); }
inline std::string WaitForClick() { return "Type = \"WaitForClick\""; }
// Keeps a scene running for as long as any test looks.
inline std::string Hold() { return Delay(10000000); }

// The kind of a step, for reading a scene's course.
inline std::string Kind(const story::TDialogPart* part)
{
    if (dynamic_cast<const story::TNewChapterPart*>(part))
        return "Title";
    if (dynamic_cast<const story::TDialogShowChar*>(part))
        return "ShowChar";
    if (dynamic_cast<const story::TDialogHideChar*>(part))
        return "HideChar";
    if (dynamic_cast<const story::TDialogShowTalk*>(part))
        return "ShowTalk";
    if (dynamic_cast<const story::TDialogHideTalk*>(part))
        return "HideTalk";
    if (dynamic_cast<const story::TDialogWaitForClick*>(part))
        return "Wait";
    if (dynamic_cast<const story::TDialogDelay*>(part))
        return "Delay";
    return part ? "?" : "none";
}

// A plain picture of w x h pixels.
inline platform::ImagePtr Picture(int w, int h)
{
    return platform::CreateImage(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 200));
}

// Character 1 stands at x 100 (left) or 900 (right), character 2 at 120 or 880.
inline story::PCharacter TestCharacter(int id)
{
    auto c = std::make_shared<story::TCharacter>(id, "gfx/characters/test" + std::to_string(id) + ".png");
    c->image = Picture(40, 80);
    c->image->SetHandle(20, 79);
    c->CharLeftX = 80 + 20 * id;
    c->CharRightX = 920 - 20 * id;
    c->CharY = 700;
    c->TalkLeftX = 300;
    c->TalkRightX = 700;
    c->TalkLeftY = c->TalkRightY = 150;
    return c;
}

class StoryTest : public ProgressTest {
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        fx::SetFrameFactorSource([] { return 1.0f; });
        fx::SetAppClockSource([] { return app::AppClock(); });
        app::Markers().noDialogs = false;
        keptMapHook = citymap::MapRoad().CurrentMap;
        citymap::MapRoad().CurrentMap = [this]() -> citymap::TMap* { return &map; };
        story::Characters() = {TestCharacter(1), TestCharacter(2)};

        Pop().Setup();
        Pop().Button->SetImage(Picture(120, 40));
        Pop().Cloud = Picture(64, 32);

        table = std::make_shared<app::TScreen>();
        table->Init(0, "Table", 1);
        Control::SetCurrScreenInstantly(table);
        Frame();
        List()->AddNewProfile("Bob");
        player = progress::CurrProfile();
    }

    void TearDown() override
    {
        datafiles::SetDialogFiles({});
        story::SetDialogsPopUp(nullptr);
        story::Characters().clear();
        app::Markers().noDialogs = false;
        citymap::MapRoad().CurrentMap = keptMapHook;
        fx::SetFrameFactorSource(nullptr);
        fx::SetAppClockSource(nullptr);
        ProgressTest::TearDown();
    }

    static TDialogsPopUp& Pop() { return *game::Program().Dialogs; }

    // Writes the dialog data and the talk text into the user folder and lets
    // the pop-up load them as its catalogue.
    void LoadScenes(const std::string& data, const std::string& talk = "")
    {
        const std::string dataPath = (tmp / "Dialogs.Dat").string(), talkPath = (tmp / "Dialogs.txt").string();
        WriteAll(dataPath, data);
        WriteAll(talkPath, talk);
        datafiles::SetDialogFiles({dataPath, talkPath});
        Pop().LoadCatalogue();
    }
    TDialog& Dialog(size_t i) const { return *Pop().Catalogue.at(i); }

    // The index of the running script's current step; -1 with none running.
    static int PartIndex()
    {
        const TDialog* d = Pop().CurrDialog;
        if (!d || !d->CurrPart)
            return -1;
        for (size_t i = 0; i < d->Parts.size(); ++i)
            if (d->Parts[i].get() == d->CurrPart)
                return static_cast<int>(i);
        return -2;
    }
    // Frames until the current step is no longer `index`; the frames it took
    // (limit + 1 when it never moved on).
    static int FramesWhileAt(int index, int limit = 2000)
    {
        int n = 0;
        while (PartIndex() == index && n <= limit) {
            Frame();
            ++n;
        }
        return n;
    }
    // Frames until step `index` is current.
    static void UntilPart(int index)
    {
        for (int i = 0; i < 2000 && PartIndex() != index && PartIndex() >= 0; ++i)
            Frame();
        ASSERT_EQ(PartIndex(), index);
    }

    // Pictures and glyphs the running script's current step draws now.
    static int PartQuads()
    {
        const int before = platform::CurrentFrameStats().quads;
        Pop().CurrDialog->Draw();
        return platform::CurrentFrameStats().quads - before;
    }

    // The middle of the skip button, and a place on the scene away from it.
    static float SkipX() { return Pop().Button->x - static_cast<float>(Pop().Button->HandleX) + 60; }
    static float SkipY() { return Pop().Button->y - static_cast<float>(Pop().Button->HandleY) + 20; }
    static constexpr float kSceneX = 500, kSceneY = 400;

    // The left button goes down at (x, y) in the next frame.
    static void PressAt(float x, float y, int button = platform::kMouseLeft)
    {
        platform::InjectMouseMove(x, y);
        platform::InjectMouseButton(button, true);
    }
    static void Release(int button = platform::kMouseLeft) { platform::InjectMouseButton(button, false); }
    // Down, a frame, up, a frame: the skip button counts it in the second frame.
    static void ClickSkip()
    {
        PressAt(SkipX(), SkipY());
        Frame();
        Release();
        Frame();
    }

    std::shared_ptr<app::TScreen> table;
    progress::PProfile player;
    citymap::TMap map;
    std::function<citymap::TMap*()> keptMapHook;
};

} // namespace story_test

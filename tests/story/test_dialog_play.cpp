// A dialog scene played frame by frame: how long each kind of step lasts, what
// it leaves in the pop-up's character and balloon slots, the click that ends
// a wait, the chapter title in front of chapter scenes, one step per frame,
// and a writers' script converted and played to its end.
#include "story_fixture.h"

#include <string>
#include <vector>

using namespace story_test;

namespace {

// The course of a chapter title, frame by frame: in which frame (counted from
// the start, 16 ms each) it is first fully shown, starts fading out, is dark
// again, and hands over to the scene's first own step.
struct TitleCourse {
    int number = 0;
    int full = 0, fading = 0, dark = 0, next = 0;
};

class DialogPlayTest : public StoryTest {
protected:
    static TitleCourse PlayTitle()
    {
        TitleCourse c;
        auto* title = dynamic_cast<story::TNewChapterPart*>(Pop().CurrDialog->CurrPart);
        if (!title)
            return c;
        c.number = title->Number;
        for (int frame = 1; frame < 1000 && c.next == 0; ++frame) {
            Frame();
            if (PartIndex() != 0)
                c.next = frame;
            else if (c.full == 0 && title->Alpha == 1)
                c.full = frame;
            else if (c.full != 0 && c.fading == 0 && title->Alpha < 1)
                c.fading = frame;
            else if (c.fading != 0 && c.dark == 0 && title->Alpha == 0)
                c.dark = frame;
        }
        return c;
    }
};

using PTalkSlot = story::PTalk TDialogsPopUp::*;

// 0 for "left" in any case, 1 for "right".
int Side(const std::string& side) { return side[0] == 'l' || side[0] == 'L' ? 0 : 1; }

// ---- Characters ----

TEST_F(DialogPlayTest, ShowCharTakesTwentyFramesAndLeavesTheCharacterInItsSlot)
{
    struct Case {
        const char* side;
        int charId;
    };
    for (const Case c : {Case{"left", 1}, Case{"right", 2}, Case{"RIGHT", 1}}) {
        SCOPED_TRACE(std::string(c.side) + " " + std::to_string(c.charId));
        LoadScenes(Scene(1, "BUILD 1", {ShowChar(c.side, c.charId), Hold()}));
        Pop().StartDialog(Dialog(0));
        ASSERT_EQ(PartIndex(), 0);
        EXPECT_EQ(FramesWhileAt(0), 20);
        EXPECT_EQ(PartIndex(), 1) << "the next step follows at once";
        const int side = Side(c.side);
        const story::PChar& slot = side ? Pop().RightChar : Pop().LeftChar;
        const story::PChar& other = side ? Pop().LeftChar : Pop().RightChar;
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->Character->id, c.charId);
        EXPECT_FALSE(other);
        Pop().Hide();
    }
}

TEST_F(DialogPlayTest, HideCharEmptiesItsSlotAtOnceAndFadesTheCharacterOut)
{
    struct Case {
        std::vector<std::string> before; // steps that run first
        const char* side;
        bool fades; // someone stood there: the step draws the character
    };
    const std::vector<Case> cases = {
        {{ShowChar("left", 1), ShowChar("right", 2)}, "left", true},
        {{ShowChar("left", 1), ShowChar("right", 2)}, "right", true},
        {{ShowChar("left", 1)}, "right", false},
        {{}, "left", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side) + " after " + std::to_string(c.before.size()) + " characters");
        std::vector<std::string> parts = c.before;
        parts.push_back(HideChar(c.side));
        parts.push_back(Hold());
        LoadScenes(Scene(1, "BUILD 1", parts));
        // Each case on an empty scene (see ASceneBeginsWithNobodyOnIt).
        Pop().LeftChar.reset();
        Pop().RightChar.reset();
        Pop().StartDialog(Dialog(0));
        const int hide = static_cast<int>(c.before.size());
        UntilPart(hide);
        const story::PChar keptLeft = Pop().LeftChar, keptRight = Pop().RightChar;
        const int side = Side(c.side);
        EXPECT_FALSE(side ? Pop().RightChar : Pop().LeftChar) << "the slot empties as the step begins";
        EXPECT_EQ(side ? Pop().LeftChar : Pop().RightChar, side ? keptLeft : keptRight) << "the other side stays";
        Frame();
        EXPECT_EQ(PartQuads() > 0, c.fades);
        EXPECT_EQ(FramesWhileAt(hide), 19);
        EXPECT_EQ(PartIndex(), hide + 1);
        EXPECT_FALSE(side ? Pop().RightChar : Pop().LeftChar);
        Pop().Hide();
    }
}

TEST_F(DialogPlayTest, ASceneBeginsWithNobodyOnIt)
{
    // A skipped scene leaves its characters standing in the slots.
    LoadScenes(Scene(1, "BUILD 1", {ShowChar("left", 1), Hold()}) + Scene(2, "BUILD 2", {HideChar("left"), Hold()}));
    Pop().CheckDialogs_Build(1);
    UntilPart(1);
    ClickSkip();
    Frames(30);
    ASSERT_FALSE(Pop().IsShown());
    ASSERT_TRUE(Pop().LeftChar);

    Pop().CheckDialogs_Build(2);
    ASSERT_EQ(PartIndex(), 0);
    EXPECT_EQ(dynamic_cast<story::TDialogHideChar&>(*Dialog(1).CurrPart).Char, nullptr);
    Frame();
    EXPECT_EQ(PartQuads(), 0) << "the character of the skipped scene does not fade out in this one";
}

TEST_F(DialogPlayTest, ACharacterWithoutPictureOrWithAnUnknownIdStillTakesItsTwentyFrames)
{
    story::Characters()[0]->image.reset();
    LoadScenes(Scene(1, "BUILD 1", {ShowChar("left", 1), ShowChar("right", 77), Hold()}));
    Pop().StartDialog(Dialog(0));
    EXPECT_EQ(FramesWhileAt(0), 20);
    ASSERT_TRUE(Pop().LeftChar);
    EXPECT_EQ(Pop().LeftChar->Character->id, 1);
    EXPECT_EQ(FramesWhileAt(1), 20);
    EXPECT_FALSE(Pop().RightChar) << "nobody has id 77";
}

// ---- Balloons ----

TEST_F(DialogPlayTest, ShowTalkFillsTheBalloonSlotOnlyWhenItHasFaded)
{
    for (const std::string side : {"left", "right"}) {
        SCOPED_TRACE(side);
        LoadScenes(Scene(1, "BUILD 1", {ShowChar("left", 1), ShowChar("right", 2), ShowTalk(side, 2), Hold()}),
                   "First line\nSecond line\n");
        Pop().StartDialog(Dialog(0));
        UntilPart(2);
        auto* step = dynamic_cast<story::TDialogShowTalk*>(Dialog(0).CurrPart);
        ASSERT_NE(step, nullptr);
        ASSERT_TRUE(step->Talk);
        EXPECT_EQ(step->Talk->Text.texts, std::vector<std::string>{"Second line"}) << "talk text line 2";
        const PTalkSlot slot = side == "left" ? &TDialogsPopUp::LeftTalk : &TDialogsPopUp::RightTalk;
        const PTalkSlot other = side == "left" ? &TDialogsPopUp::RightTalk : &TDialogsPopUp::LeftTalk;
        for (int i = 1; i < 20; ++i) {
            Frame();
            ASSERT_FALSE(Pop().*slot) << "frame " << i << ": the step itself draws the balloon while it fades in";
        }
        Frame();
        EXPECT_EQ(PartIndex(), 3);
        EXPECT_EQ(Pop().*slot, step->Talk);
        EXPECT_FALSE(Pop().*other);
        Pop().Hide();
    }
}

TEST_F(DialogPlayTest, HideTalkTakesOnlyItsOwnSidesBalloon)
{
    struct Case {
        const char* hideSide;
        bool fades;
    };
    for (const Case c : {Case{"left", true}, Case{"right", false}}) {
        SCOPED_TRACE(c.hideSide);
        LoadScenes(Scene(1, "BUILD 1",
                         {ShowChar("left", 1), ShowChar("right", 2), ShowTalk("left", 1), HideTalk(c.hideSide), Hold()}),
                   "Hello\n");
        Pop().StartDialog(Dialog(0));
        UntilPart(3);
        const story::PTalk shown = dynamic_cast<story::TDialogShowTalk&>(*Dialog(0).Parts[2]).Talk;
        const bool left = c.hideSide == std::string("left");
        EXPECT_EQ(Pop().LeftTalk, left ? nullptr : shown);
        EXPECT_FALSE(Pop().RightTalk);
        Frame();
        EXPECT_EQ(PartQuads() > 0, c.fades) << "a side without balloon has nothing to fade out";
        EXPECT_EQ(FramesWhileAt(3), 19);
        EXPECT_EQ(PartIndex(), 4);
        EXPECT_EQ(Pop().LeftTalk, left ? nullptr : shown);
        Pop().Hide();
    }
}

// ---- Waiting ----

TEST_F(DialogPlayTest, DelayEndsInTheFirstFrameAfterItsTimeHasPassed)
{
    // A frame is 16 ms; the delay starts when the character step before it ends.
    struct Case {
        int time;
        int frames;
    };
    for (const Case c : {Case{0, 1}, Case{15, 1}, Case{16, 2}, Case{96, 7}, Case{100, 7}, Case{500, 32}}) {
        SCOPED_TRACE(c.time);
        LoadScenes(Scene(1, "BUILD 1", {ShowChar("left", 1), Delay(c.time), Hold()}));
        Pop().StartDialog(Dialog(0));
        EXPECT_EQ(FramesWhileAt(0), 20);
        EXPECT_EQ(FramesWhileAt(1), c.frames);
        EXPECT_EQ(PartIndex(), 2);
        Pop().Hide();
    }
}

TEST_F(DialogPlayTest, WaitForClickEndsOnALeftPressAwayFromTheSkipButtonAndUsesItUp)
{
    struct Case {
        const char* what;
        float x, y;
        int button;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"left press on the scene", kSceneX, kSceneY, platform::kMouseLeft, true},
        {"left press on the skip button", SkipX(), SkipY(), platform::kMouseLeft, false},
        {"right press on the scene", kSceneX, kSceneY, platform::kMouseRight, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadScenes(Scene(1, "BUILD 1", {WaitForClick(), WaitForClick(), Hold()}));
        Pop().StartDialog(Dialog(0));
        Frames(30);
        ASSERT_EQ(PartIndex(), 0) << "no click, no end";
        PressAt(c.x, c.y, c.button);
        Control::Update();
        if (c.button == platform::kMouseLeft) {
            EXPECT_EQ(gui::Mouse().leftPressed, c.ends ? 0 : 1) << "the press that ends the wait is used up";
        }
        EXPECT_EQ(PartIndex(), c.ends ? 1 : 0);
        Control::Draw();
        Control::Interface();
        Release(c.button);
        Frames(5);
        EXPECT_EQ(PartIndex(), c.ends ? 1 : 0) << "one press ends one wait";
        // The skip button's click would skip the scene; start afresh.
        Pop().Hide();
        player->DialogsShowed.clear();
    }
}

// ---- Chapter titles ----

TEST_F(DialogPlayTest, ChapterTitleFadesInHoldsAndFadesOutBeforeTheScenesOwnSteps)
{
    LoadScenes(Scene(1, "CHAPTERSTART 3", {Hold()}));
    Pop().StartDialog(Dialog(0));
    const TitleCourse c = PlayTitle();
    EXPECT_EQ(c.number, 3);
    // Steps of 0.025 add up to a hair below 1 in float: 40 frames, or 41.
    EXPECT_NEAR(c.full, 40, 1) << "the fade-in";
    EXPECT_GT(c.fading * 16, story::kChapterTitleTime) << "no fade-out within the four seconds";
    EXPECT_LE((c.fading - c.full - 1) * 16, story::kChapterTitleTime + 16) << "nor more than four seconds fully shown";
    EXPECT_NEAR(c.dark - c.fading + 1, 40, 1) << "the fade-out";
    EXPECT_EQ(c.next, c.dark + 1) << "the scene's own first step follows the dark title";
    EXPECT_EQ(Kind(Dialog(0).CurrPart), "Delay");
}

TEST_F(DialogPlayTest, ChapterTitleStaysFullyShownForItsFourSeconds)
{
    LoadScenes(Scene(1, "CHAPTERSTART 3", {Hold()}));
    Pop().StartDialog(Dialog(0));
    const TitleCourse c = PlayTitle();
    EXPECT_GE((c.fading - c.full) * 16, story::kChapterTitleTime);
    EXPECT_GE(c.next * 16, 40 * 16 + story::kChapterTitleTime + 40 * 16);
}

TEST_F(DialogPlayTest, MapEnterOpensWithTheFirstChaptersTitle)
{
    LoadScenes(Scene(1, "MAPENTER", {Hold()}));
    Pop().CheckDialogs_MapEnter();
    ASSERT_EQ(Pop().CurrDialog, &Dialog(0));
    ASSERT_EQ(PartIndex(), 0);
    auto* title = dynamic_cast<story::TNewChapterPart*>(Dialog(0).CurrPart);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Number, 1);
    EXPECT_GT(FramesWhileAt(0), 250);
    EXPECT_EQ(PartIndex(), 1);
}

// ---- The script ----

TEST_F(DialogPlayTest, OneStepEndsPerFrameAndTheScriptEndsAfterItsLast)
{
    // Delays of 0 could all end at once; each takes its own frame.
    LoadScenes(Scene(1, "BUILD 1", {Delay(0), Delay(0), Delay(0), Delay(0)}));
    Pop().StartDialog(Dialog(0));
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        Frame();
        seen.push_back(PartIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, -1, -1}));
    EXPECT_FALSE(Pop().IsShown());
    EXPECT_EQ(Pop().CurrDialog, nullptr);
    EXPECT_TRUE(Dialog(0).Update()) << "a script past its last step reports finished";
}

TEST_F(DialogPlayTest, AScriptWithoutStepsEndsInItsFirstFrame)
{
    LoadScenes(Scene(1, "BUILD 1", {}));
    Pop().StartDialog(Dialog(0));
    EXPECT_TRUE(Pop().IsShown());
    Frame();
    EXPECT_FALSE(Pop().IsShown());
}

TEST_F(DialogPlayTest, AConvertedScriptPlaysToItsEndWithOneClickPerSpeech)
{
    const auto chars = datafiles::ParseDialogChars("[Ann]\nChar = Ann\nCharacterId = 1\n"
                                                   "[Bill]\nChar = Bill\nCharacterId = 2\n");
    const datafiles::DialogConversion conv = datafiles::ConvertDialogSource("SHOWCONDITION \"BUILD 7\"\n"
                                                                            "SHOWLEFTCHAR Ann\n"
                                                                            "SHOWRIGHTCHAR Bill\n"
                                                                            "Ann#Good morning\n"
                                                                            "Bill#Morning to you\n",
                                                                            chars);
    ASSERT_TRUE(conv.problems.empty());
    LoadScenes(conv.data, conv.talk);
    ASSERT_EQ(Pop().Catalogue.size(), 1u);
    EXPECT_EQ(Dialog(0).ShowCondition, story::kBuild);

    Pop().CheckDialogs_Build(7);
    ASSERT_TRUE(Pop().IsShown());
    std::vector<std::string> steps;
    std::vector<int> lengths;
    std::vector<std::string> balloons;
    int frames = 0, at = PartIndex(), since = 0;
    while (Pop().IsShown() && frames < 1000) {
        if (dynamic_cast<story::TDialogWaitForClick*>(Pop().CurrDialog->CurrPart) && since == 5) {
            for (const story::PTalk& t : {Pop().LeftTalk, Pop().RightTalk})
                if (t && !t->Text.texts.empty())
                    balloons.push_back(t->Text.texts[0]);
            PressAt(kSceneX, kSceneY);
        }
        Frame();
        Release();
        ++frames;
        ++since;
        if (PartIndex() != at) {
            steps.push_back(Kind(Dialog(0).Parts[static_cast<size_t>(at)].get()));
            lengths.push_back(since);
            at = PartIndex();
            since = 0;
        }
    }
    EXPECT_FALSE(Pop().IsShown());
    EXPECT_EQ(steps, (std::vector<std::string>{"ShowChar", "ShowChar", "ShowTalk", "Wait", "HideTalk", "ShowTalk",
                                                "Wait", "HideTalk", "HideChar", "HideChar"}));
    EXPECT_EQ(lengths, (std::vector<int>{20, 20, 20, 6, 20, 20, 6, 20, 20, 20}));
    EXPECT_EQ(balloons, (std::vector<std::string>{"Good morning", "Morning to you"}));
    EXPECT_EQ(player->DialogsShowed, std::vector<int>{1});
}

} // namespace

// The options pop-up of the game folder, clicked through the platform's input
// queue over a plain screen: the volume steps, the switches and their
// pictures, the music heard at once, OK and the settings file, the credits
// and back, and full screen switched on the dummy display.
#include "progress_fixture.h"

#include <cmath>
#include <cstdint>

#include "app/platform/audio.h"
#include "app/settings.h"
#include "menus/credits.h"
#include "progress/options.h"
#include "sound/globalsnd.h"

using namespace progress;
using namespace progress_test;
using app::Settings;
using sound::GlobalSnd;

namespace {

// A screen that counts its leave steps.
class TTable : public app::TScreen {
public:
    // The credits test reads this count and expects 0, so showing the credits over the pop-up must
    // not send this screen through its leave step.
    int leaves = 0;
    void OnLeave() override { ++leaves; }
};

// Each test starts from default settings, a set-up options pop-up, and a counting screen made
// current at once with one frame run. TearDown puts back the six settings saved first.
class OptionsTest : public ProgressTest {
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        saved = {Settings::SoundVolume, Settings::MusicVolume, Settings::FullScreen,
                 Settings::MusicOn,     Settings::SoundOn,     Settings::TutorialOn};
        // The tests below count on the defaults: both volumes at 0.7, and the sound, music and
        // tutorial switches on.
        Settings::ResetToDefaults();
        // OK writes Settings.txt into this folder. The tests check that file's absence to show
        // that nothing was saved before OK.
        fs::create_directories(tmp / "Data");
        game::Program().Options->Setup();
        table = std::make_shared<TTable>();
        table->Init(0, "Table", 1);
        Control::SetCurrScreenInstantly(table);
        Frame();
    }

    void TearDown() override
    {
        // The sound system is cleared before the settings come back, so tracks loaded by the music
        // test do not outlive it.
        GlobalSnd::Reset();
        Settings::SoundVolume = saved.sound;
        Settings::MusicVolume = saved.music;
        Settings::FullScreen = saved.full;
        Settings::MusicOn = saved.musicOn;
        Settings::SoundOn = saved.soundOn;
        Settings::TutorialOn = saved.tutorial;
        ProgressTest::TearDown();
    }

    TOptions& Options() const { return *game::Program().Options; }
    std::string SettingsFile() const { return (tmp / "Data" / "Settings.txt").string(); }

    // Waiting until the pop-up is at rest means the presses below hit its widgets where they
    // finally stand.
    void Open()
    {
        ShowOptions();
        UntilAtRest(Options());
    }

    // Clicks the widget where the player sees it: the pointer is in virtual
    // units, which the wide layout puts 171 units right of the design area.
    static void Press(const gui::TUIObject& w)
    {
        // Only x is shifted by the wide layout. The press lands on the widget's centre, so a
        // widget at x 100 and w 40 is pressed at 120 plus 171 when wide.
        const float wide = Control::WideLayout() ? 171.0f : 0.0f;
        ClickAt(w.x + wide + static_cast<float>(w.w) / 2, w.y + static_cast<float>(w.h) / 2);
    }

    struct Saved {
        float sound, music;
        int full, musicOn, soundOn, tutorial;
    } saved{};
    std::shared_ptr<TTable> table;
};

// A mono 16-bit WAV of `ms` milliseconds of a soft tone.
void WriteWav(const std::string& path, int ms)
{
    // At 22050 samples a second, 2000 ms gives 44100 samples and 88200 data bytes. The RIFF size
    // is then 36 + 88200 = 88236.
    const int rate = 22050;
    const uint32_t frames = static_cast<uint32_t>(rate * ms / 1000);
    std::string pcm;
    for (uint32_t i = 0; i < frames; ++i) {
        // An amplitude of 8000 stays well inside 16 bits. A step of 0.05 radians repeats about
        // every 126 samples.
        const auto v = static_cast<int16_t>(8000 * std::sin(i * 0.05));
        pcm.append(reinterpret_cast<const char*>(&v), 2);
    }
    // These helpers copy an integer's bytes in memory order. That matches the WAV's little-endian
    // fields on a little-endian host.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The fmt fields are: chunk size 16, PCM format 1, one channel, the rate, rate*2 bytes a
    // second, 2-byte frames and 16 bits.
    WriteAll(path, "RIFF" + u32(36 + frames * 2) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
                       u32(rate * 2) + u16(2) + u16(16) + "data" + u32(frames * 2) + pcm);
}

} // namespace

TEST_F(OptionsTest, VolumesStepByWholeTenthsAndStayWithinZeroAndOne)
{
    // The cases fix the rounding: 0.04 up gives 0.1, not 0.14, and 0.05 down gives 0. Steps past 0
    // or 1 leave the value where it is.
    struct Case {
        const char* what;
        float from;
        int steps; // + up, - down
        float to;
    } cases[] = {
        {"down from half a tenth", 0.05f, -1, 0.0f},
        {"ten up from silence", 0.0f, 10, 1.0f},
        {"up at full", 1.0f, 3, 1.0f},
        {"ten down from full", 1.0f, -10, 0.0f},
        {"down at silence", 0.0f, -1, 0.0f},
        {"the default down", Settings::kDefaultVolume, -1, 0.6f},
        {"up from a value between tenths", 0.04f, 1, 0.1f},
    };
    using Step = void (TOptions::*)();
    // Each entry pairs a setting with its own minus and plus members. The same cases can then run
    // on both bars.
    struct Bar {
        const char* what;
        float* volume;
        Step minus, plus;
    } bars[] = {
        {"sound", &Settings::SoundVolume, &TOptions::VolumeMinusSFX, &TOptions::VolumePlusSFX},
        {"music", &Settings::MusicVolume, &TOptions::VolumeMinusMusic, &TOptions::VolumePlusMusic},
    };
    for (const Bar& bar : bars)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(bar.what) + ": " + c.what);
            *bar.volume = c.from;
            for (int i = 0; i < std::abs(c.steps); ++i)
                (Options().*(c.steps > 0 ? bar.plus : bar.minus))();
            // The comparison is exact, so a step must land on the float literal itself and not
            // merely near it.
            EXPECT_EQ(*bar.volume, c.to);
        }
}

TEST_F(OptionsTest, TheBarButtonsMoveTheirOwnVolumeAndTheFillFollows)
{
    Open();
    // At open the fill already shows the default: 0.7 of the bar's full width.
    const float fullW = static_cast<float>(Options().BarImage[0]->w);
    ASSERT_GT(fullW, 0);
    EXPECT_FLOAT_EQ(Options().BarImage[0]->RectW, fullW * 0.7f);

    // Plus on the sound bar takes sound from 0.7 to 0.8 and leaves music at 0.7.
    Press(*Options().ButtonPlusSFX);
    EXPECT_FLOAT_EQ(Settings::SoundVolume, 0.8f);
    EXPECT_FLOAT_EQ(Settings::MusicVolume, 0.7f);
    Press(*Options().ButtonMinusMusic);
    Press(*Options().ButtonMinusMusic);
    EXPECT_FLOAT_EQ(Settings::MusicVolume, 0.5f);
    EXPECT_FLOAT_EQ(Settings::SoundVolume, 0.8f);
    // After a frame, the fills are measured. A bar w wide shows 0.8·w for sound and 0.5·w for
    // music, in both source and screen width, at full height.
    Frame();
    for (int i = 0; i < 2; ++i) {
        const gui::TUIImage& fill = *Options().BarImage[i];
        const float volume = i == 0 ? 0.8f : 0.5f;
        EXPECT_FLOAT_EQ(fill.RectW, fullW * volume) << "bar " << i;
        EXPECT_FLOAT_EQ(fill.RectSW, fullW * volume) << "bar " << i << ": cut from the left, not squeezed";
        EXPECT_FLOAT_EQ(fill.RectH, static_cast<float>(fill.h)) << "bar " << i;
    }
    Press(*Options().ButtonMinusSFX);
    Press(*Options().ButtonPlusMusic);
    EXPECT_FLOAT_EQ(Settings::SoundVolume, 0.7f);
    EXPECT_FLOAT_EQ(Settings::MusicVolume, 0.6f);
}

// In each pair, index 1 is the "on" picture and index 0 the "off" one. Pressing the enabled
// picture flips the setting and swaps which picture is enabled.
TEST_F(OptionsTest, OneClickFlipsEachSwitchOnceAndShowsItsOtherPicture)
{
    using Pair = std::array<gui::PUILightButton, 2> TOptions::*;
    const struct {
        const char* what;
        Pair pair;
        int* setting;
    } switches[] = {
        {"sound", &TOptions::ButtonSFX, &Settings::SoundOn},
        {"music", &TOptions::ButtonMusic, &Settings::MusicOn},
        {"tutorial", &TOptions::ButtonTutorial, &Settings::TutorialOn},
    };
    Open();
    for (const auto& s : switches) {
        SCOPED_TRACE(s.what);
        const auto& pair = Options().*s.pair;
        auto expectShows = [&](int value) {
            EXPECT_EQ(*s.setting, value);
            EXPECT_EQ(pair[1]->isEnabled, value) << "the \"on\" picture";
            EXPECT_EQ(pair[0]->isEnabled, 1 - value) << "the \"off\" picture";
        };
        expectShows(1);
        Press(*pair[1]);
        // Three frames pass after each press, both before the check and before the next press.
        Frames(3);
        expectShows(0);
        Press(*pair[0]);
        Frames(3);
        expectShows(1);
    }
    // Flipping the switches changes only the settings in memory.
    EXPECT_FALSE(fs::exists(SettingsFile())) << "the switches do not write the file";
}

TEST_F(OptionsTest, ThePlayingTrackHearsTheMusicSettingsAtOnce)
{
    // Both ids point to the same looped music file, so the cross-fade below has two live channels.
    WriteWav((tmp / "tune.wav").string(), 2000);
    auto track = [&](int id) {
        return "Sound {\nid = " + std::to_string(id) + "\nUrl = \"" + (tmp / "tune.wav").string() +
               "\"\nisMusic = 1\nisLooped = 1\n}\n";
    };
    GlobalSnd::SetupFromText(track(101) + track(102), "Sounds.txt");
    // With this hook, GlobalSnd::Update runs every frame. The 30 frames let the new track's fade
    // reach 1, as asserted.
    Control::GetHooks().soundUpdate = [] { GlobalSnd::Update(); };
    GlobalSnd::PlayMusicById(101);
    Frames(30);
    const platform::Channel tune = GlobalSnd::CurrentMusicChannel();
    ASSERT_NE(tune, 0);
    ASSERT_FLOAT_EQ(GlobalSnd::CurrentMusicFade(), 1.0f);
    // With the fade at 1, the channel volume equals the music setting: 0.7, then 0.6 and 0.8 after
    // the steps below.
    EXPECT_FLOAT_EQ(platform::ChannelVolume(tune), 0.7f);

    // Each step is heard before the next frame.
    Options().VolumeMinusMusic();
    EXPECT_FLOAT_EQ(platform::ChannelVolume(tune), 0.6f);
    Options().VolumePlusMusic();
    Options().VolumePlusMusic();
    EXPECT_FLOAT_EQ(platform::ChannelVolume(tune), 0.8f);

    Options().SwitchMusic();
    EXPECT_TRUE(platform::ChannelPaused(tune)) << "music off stops the track at once";
    Frames(3);
    // The frames that follow do not resume the paused track.
    EXPECT_TRUE(platform::ChannelPaused(tune));
    Options().SwitchMusic();
    EXPECT_FALSE(platform::ChannelPaused(tune)) << "music on brings it back at once";
    EXPECT_TRUE(platform::ChannelPlaying(tune));
    EXPECT_EQ(GlobalSnd::CurrentMusicChannel(), tune) << "the same track goes on";
    EXPECT_FLOAT_EQ(platform::ChannelVolume(tune), 0.8f);

    // Off in the middle of a cross-fade silences the fading track as well.
    GlobalSnd::PlayMusicById(102);
    Frames(5);
    // Five frames into the switch, the first track is still the fading one. Music off must pause
    // it as well as the new track.
    ASSERT_EQ(GlobalSnd::LastMusicChannel(), tune);
    Options().SwitchMusic();
    EXPECT_TRUE(platform::ChannelPaused(tune));
    EXPECT_TRUE(platform::ChannelPaused(GlobalSnd::CurrentMusicChannel()));
}

TEST_F(OptionsTest, OkWritesTheSettingsWhichReadBackAsTheyWere)
{
    Open();
    // Sound goes 0.7 to 0.8 and music 0.7 to 0.6; the tutorial and sound switches go off.
    Press(*Options().ButtonPlusSFX);
    Press(*Options().ButtonMinusMusic);
    Press(*Options().ButtonTutorial[1]);
    Press(*Options().ButtonSFX[1]);
    EXPECT_FALSE(fs::exists(SettingsFile())) << "nothing reaches the disk before OK";

    Press(*Options().ButtonOk);
    UntilHidden(Options());
    ASSERT_TRUE(fs::exists(SettingsFile()));
    const std::string text = ReadAll(SettingsFile());
    EXPECT_NE(text.find("TutorialOn = 0"), std::string::npos) << text;
    EXPECT_NE(text.find("SoundOn = 0"), std::string::npos) << text;

    const float sound = Settings::SoundVolume, music = Settings::MusicVolume;
    EXPECT_FLOAT_EQ(sound, 0.8f);
    EXPECT_FLOAT_EQ(music, 0.6f);
    // The values are read back from the file alone after a reset. The exact comparisons show the
    // volumes survive the text round trip.
    Settings::ResetToDefaults();
    ASSERT_TRUE(Settings::Load());
    EXPECT_EQ(Settings::SoundVolume, sound);
    EXPECT_EQ(Settings::MusicVolume, music);
    EXPECT_EQ(Settings::TutorialOn, 0);
    EXPECT_EQ(Settings::SoundOn, 0);
    // Music and full screen were never touched, so they read back as the defaults saved at OK.
    EXPECT_EQ(Settings::MusicOn, 1);
    EXPECT_EQ(Settings::FullScreen, 1);

    // Shown again after the settings changed elsewhere, it shows them as they are now.
    Settings::ResetToDefaults();
    // Reopening after a reset shows the tutorial on and the fill at the default width, not what
    // was pressed before.
    Open();
    EXPECT_TRUE(Options().ButtonTutorial[1]->isEnabled);
    EXPECT_FALSE(Options().ButtonTutorial[0]->isEnabled);
    EXPECT_FLOAT_EQ(Options().BarImage[0]->RectW,
                    static_cast<float>(Options().BarImage[0]->w) * Settings::kDefaultVolume);
}

TEST_F(OptionsTest, TheCreditsComeBackToTheScreenWithThePopUpStillOpen)
{
    game::Program().Credits->Setup();
    Open();
    Press(*Options().ButtonCredits);
    auto credits = game::Program().Credits;
    // The switch to the credits is waited for in frames, up to 300, so a missing switch fails the
    // assert instead of hanging.
    for (int i = 0; i < 300 && Control::CurrScreen() != credits; ++i)
        Frame();
    ASSERT_EQ(Control::CurrScreen(), credits);
    EXPECT_EQ(table->leaves, 0) << "the screen under the pop-up did not leave";
    // The credits hold the table screen as the place to go back to, not the pop-up.
    EXPECT_EQ(credits->ScreenToGo.lock(), table);
    Frames(5);

    // A click on the credits screen leads back to the table screen. The pop-up is still shown
    // there and still closes with OK.
    ClickAt(512, 384);
    for (int i = 0; i < 300 && Control::CurrScreen() != table; ++i)
        Frame();
    ASSERT_EQ(Control::CurrScreen(), table);
    EXPECT_TRUE(Options().IsShown());
    UntilAtRest(Options());
    Press(*Options().ButtonOk);
    UntilHidden(Options());
}

// Full screen reopens the display, so it gets a display of its own.
class OptionsDisplayTest : public OptionsTest {};

TEST_F(OptionsDisplayTest, FullScreenReopensTheDisplayAtOnceAndThePopUpGoesOn)
{
    // The mode start-up would open for the setting: the projection and the
    // layout always; the size of a window, while the dummy driver gives full
    // screen a size of its own.
    auto expectMode = [](int fullScreen) {
        // The mode that start-up would choose for the desktop size is the reference for the
        // projection, the layout and, when windowed, the back buffer size.
        const app::GraphicsMode m =
            app::ChooseGraphicsMode(fullScreen, platform::DesktopWidth(), platform::DesktopHeight());
        const platform::Projection& p = platform::CurrentProjection();
        EXPECT_EQ(p.w, m.virtualW);
        EXPECT_EQ(p.h, m.virtualH);
        EXPECT_EQ(p.mode, m.virtualMode);
        EXPECT_EQ(Control::WideLayout(), m.wide);
        if (fullScreen) {
            EXPECT_NE(platform::BackBufferWidth(), 256) << "the display was not reopened";
        } else {
            EXPECT_EQ(platform::BackBufferWidth(), m.width);
            EXPECT_EQ(platform::BackBufferHeight(), m.height);
        }
    };
    Settings::FullScreen = 0;
    Open();
    // The test starts from a windowed display with a back buffer 256 wide.
    ASSERT_EQ(platform::BackBufferWidth(), 256);

    // Pressing the "off" picture switches full screen on and reopens the display before the next
    // frame; the checks follow at once.
    Press(*Options().ButtonFullScreen[0]);
    EXPECT_EQ(Settings::FullScreen, 1);
    EXPECT_TRUE(Options().ButtonFullScreen[1]->isEnabled);
    EXPECT_FALSE(Options().ButtonFullScreen[0]->isEnabled);
    expectMode(1);

    Frames(3);
    Press(*Options().ButtonFullScreen[1]);
    EXPECT_EQ(Settings::FullScreen, 0);
    expectMode(0);

    // The pop-up still answers in the new mode.
    Press(*Options().ButtonTutorial[1]);
    EXPECT_EQ(Settings::TutorialOn, 0);
    Press(*Options().ButtonOk);
    UntilHidden(Options());
    // The OK after the switches saves the last full-screen value, which is off.
    EXPECT_NE(ReadAll(SettingsFile()).find("FullScreen = 0"), std::string::npos);
}

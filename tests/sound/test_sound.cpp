// The sound catalogue on the program's mixer, with no sound card: the mixer
// is pumped by hand, the clock is virtual and every frame is one nominal
// frame. Sounds are small WAV files written by the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/deltatime.h"
#include "app/paths.h"
#include "app/platform/audio.h"
#include "app/platform/platform.h"
#include "app/settings.h"
#include "match3/m3_support.h"
#include "sound/globalsnd.h"

using sound::GlobalSnd;
using sound::PAppSound;

namespace {

// A mono 16-bit WAV of `ms` milliseconds of a soft sine.
void WriteWav(const std::string& path, int ms, int rate = 22050)
{
    // The frame count is computed in 64 bits: 22050 × 100 / 1000 = 2205 frames for short.wav, and
    // 44100 frames for a 2000 ms file.
    const uint32_t frames = static_cast<uint32_t>(int64_t(rate) * ms / 1000);
    std::vector<int16_t> pcm(frames);
    for (uint32_t i = 0; i < frames; ++i)
        pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    // These helpers write the value's raw bytes: 4 bytes for u32, 2 for u16.
    auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    // The RIFF size counts the 36 header bytes that follow this field plus 2 data bytes per mono
    // 16-bit frame, so 2205 frames give 36 + 4410 = 4446.
    u32(f, 36 + frames * 2);
    f.write("WAVEfmt ", 8);
    // The fmt chunk is 16 bytes long, with format 1 (PCM) and one channel.
    u32(f, 16);
    u16(f, 1);
    u16(f, 1);
    u32(f, uint32_t(rate));
    // Byte rate is rate × 2 for one channel of 2 bytes; block align is 2 and there are 16 bits per
    // sample.
    u32(f, uint32_t(rate) * 2);
    u16(f, 2);
    u16(f, 16);
    f.write("data", 4);
    u32(f, frames * 2);
    f.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
}

class Sounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A virtual clock becomes the platform clock, and the app clock is reset and read once, so
        // time starts from the virtual clock. A frame factor of 1 makes each frame one nominal
        // frame.
        clock_ = std::make_shared<platform::VirtualClock>(1000);
        platform::SetClock(clock_);
        app::ResetAppClock();
        app::AppClock();
        app::SetFrameFactor(1);
        app::Markers().noSound = false;
        // The two volumes and the two on flags are saved as floats; TearDown casts the flags back
        // to int.
        saved_ = {app::Settings::SoundVolume, app::Settings::MusicVolume, float(app::Settings::SoundOn),
                  float(app::Settings::MusicOn)};
        // These are the factors the volume checks multiply by: effect 2 plays at 1 × 0.5, and
        // track 101 at 0.5 × 0.8.
        app::Settings::SoundVolume = 1;
        app::Settings::MusicVolume = 0.5f;
        app::Settings::SoundOn = 1;
        app::Settings::MusicOn = 1;
        // short.wav lasts 100 ms; long.wav and other.wav last 2000 ms.
        WriteWav(tmp.File("short.wav"), 100);
        WriteWav(tmp.File("long.wav"), 2000);
        WriteWav(tmp.File("other.wav"), 2000);
    }

    void TearDown() override
    {
        // The catalogue is reset and the mixer stopped before the settings, log sink and clock are
        // restored.
        GlobalSnd::Reset();
        platform::GlobalMixer().StopAll();
        app::Settings::SoundVolume = saved_[0];
        app::Settings::MusicVolume = saved_[1];
        app::Settings::SoundOn = int(saved_[2]);
        app::Settings::MusicOn = int(saved_[3]);
        platform::SetLogSink(nullptr);
        platform::SetClock(nullptr);
        app::ResetAppClock();
    }

    // The standard catalogue of these tests: effects 1 (short), 2 (long,
    // looped, volume 0.5), music 101 (volume 0.8) and 102.
    void Standard()
    {
        GlobalSnd::SetupFromText(Entry(1, "short.wav") + Entry(2, "long.wav", "Volume = 0.5\nisLooped = 1") +
                                     Entry(101, "long.wav", "Volume = 0.8\nisMusic = 1\nisLooped = 1") +
                                     Entry(102, "other.wav", "isMusic = 1\nisLooped = 1"),
                                 "Sounds.txt");
        // LoadSingleSound loads one sound per call and returns nonzero once the catalogue is done,
        // so this loop loads all four.
        while (!GlobalSnd::LoadSingleSound()) {
        }
    }

    // A catalogue block for a file of the test folder.
    std::string Entry(int id, const std::string& file, const std::string& more = "")
    {
        // The file's full path is written quoted as the Url, followed by any extra fields.
        return "Sound {\nid = " + std::to_string(id) + "\nUrl = \"" + tmp.File(file) + "\"\n" + more + "\n}\n";
    }

    // One frame: the clock moves on by `ms`, the catalogue updates and the
    // mixer runs for that time.
    void Frame(int ms = 16)
    {
        // The clock moves first and the app clock is read before the catalogue updates, so the
        // update sees the new time. The mixer then runs for the same ms. At the default 16 ms, 12
        // frames make 192 ms.
        clock_->Advance(ms);
        app::AppClock();
        GlobalSnd::Update();
        platform::PumpAudio(ms);
    }

    // Wait moves time with no update and no mixing, which spaces out the starts of an effect.
    void Wait(int ms)
    {
        clock_->Advance(ms);
        app::AppClock();
    }

    m3test::TempDir tmp;
    std::shared_ptr<platform::VirtualClock> clock_;
    std::vector<float> saved_;
};

} // namespace

TEST(SoundTime, IsExactInSixtyFourBitsAndZeroWithoutFramesOrRate)
{
    struct Case {
        int64_t frames, rate;
        int ms;
    } cases[] = {
        {44100, 44100, 1000},
        {22050, 44100, 500},
        {1, 44100, 0},
        {44100LL * 59, 44100, 59000},          // under a minute: its real length
        {48000LL * 3600 * 3, 48000, 10800000}, // three hours: no overflow
        {0, 44100, 0},
        {44100, 0, 0},
        {-5, 44100, 0},
    };
    // The expectations are frames × 1000 / rate, truncated: 1 frame at 44100 gives 0. 48000 × 3600
    // × 3 = 518,400,000 frames, and times 1000 that is beyond 32 bits. Zero or negative frames,
    // and a zero rate, give 0.
    for (const Case& c : cases)
        EXPECT_EQ(sound::SoundTimeMs(c.frames, c.rate), c.ms) << c.frames << " at " << c.rate;
}

TEST_F(Sounds, TheCatalogueReadsSoundBlocksInOrderWithTheirDefaults)
{
    // Only blocks named sound, in any case, are read, so the "Other" block is skipped. id 3.7
    // reads as 3, so two blocks share number 3.
    GlobalSnd::SetupFromText("Other {\nid = 5\n}\n"
                             "sound {\nid = 3.7\nUrl = \"[BDIR]sfx/a.ogg\"\nName = \"Pop\"\n}\n"
                             "SOUND {\nid = 4\nVolume = 0\nisMusic = 1\nisLooped = 1\n}\n"
                             "Sound {\nid = 3\nVolume = 0.25\n}\n",
                             "Sounds.txt");
    const auto& c = GlobalSnd::Catalogue();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0]->id, 3);
    EXPECT_EQ(c[0]->name, "Pop");
    EXPECT_EQ(c[0]->url, "[BDIR]sfx/a.ogg");
    EXPECT_FLOAT_EQ(c[0]->MyNormalVolume, 1.0f); // missing: 1
    EXPECT_FLOAT_EQ(c[1]->MyNormalVolume, 1.0f); // 0 means 1
    EXPECT_TRUE(c[1]->isMusic && c[1]->isLooped && c[1]->isLoadedOnDemand);
    EXPECT_FLOAT_EQ(c[2]->MyNormalVolume, 0.25f);
    EXPECT_EQ(GlobalSnd::FindSound(3), c[0]); // the first of a repeated number
    EXPECT_EQ(GlobalSnd::FindSound(5), nullptr);
}

TEST_F(Sounds, AMissingFileIsNamedOnceStaysSilentAndLoadingGoesOn)
{
    std::vector<std::string> log;
    platform::SetLogSink([&](const std::string& line) { log.push_back(line); });
    GlobalSnd::SetupFromText(Entry(1, "gone.ogg") + Entry(2, "short.wav"), "Sounds.txt");
    int steps = 0;
    // steps counts the calls that report loading not yet done. The missing file still counts as
    // one finished step, so two sounds give two.
    while (!GlobalSnd::LoadSingleSound())
        ASSERT_LT(++steps, 5) << "the loading screen would wait for ever";
    EXPECT_EQ(steps, 2);
    const PAppSound gone = GlobalSnd::FindSound(1);
    EXPECT_FALSE(gone->isLoaded);
    EXPECT_TRUE(GlobalSnd::FindSound(2)->isLoaded);
    // Two plays of the missing sound start nothing, and across loading and both plays the log
    // holds one line, naming the path.
    GlobalSnd::PlaySoundById(1, 1);
    GlobalSnd::PlaySoundById(1, 1);
    EXPECT_TRUE(GlobalSnd::PlayingList().empty());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(tmp.File("gone.ogg")), std::string::npos) << log[0];
}

TEST_F(Sounds, NoSoundMarkerLeavesTheCatalogueEmptyAndLoadingDone)
{
    // With the marker set, Setup leaves the catalogue empty and LoadSingleSound reports done at
    // once.
    app::Markers().noSound = true;
    GlobalSnd::Setup();
    EXPECT_TRUE(GlobalSnd::Catalogue().empty());
    EXPECT_EQ(GlobalSnd::LoadSingleSound(), 1);
    app::Markers().noSound = false;
}

TEST_F(Sounds, StartsOfOneEffectCloserThanTheIntervalPlayOnce)
{
    Standard();
    // Starts 30 ms apart count as one, while 60 ms after the first a new start is made on a
    // channel of its own. The repeat interval therefore lies above 30 ms and at most 60.
    GlobalSnd::PlaySoundById(1, 1);
    Wait(30);
    GlobalSnd::PlaySoundById(1, 1);
    EXPECT_EQ(GlobalSnd::PlayingList().size(), 1u) << "30 ms apart: the second start is dropped";
    Wait(30);
    GlobalSnd::PlaySoundById(1, 1);
    ASSERT_EQ(GlobalSnd::PlayingList().size(), 2u) << "60 ms after the first: it plays";
    EXPECT_NE(GlobalSnd::PlayingList()[0]->chn, GlobalSnd::PlayingList()[1]->chn);
    GlobalSnd::PlaySoundById(77, 1); // not in the catalogue
    EXPECT_EQ(GlobalSnd::PlayingList().size(), 2u);
    // A short effect leaves the list once its channel has ended.
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_TRUE(GlobalSnd::PlayingList().empty());
}

TEST_F(Sounds, SoundSwitchedOffStartsNoEffectButMusicPlays)
{
    Standard();
    // With effects switched off, both PlaySoundById and Play start nothing, while music still
    // plays. A SoundVolume of 0 blocks effects the same way.
    app::Settings::SoundOn = 0;
    GlobalSnd::PlaySoundById(1, 1);
    EXPECT_EQ(GlobalSnd::FindSound(2)->Play(1), nullptr);
    EXPECT_TRUE(GlobalSnd::PlayingList().empty());
    GlobalSnd::PlayMusicById(101);
    Frame();
    EXPECT_TRUE(platform::ChannelPlaying(GlobalSnd::CurrentMusicChannel()));
    EXPECT_FALSE(platform::ChannelPaused(GlobalSnd::CurrentMusicChannel()));
    app::Settings::SoundOn = 1;
    app::Settings::SoundVolume = 0;
    GlobalSnd::PlaySoundById(1, 1);
    EXPECT_TRUE(GlobalSnd::PlayingList().empty());
}

TEST_F(Sounds, EachStartOfALoopedEffectIsItsOwnAndCanBeFadedAndStopped)
{
    Standard();
    const PAppSound loop = GlobalSnd::FindSound(2);
    // Each Play of the catalogue sound returns a separate start; Wait(60) spaces the two starts
    // past the repeat interval.
    const PAppSound a = loop->Play(1);
    Wait(60);
    const PAppSound b = loop->Play(1);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    ASSERT_NE(a->chn, b->chn);
    const platform::Channel chA = a->chn, chB = b->chn;
    // Effect volume: fade x SoundVolume x the catalogue's volume.
    Frame();
    // 1 (fade) × 1 (SoundVolume) × 0.5 (catalogue) = 0.5.
    EXPECT_FLOAT_EQ(platform::ChannelVolume(chA), 0.5f);
    b->Stop();
    Frame();
    EXPECT_FALSE(platform::ChannelPlaying(chB));
    EXPECT_TRUE(platform::ChannelPlaying(chA));
    EXPECT_EQ(GlobalSnd::PlayingList().size(), 1u);
    // The catalogue sound reaches the start still playing: 20 frames to silence.
    loop->Hide(0.05f);
    for (int i = 0; i < 19; ++i)
        Frame();
    EXPECT_TRUE(platform::ChannelPlaying(chA));
    Frame();
    EXPECT_FALSE(platform::ChannelPlaying(chA));
    EXPECT_TRUE(GlobalSnd::PlayingList().empty());
}

TEST_F(Sounds, PlayWithNoVolumeDoesNothingAndAFadeInTakesTwentyFrames)
{
    Standard();
    const PAppSound loop = GlobalSnd::FindSound(2);
    // With a second argument of 0 no start is made. With 1 and a step of 0.05, Vol stays below 1
    // for 19 frames and reaches 1 on the twentieth.
    EXPECT_EQ(loop->Play(0, 0, 0.05f), nullptr);
    EXPECT_TRUE(GlobalSnd::PlayingList().empty());
    const PAppSound s = loop->Play(0, 1, 0.05f);
    ASSERT_TRUE(s);
    for (int i = 0; i < 19; ++i)
        Frame();
    EXPECT_LT(s->Vol, 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(s->Vol, 1.0f);
    // 1 × SoundVolume 1 × catalogue 0.5.
    EXPECT_FLOAT_EQ(platform::ChannelVolume(s->chn), 0.5f);
}

TEST_F(Sounds, ANewTrackCrossFadesOverTwentyFrames)
{
    Standard();
    GlobalSnd::PlayMusicById(101);
    // 25 frames is more than the twenty a fade takes here, so track 101 is at full fade.
    for (int i = 0; i < 25; ++i)
        Frame();
    const platform::Channel a = GlobalSnd::CurrentMusicChannel();
    // Music volume: fade x MusicVolume x the catalogue's volume.
    EXPECT_FLOAT_EQ(platform::ChannelVolume(a), 1.0f * 0.5f * 0.8f);

    // The new track gets its own channel while the old one keeps playing. Each frame the old
    // track's volume falls and the new one's rises, until the old track stops on the twentieth
    // frame. Track 102 has no Volume, so it ends at 1 × 0.5 × 1 = 0.5.
    GlobalSnd::PlayMusicById(102);
    const platform::Channel b = GlobalSnd::CurrentMusicChannel();
    ASSERT_NE(a, b);
    float lastA = 1, lastB = 0;
    for (int i = 1; i <= 19; ++i) {
        Frame();
        ASSERT_TRUE(platform::ChannelPlaying(a)) << "frame " << i;
        EXPECT_LT(platform::ChannelVolume(a), lastA);
        EXPECT_GT(platform::ChannelVolume(b), lastB);
        lastA = platform::ChannelVolume(a);
        lastB = platform::ChannelVolume(b);
    }
    Frame();
    EXPECT_FALSE(platform::ChannelPlaying(a)) << "the old track is stopped at silence";
    EXPECT_EQ(GlobalSnd::LastMusic(), nullptr);
    EXPECT_FLOAT_EQ(GlobalSnd::CurrentMusicFade(), 1.0f);
    EXPECT_FLOAT_EQ(platform::ChannelVolume(b), 0.5f);
}

TEST_F(Sounds, MusicSwitchedOffPausesAndSwitchedOnGoesOn)
{
    Standard();
    GlobalSnd::PlayMusicById(101);
    Frame();
    const platform::Channel m = GlobalSnd::CurrentMusicChannel();
    app::Settings::MusicOn = 0;
    // The catalogue update in this frame reads MusicOn = 0 and pauses the track's channel instead
    // of stopping it.
    Frame();
    EXPECT_TRUE(platform::ChannelPaused(m));
    // The pause screen neither pauses it twice nor wakes it.
    GlobalSnd::PauseAllSounds();
    GlobalSnd::ResumeAllSounds();
    EXPECT_TRUE(platform::ChannelPaused(m));
    Frame();
    EXPECT_TRUE(platform::ChannelPaused(m));
    app::Settings::MusicOn = 1;
    // Switching back on resumes the same channel rather than starting the track again.
    Frame();
    EXPECT_TRUE(platform::ChannelPlaying(m));
    EXPECT_FALSE(platform::ChannelPaused(m));
    EXPECT_EQ(GlobalSnd::CurrentMusicChannel(), m) << "the same track goes on";
}

TEST_F(Sounds, ThePauseScreenResumesOnlyWhatItPaused)
{
    Standard();
    GlobalSnd::PlayMusicById(101);
    const PAppSound playing = GlobalSnd::FindSound(2)->Play(1);
    Wait(60);
    const PAppSound held = GlobalSnd::FindSound(2)->Play(1);
    // The held start is paused by its owner, so the pause screen does not count it as something it
    // paused. ResumeAllSounds therefore leaves it paused while waking the music and the other
    // start.
    held->Pause(); // paused by its owner before the pause screen
    Frame();
    GlobalSnd::PauseAllSounds();
    EXPECT_TRUE(platform::ChannelPaused(GlobalSnd::CurrentMusicChannel()));
    EXPECT_TRUE(platform::ChannelPaused(playing->chn));
    // Frames do not run on the pause screen; when they do again, the
    // paused music is not woken by the frame before the screen resumes it.
    GlobalSnd::ResumeAllSounds();
    EXPECT_FALSE(platform::ChannelPaused(GlobalSnd::CurrentMusicChannel()));
    EXPECT_FALSE(platform::ChannelPaused(playing->chn));
    EXPECT_TRUE(platform::ChannelPaused(held->chn));
    Frame();
    EXPECT_EQ(GlobalSnd::PlayingList().size(), 2u) << "a paused start stays in the list";
}

// The mixer on plain buffers, and sound decoding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform_env.h"

using namespace platform;

namespace {

SoundPtr Constant(size_t frames, float left, float right, bool loop)
{
    std::vector<float> pcm(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        pcm[i * 2] = left;
        pcm[i * 2 + 1] = right;
    }
    return std::make_shared<Sound>(std::move(pcm), loop);
}

std::vector<float> Mix(Mixer& m, int frames)
{
    std::vector<float> out(size_t(frames) * 2, 99.0f); // the mixer clears it
    m.Mix(out.data(), frames);
    return out;
}

TEST(Mixer, CuedChannelsWaitPausedAtTheStart)
{
    Mixer m;
    Channel ch = m.Cue(Constant(100, 0.5f, 0.25f, false));
    ASSERT_NE(ch, 0);
    EXPECT_TRUE(m.Playing(ch));
    EXPECT_TRUE(m.Paused(ch));
    for (float v : Mix(m, 64))
        EXPECT_EQ(v, 0.0f);
    m.Resume(ch);
    auto out = Mix(m, 60);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    EXPECT_FLOAT_EQ(out[119], 0.25f);
    // 40 frames remain: they play, then silence, and the channel is over.
    out = Mix(m, 60);
    EXPECT_FLOAT_EQ(out[79], 0.25f);
    EXPECT_EQ(out[80], 0.0f);
    EXPECT_FALSE(m.Playing(ch));
    EXPECT_EQ(m.ChannelCount(), 0u);
    EXPECT_EQ(m.Cue(nullptr), 0);
}

TEST(Mixer, PauseKeepsThePositionAndStopEndsTheChannel)
{
    Mixer m;
    std::vector<float> ramp(20);
    for (int i = 0; i < 10; ++i)
        ramp[size_t(i) * 2] = ramp[size_t(i) * 2 + 1] = float(i) / 10;
    Channel ch = m.Cue(std::make_shared<Sound>(ramp, false));
    m.Resume(ch);
    Mix(m, 4);
    m.Pause(ch);
    Mix(m, 4);
    m.Resume(ch);
    EXPECT_FLOAT_EQ(Mix(m, 1)[0], 0.4f);
    m.Stop(ch);
    EXPECT_FALSE(m.Playing(ch));
    EXPECT_EQ(Mix(m, 4)[0], 0.0f);
    // Operations on ended or unknown channels are harmless.
    m.Resume(ch);
    m.SetVolume(12345, 1);
    EXPECT_FALSE(m.Playing(12345));
}

TEST(Mixer, LoopedChannelsWrapAndNeverEnd)
{
    Mixer m;
    std::vector<float> two = {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f};
    Channel ch = m.Cue(std::make_shared<Sound>(two, true));
    m.Resume(ch);
    auto out = Mix(m, 7);
    const float expect[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(out[size_t(i) * 2], expect[i]) << i;
    Mix(m, 1000);
    EXPECT_TRUE(m.Playing(ch));
}

TEST(Mixer, ChannelsOfOneSoundMixWithTheirVolumesAndLimit)
{
    Mixer m;
    SoundPtr s = Constant(50, 0.4f, -0.4f, false);
    Channel a = m.Cue(s), b = m.Cue(s);
    EXPECT_NE(a, b);
    m.SetVolume(a, 0.5f);
    m.SetVolume(b, 3.0f); // clamped to 1
    EXPECT_FLOAT_EQ(m.Volume(b), 1.0f);
    m.Resume(a);
    m.Resume(b);
    auto out = Mix(m, 2);
    EXPECT_FLOAT_EQ(out[0], 0.6f);
    EXPECT_FLOAT_EQ(out[1], -0.6f);
    Channel c = m.Cue(Constant(50, 0.9f, -0.9f, false));
    m.Resume(c);
    out = Mix(m, 2);
    EXPECT_FLOAT_EQ(out[0], kLimiterCeiling);
    EXPECT_FLOAT_EQ(out[1], -kLimiterCeiling);
    m.StopAll();
    EXPECT_EQ(m.ChannelCount(), 0u);
}

std::string Wav8Mono(int rate, const std::vector<uint8_t>& samples)
{
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string fmt = "fmt " + u32(16) + u16(1) + u16(1) + u32(uint32_t(rate)) + u32(uint32_t(rate)) + u16(1) + u16(8);
    std::string data = "data" + u32(uint32_t(samples.size())) + std::string(samples.begin(), samples.end());
    return "RIFF" + u32(uint32_t(4 + fmt.size() + data.size())) + "WAVE" + fmt + data;
}

TEST(Sounds, WavIsConvertedToStereoAtTheMixRate)
{
    std::string dir = vmtest::ScratchDir("sounds");
    std::vector<uint8_t> samples(2205, 192); // 0.1 s of a constant +0.5 at 22050 Hz
    std::ofstream(dir + "/tone.wav", std::ios::binary) << Wav8Mono(22050, samples);
    SoundPtr s = LoadSound(dir + "/tone.wav", true);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->Loop());
    EXPECT_NEAR(double(s->Frames()), 4410.0, 64.0);
    const auto& pcm = s->Pcm();
    EXPECT_NEAR(pcm[2000], 0.5f, 0.02f);
    EXPECT_NEAR(pcm[2001], 0.5f, 0.02f);
}

TEST(Sounds, MissingOrBrokenFilesGiveNone)
{
    std::string dir = vmtest::ScratchDir("broken_sounds");
    std::ofstream(dir + "/fake.ogg", std::ios::binary) << "OggS and then nothing that decodes";
    std::ofstream(dir + "/fake.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunk";
    std::ofstream(dir + "/text.ogg", std::ios::binary) << "hello";
    std::string wav = Wav8Mono(22050, std::vector<uint8_t>(100, 128));
    std::ofstream(dir + "/cut.wav", std::ios::binary) << wav.substr(0, 30);
    for (const char* name : {"none.ogg", "fake.ogg", "fake.wav", "text.ogg", "cut.wav"})
        EXPECT_FALSE(LoadSound(dir + "/" + name)) << name;
    EXPECT_FALSE(DecodeOgg({}, false));
    EXPECT_FALSE(DecodeWav({}, false));
}

// Headless runs have no audio device: flips pump the mixer with the time that
// passed, so channels still finish.
TEST(Sounds, HeadlessFlipsAdvanceChannels)
{
    ASSERT_FALSE(AudioDeviceOpen());
    auto clock = std::make_shared<VirtualClock>(1000);
    SetClock(clock);
    vmtest::FreshDisplay(8, 8);
    Flip();
    Channel ch = CueSound(Constant(kMixRate / 10, 0.1f, 0.1f, false)); // 100 ms
    ResumeChannel(ch);
    for (int i = 0; i < 3; ++i)
        Flip();
    EXPECT_TRUE(ChannelPlaying(ch));
    for (int i = 0; i < 5; ++i)
        Flip();
    EXPECT_FALSE(ChannelPlaying(ch));
    SetClock(nullptr);
}

} // namespace

namespace {

std::vector<uint8_t> ReadFixture(const std::string& path)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadBinaryFile(path, bytes)) << path;
    return bytes;
}

const char* const kTone = "tests/fixtures/platform/tone-22050-mono-1s.ogg";

TEST(Sounds, OggIsDecodedAndResampledToStereo)
{
    SoundPtr s = LoadSound(kTone);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->Streamed()); // short sounds are decoded whole
    EXPECT_NEAR(s->Seconds(), 1.0, 0.01);
    // A sine of amplitude 0.5 on both sides: the mean square is 0.125.
    double sum = 0;
    const auto& pcm = s->Pcm();
    for (size_t i = 4410 * 2; i < 40000 * 2; i += 2) {
        EXPECT_FLOAT_EQ(pcm[i], pcm[i + 1]);
        sum += double(pcm[i]) * pcm[i];
    }
    EXPECT_NEAR(sum / (40000 - 4410), 0.125, 0.01);
}

// A streamed channel plays the same samples as the whole decode, ends at the
// sound's length, and wraps when looped.
TEST(Sounds, StreamedChannelsMatchTheWholeDecode)
{
    std::vector<uint8_t> bytes = ReadFixture(kTone);
    SoundPtr whole = DecodeOgg(bytes, false);
    SoundPtr streamed = DecodeOgg(bytes, false, 0.0);
    ASSERT_TRUE(whole);
    ASSERT_TRUE(streamed);
    ASSERT_TRUE(streamed->Streamed());
    EXPECT_TRUE(streamed->Pcm().empty());
    EXPECT_NEAR(double(streamed->Frames()), double(whole->Frames()), 2.0);

    Mixer m;
    Channel ch = m.Cue(streamed);
    m.Resume(ch);
    std::vector<float> played;
    std::vector<float> block(700 * 2);
    for (int i = 0; i < 80 && m.Playing(ch); ++i) {
        m.Mix(block.data(), 700);
        played.insert(played.end(), block.begin(), block.end());
    }
    EXPECT_FALSE(m.Playing(ch));
    const auto& ref = whole->Pcm();
    size_t n = std::min(ref.size(), played.size());
    ASSERT_GT(n, 80000u);
    float worst = 0;
    for (size_t i = 0; i < n; ++i)
        worst = std::max(worst, std::abs(played[i] - ref[i]));
    EXPECT_LT(worst, 0.02f);
    // Nothing plays after the sound's length.
    for (size_t i = whole->Frames() * 2 + 2; i < played.size(); ++i)
        ASSERT_EQ(played[i], 0.0f) << i;

    SoundPtr looped = DecodeOgg(bytes, true, 0.0);
    Channel lc = m.Cue(looped);
    m.Resume(lc);
    std::vector<float> longer(size_t(kMixRate) * 3 * 2);
    for (int at = 0; at < kMixRate * 3; at += 4410) {
        m.Feed();
        m.Mix(longer.data() + size_t(at) * 2, 4410);
    }
    EXPECT_TRUE(m.Playing(lc));
    double late = 0;
    for (size_t i = size_t(kMixRate) * 5; i < size_t(kMixRate) * 6; ++i)
        late += double(longer[i]) * longer[i];
    EXPECT_NEAR(late / kMixRate, 0.125, 0.02); // still the tone in the third second
}

// ---- Streaming ----

// The whole decode of a looping sound played `frames` frames from `from` on:
// what a streamed channel of the same sound must give.
std::vector<float> Looped(const SoundPtr& whole, size_t from, size_t frames)
{
    const auto& pcm = whole->Pcm();
    const size_t length = whole->Frames();
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        out[i * 2] = pcm[((from + i) % length) * 2];
        out[i * 2 + 1] = pcm[((from + i) % length) * 2 + 1];
    }
    return out;
}

// Mixes `frames` frames in blocks of `block`, feeding before every
// `feedEvery`-th block (never when 0).
std::vector<float> MixInBlocks(Mixer& m, size_t frames, size_t block, int feedEvery)
{
    std::vector<float> out(frames * 2);
    for (size_t at = 0, n = 0; at < frames; at += block, ++n) {
        if (feedEvery > 0 && n % size_t(feedEvery) == 0)
            m.Feed();
        m.Mix(out.data() + at * 2, int(std::min(block, frames - at)));
    }
    return out;
}

// Largest difference between two runs of frames, and where it is.
std::pair<float, size_t> WorstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    std::pair<float, size_t> worst{0.0f, 0};
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (std::abs(a[i] - b[i]) > worst.first)
            worst = {std::abs(a[i] - b[i]), i / 2};
    return worst;
}

// However the decoding is spread over the mixes, a looping streamed channel
// plays the whole decode over and over, with nothing lost or doubled where it
// goes back to the start. (The loop point differs from the whole decode only
// by the resampler running on through it: well under 0.01. One frame lost or
// repeated there differs by about 0.03.)
TEST(Streaming, LoopsPlayTheWholeDecodeHoweverTheyAreFed)
{
    std::vector<uint8_t> bytes = ReadFixture(kTone);
    SoundPtr whole = DecodeOgg(bytes, true);
    SoundPtr streamed = DecodeOgg(bytes, true, 0.0);
    ASSERT_TRUE(whole && streamed && streamed->Streamed());
    ASSERT_EQ(streamed->Frames(), whole->Frames());
    const size_t frames = whole->Frames() * 5 / 2; // over two loop points
    struct Case {
        const char* name;
        size_t block;
        int feedEvery;
    } cases[] = {
        {"device-sized mixes, fed each time", 1024, 1},
        {"a few frames at a time", 3, 5},
        {"odd mixes that straddle the ring's end", 700, 1},
        {"fed when the ring is nearly empty", 4410, 9},
    };
    for (const Case& c : cases) {
        Mixer m;
        Channel ch = m.Cue(streamed);
        m.Resume(ch);
        auto played = MixInBlocks(m, frames, c.block, c.feedEvery);
        auto [worst, at] = WorstDifference(played, Looped(whole, 0, frames));
        EXPECT_LT(worst, 0.01f) << c.name << ", at frame " << at;
        EXPECT_TRUE(m.Playing(ch)) << c.name;
        EXPECT_EQ(m.Stats().underruns, 0) << c.name;
    }
}

// Left without decoding, a streamed channel plays the second it holds, then
// silence, counting each mix that came up short; fed again, it goes on from
// the frame where it stopped.
TEST(Streaming, AnUnfedChannelUnderrunsAndGoesOnOnceFed)
{
    std::vector<uint8_t> bytes = ReadFixture(kTone);
    SoundPtr whole = DecodeOgg(bytes, true);
    SoundPtr streamed = DecodeOgg(bytes, true, 0.0);
    ASSERT_TRUE(whole && streamed);
    const size_t ahead = size_t(kStreamAheadFrames);
    Mixer m;
    Channel ch = m.Cue(streamed);
    m.Resume(ch);
    auto first = Mix(m, 10000); // from what Cue decoded
    m.Feed();                   // the ring is full again: frames 10000 .. 10000 + ahead
    auto starved = Mix(m, int(ahead) + 5000);
    EXPECT_EQ(m.Stats().underruns, 1);
    auto silent = Mix(m, 2000);
    EXPECT_EQ(m.Stats().underruns, 2);
    EXPECT_TRUE(m.Playing(ch));

    EXPECT_LT(WorstDifference(first, Looped(whole, 0, 10000)).first, 0.01f);
    std::vector<float> held(starved.begin(), starved.begin() + std::ptrdiff_t(ahead * 2));
    EXPECT_LT(WorstDifference(held, Looped(whole, 10000, ahead)).first, 0.01f);
    for (size_t i = ahead * 2; i < starved.size(); ++i)
        ASSERT_EQ(starved[i], 0.0f) << "frame " << i / 2;
    for (float v : silent)
        ASSERT_EQ(v, 0.0f);

    m.Feed();
    auto resumed = Mix(m, 20000);
    EXPECT_EQ(m.Stats().underruns, 2);
    auto [worst, at] = WorstDifference(resumed, Looped(whole, 10000 + ahead, 20000));
    EXPECT_LT(worst, 0.01f) << "at frame " << at;
}

// ---- Channels that cannot play ----

// Sounds without samples and streams that cannot be decoded end at their
// first mix, silently, without crashing the mixer or its feeding.
TEST(Mixer, SoundsWithoutSamplesEndQuietly)
{
    auto bytes = std::make_shared<const std::vector<uint8_t>>(ReadFixture(kTone));
    auto junk = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{'O', 'g', 'g', 'S', 1, 2, 3});
    auto half = std::make_shared<const std::vector<uint8_t>>(bytes->begin(), bytes->begin() + 40);
    struct Case {
        const char* name;
        SoundPtr sound;
    } cases[] = {
        {"no samples", std::make_shared<Sound>(std::vector<float>{}, false)},
        {"no samples, looping", std::make_shared<Sound>(std::vector<float>{}, true)},
        {"half a frame, looping", std::make_shared<Sound>(std::vector<float>{0.5f}, true)},
        {"a length but no samples", std::make_shared<Sound>(std::shared_ptr<const std::vector<uint8_t>>(), 500, true)},
        {"a stream of no length", std::make_shared<Sound>(bytes, 0, true)},
        {"a stream that is not Ogg", std::make_shared<Sound>(junk, 44100, true)},
        {"a stream cut in its headers", std::make_shared<Sound>(half, 44100, true)},
    };
    for (const Case& c : cases) {
        Mixer m;
        Channel ch = m.Cue(c.sound);
        ASSERT_NE(ch, 0) << c.name;
        m.Resume(ch);
        m.Feed();
        for (float v : Mix(m, 256))
            ASSERT_EQ(v, 0.0f) << c.name;
        EXPECT_FALSE(m.Playing(ch)) << c.name;
        m.Feed();
        EXPECT_EQ(m.Stats().underruns, 0) << c.name;
    }
}

// ---- Voice limit ----

// Which channel makes room for a new one when all kMaxVoices are taken: the
// oldest one-shot, paused or not; never a loop or a stream.
TEST(Mixer, AFullMixerDropsTheOldestOneShotOnly)
{
    SoundPtr shot = Constant(100000, 0.01f, 0.01f, false);
    SoundPtr loop = Constant(100, 0.01f, 0.01f, true);
    SoundPtr music = DecodeOgg(ReadFixture(kTone), false, 0.0); // streamed, and kept for that alone
    ASSERT_TRUE(music && music->Streamed());
    // One letter per channel, oldest first: o one-shot, p paused one-shot,
    // l loop, m music.
    struct Case {
        const char* name;
        std::string voices;
        int dropped; // index of the channel that makes room; -1: none, Cue gives 0
    } cases[] = {
        {"all one-shots", std::string(kMaxVoices, 'o'), 0},
        {"a paused one-shot is older", "lllp" + std::string(kMaxVoices - 5, 'o') + "l", 3},
        {"one one-shot among loops", std::string(20, 'l') + "o" + std::string(kMaxVoices - 21, 'l'), 20},
        {"one-shots behind music", "mm" + std::string(kMaxVoices - 2, 'o'), 2},
        {"only loops", std::string(kMaxVoices, 'l'), -1},
        {"loops and music", "m" + std::string(kMaxVoices - 2, 'l') + "m", -1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.voices.size(), size_t(kMaxVoices)) << c.name;
        Mixer m;
        std::vector<Channel> chs;
        for (char kind : c.voices) {
            chs.push_back(m.Cue(kind == 'l' ? loop : kind == 'm' ? music : shot));
            if (kind != 'p')
                m.Resume(chs.back());
        }
        Mix(m, 64);
        for (const SoundPtr& newcomer : {shot, loop}) {
            Channel extra = m.Cue(newcomer);
            EXPECT_EQ(extra != 0, c.dropped >= 0) << c.name;
            if (c.dropped >= 0) {
                for (size_t i = 0; i < chs.size(); ++i)
                    EXPECT_EQ(m.Playing(chs[i]), int(i) != c.dropped) << c.name << ", channel " << i;
                EXPECT_EQ(m.Stats().droppedVoices, 1) << c.name;
                break; // the first newcomer shows it; the mixer is no longer the case's
            }
        }
        EXPECT_EQ(m.ChannelCount(), size_t(kMaxVoices)) << c.name;
        if (c.dropped < 0) {
            EXPECT_EQ(m.Stats().droppedVoices, 0) << c.name;
            // A stopped channel leaves room without anything dropped.
            m.Stop(chs[5]);
            EXPECT_NE(m.Cue(shot), 0) << c.name;
            EXPECT_EQ(m.Stats().droppedVoices, 0) << c.name;
        }
    }
}

// ---- Limiter ----

SoundPtr Sine(size_t frames, double hz, float amplitude)
{
    std::vector<float> pcm(frames * 2);
    for (size_t i = 0; i < frames; ++i)
        pcm[i * 2] = pcm[i * 2 + 1] = amplitude * float(std::sin(2 * M_PI * hz * double(i) / kMixRate));
    return std::make_shared<Sound>(std::move(pcm), true);
}

// Loud sums stay within the ceiling with no step larger than the sum itself
// takes, and the limiter uses the room up to the ceiling; sums that stay
// below it come out sample for sample as they went in.
TEST(Limiter, LoudSumsStayUnderTheCeilingAndQuietOnesPassUnchanged)
{
    struct Case {
        const char* name;
        int voices;
        float amplitude;
        bool loud;
    } cases[] = {
        {"one quiet voice", 1, 0.5f, false},
        {"two voices just under the ceiling", 2, 0.44f, false},
        {"two half-scale voices", 2, 0.6f, true},
        {"every voice at full scale", kMaxVoices, 1.0f, true},
    };
    const size_t frames = size_t(kMixRate) / 2;
    for (const Case& c : cases) {
        Mixer m;
        std::vector<float> sum(frames * 2, 0.0f);
        for (int v = 0; v < c.voices; ++v) {
            SoundPtr s = Sine(frames, 110.0 + 37.0 * v, c.amplitude);
            m.Resume(m.Cue(s));
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += s->Pcm()[i];
        }
        auto out = MixInBlocks(m, frames, 512, 0);
        float peak = 0, worstStep = 0, sumStep = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            peak = std::max(peak, std::abs(out[i]));
            if (i >= 2) {
                worstStep = std::max(worstStep, std::abs(out[i] - out[i - 2]));
                sumStep = std::max(sumStep, std::abs(sum[i] - sum[i - 2]));
            }
        }
        EXPECT_FLOAT_EQ(m.Stats().peak, peak) << c.name;
        if (c.loud) {
            EXPECT_LE(peak, kLimiterCeiling) << c.name;
            EXPECT_GT(peak, kLimiterCeiling * 0.99f) << c.name;
            EXPECT_LE(worstStep, sumStep) << c.name;
        } else {
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_EQ(out[i], sum[i]) << c.name << ", frame " << i / 2;
        }
    }
}

// After a loud stretch the gain climbs back over about a tenth of a second:
// the quiet voice left rises smoothly to its own level instead of jumping.
TEST(Limiter, GainComesBackSmoothlyAfterALoudStretch)
{
    Mixer m;
    m.Resume(m.Cue(Constant(4410, 1.0f, 1.0f, false))); // 100 ms at full scale
    m.Resume(m.Cue(Constant(100, 0.5f, 0.5f, true)));
    auto out = Mix(m, 2 * kMixRate);
    EXPECT_FLOAT_EQ(out[0], kLimiterCeiling);
    EXPECT_FLOAT_EQ(out[4409 * 2], kLimiterCeiling);
    // Alone, the quiet voice starts where the gain was: 0.5 * 0.89 / 1.5.
    EXPECT_NEAR(out[4410 * 2], 0.5f * kLimiterCeiling / 1.5f, 0.001f);
    for (size_t i = 4411; i < size_t(2 * kMixRate); ++i)
        ASSERT_GE(out[i * 2], out[(i - 1) * 2]) << "frame " << i;
    // One time constant later about two thirds of the way back; then all the
    // way, the voice passing unchanged again.
    const size_t tau = 4410 + size_t(kLimiterReleaseSeconds * kMixRate);
    float back = (out[tau * 2] - out[4410 * 2]) / (0.5f - out[4410 * 2]);
    EXPECT_NEAR(back, 1 - std::exp(-1.0), 0.02);
    EXPECT_EQ(out[size_t(2 * kMixRate - 1) * 2], 0.5f);
}

// ---- Pumping and capture ----

// The pumped time adds up: a second of it makes exactly a second of frames,
// however it is split (the clock's whole milliseconds at 60 frames a second
// are 17, 17, 16, ...).
TEST(AudioPump, ASecondPumpedMakesASecondOfFramesHoweverSplit)
{
    ASSERT_FALSE(AudioDeviceOpen());
    GlobalMixer().StopAll();
    struct Case {
        const char* name;
        std::vector<int> steps;
    } cases[] = {
        {"one second at once", {1000}},
        {"frames at 60 Hz", {17, 17, 16}},
        {"milliseconds", {1}},
        {"uneven steps", {7, 3, 13, 1, 2}},
    };
    for (const Case& c : cases) {
        const int64_t start = AudioFramesMixed();
        int total = 0;
        for (size_t i = 0; total < 1000; ++i) {
            int step = std::min(c.steps[i % c.steps.size()], 1000 - total);
            PumpAudio(step);
            total += step;
        }
        EXPECT_EQ(AudioFramesMixed() - start, kMixRate) << c.name;
    }
}

struct WavFile {
    bool valid = false;
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads the plain 44-byte-header PCM WAV the capture writes.
WavFile ReadWav(const std::vector<uint8_t>& b)
{
    auto u16 = [&](size_t at) { return int(b[at] | b[at + 1] << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    WavFile w;
    if (b.size() < 44 || std::memcmp(&b[0], "RIFF", 4) || std::memcmp(&b[8], "WAVEfmt ", 8) ||
        std::memcmp(&b[36], "data", 4) || u32(4) != b.size() - 8 || u32(40) != b.size() - 44 || u16(20) != 1)
        return w;
    w.channels = u16(22);
    w.rate = int(u32(24));
    w.bits = u16(34);
    w.valid = u32(28) == uint32_t(w.rate * w.channels * w.bits / 8) && u16(32) == w.channels * w.bits / 8;
    for (size_t at = 44; at + 1 < b.size(); at += 2)
        w.samples.push_back(int16_t(b[at] | b[at + 1] << 8));
    return w;
}

// Sixty headless frames of the virtual clock write one second, frame for
// frame, of what the mixer made; a sound cued after a frame starts in the
// file at the sample that frame's time gives.
TEST(AudioCapture, HeadlessFramesAreWrittenFrameExact)
{
    ASSERT_FALSE(AudioDeviceOpen());
    auto clock = std::make_shared<VirtualClock>(1000);
    SetClock(clock);
    SetFrameLimit(60);
    vmtest::FreshDisplay(8, 8);
    Flip(); // the pumping runs from this clock on
    Mixer& global = GlobalMixer();
    global.StopAll();
    global.SetMasterVolume(1);
    ResetAudioStats();

    // A looping ramp from the first captured frame on, and a step cued later.
    const size_t period = 200;
    std::vector<float> ramp(period * 2);
    for (size_t i = 0; i < period; ++i) {
        ramp[i * 2] = 0.4f * float(i) / period;
        ramp[i * 2 + 1] = -0.2f * float(i) / period;
    }
    const std::string path = vmtest::ScratchDir("capture") + "/run.wav";
    ASSERT_TRUE(StartAudioCapture(path));
    ResumeChannel(CueSound(std::make_shared<Sound>(ramp, true)));
    const int64_t start = AudioFramesMixed();
    const int64_t startMillis = clock->Millis();
    int64_t cuedAt = -1, cuedMillis = -1; // frames into the capture, and the clock then
    for (int frame = 1; frame <= 60; ++frame) {
        Flip();
        if (frame == 20) {
            cuedAt = AudioFramesMixed() - start;
            cuedMillis = clock->Millis() - startMillis;
            ResumeChannel(CueSound(Constant(1000, 0.3f, 0.3f, false)));
        }
        // A mixer of its own is never captured.
        Mixer own;
        own.Resume(own.Cue(Constant(10, 0.5f, 0.5f, false)));
        Mix(own, 64);
    }
    ASSERT_TRUE(StopAudioCapture());
    EXPECT_FALSE(StopAudioCapture());
    SetClock(nullptr);
    // The clock reads whole milliseconds; the frames stand for 1/60 s each.
    EXPECT_NEAR(double(clock->Millis() - startMillis), 1000.0, 1.0);
    EXPECT_NEAR(double(cuedMillis), 1000.0 / 3, 1.0);
    EXPECT_EQ(AudioFramesMixed() - start, kMixRate);
    EXPECT_NEAR(double(cuedAt), kMixRate / 3.0, 1.0);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadBinaryFile(path, bytes));
    WavFile wav = ReadWav(bytes);
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.rate, kMixRate);
    EXPECT_EQ(wav.bits, 16);
    ASSERT_EQ(wav.samples.size(), size_t(kMixRate) * 2);
    SoundPtr reread = DecodeWav(bytes, false);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->Frames(), size_t(kMixRate));

    int64_t stepStarts = -1;
    for (size_t i = 0; i < size_t(kMixRate); ++i) {
        const bool stepOn = int64_t(i) >= cuedAt && int64_t(i) < cuedAt + 1000;
        const float left = ramp[(i % period) * 2] + (stepOn ? 0.3f : 0.0f);
        const float right = ramp[(i % period) * 2 + 1] + (stepOn ? 0.3f : 0.0f);
        ASSERT_NEAR(wav.samples[i * 2], left * 32767, 1.0) << "frame " << i;
        ASSERT_NEAR(wav.samples[i * 2 + 1], right * 32767, 1.0) << "frame " << i;
        if (stepStarts < 0 && wav.samples[i * 2] - ramp[(i % period) * 2] * 32767 > 0.15f * 32767)
            stepStarts = int64_t(i);
    }
    EXPECT_EQ(stepStarts, cuedAt);

    AudioStats stats = GetAudioStats();
    EXPECT_GT(stats.callbacks, 0);
    EXPECT_EQ(stats.underruns, 0);
    EXPECT_NEAR(stats.peak, 0.4f * (period - 1) / period + 0.3f, 0.001f);
    EXPECT_EQ(stats.medianMicros, 0.0); // no device, no durations
    EXPECT_EQ(stats.p99Micros, 0.0);
    global.StopAll();
}

} // namespace

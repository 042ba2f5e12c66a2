// Sounds and our own small mixer.
//
// Sounds are decoded whole into interleaved stereo float PCM at the mixer rate;
// long Ogg sounds (music) stay compressed and are decoded while they play. A
// channel is one playing instance of a sound. The mixer runs on SDL's audio
// callback; it can also be pumped by hand (headless runs, frame-exact against
// the application clock) or used on a plain buffer without any device (tests).
//
// Threads: the game thread cues and steers channels, the audio thread mixes,
// and a feeder decodes streamed channels ahead. The mixer's lock covers the
// channel list only: nothing is decoded, read from disk or written to disk
// while it is held, so a slow decode never holds up the game or the device.
// Each streamed channel owns a ring of decoded frames (kStreamAheadFrames)
// that Mixer::Feed tops up and Mixer::Mix only copies out of. With a device,
// a feeder thread calls Feed every 10 ms; pumped runs call it before each
// mix, so they come out the same every time.
//
// The sum of the channels passes a peak limiter (kLimiterCeiling) rather than
// being clipped. Tested in tests/app/platform/audio_test.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

class Sound {
public:
    // A sound held as decoded samples (interleaved stereo at kMixRate).
    Sound(std::vector<float> stereo, bool loop) : pcm_(std::move(stereo)), frames_(pcm_.size() / 2), loop_(loop) {}
    // A long Ogg Vorbis sound kept compressed and decoded while it plays, so
    // that music does not occupy tens of megabytes per track. `frames` is its
    // length at kMixRate.
    Sound(std::shared_ptr<const std::vector<uint8_t>> ogg, size_t frames, bool loop)
        : ogg_(std::move(ogg)), frames_(frames), loop_(loop)
    {
    }
    // Interleaved stereo samples at kMixRate (empty for a streamed sound).
    const std::vector<float>& Pcm() const { return pcm_; }
    bool Streamed() const { return ogg_ != nullptr; }
    const std::shared_ptr<const std::vector<uint8_t>>& Compressed() const { return ogg_; }
    size_t Frames() const { return frames_; }
    bool Loop() const { return loop_; }
    double Seconds() const { return double(Frames()) / kMixRate; }

private:
    std::vector<float> pcm_;
    std::shared_ptr<const std::vector<uint8_t>> ogg_;
    size_t frames_ = 0;
    bool loop_;
};

struct VoiceStream; // decoder and decoded frames of a channel of a streamed sound

using SoundPtr = std::shared_ptr<Sound>;
using Channel = int; // 0 is no channel

// nullptr (and a log line) when missing or undecodable. Ogg Vorbis and WAV.
// Ogg sounds longer than kStreamSeconds are streamed (see Sound).
constexpr double kStreamSeconds = 10.0;
SoundPtr LoadSound(const std::string& path, bool loop = false);
// Decoding alone from bytes in memory. Sounds longer than streamAboveSeconds
// come back streamed instead of decoded whole (negative: never streamed).
SoundPtr DecodeOgg(const std::vector<uint8_t>& bytes, bool loop, double streamAboveSeconds = -1);
SoundPtr DecodeWav(const std::vector<uint8_t>& bytes, bool loop);

// Figures of the mixer for benchmarks and tests. A mix is one device callback
// or one pumped block; the durations are measured by the device callback
// alone (0 when there has been none).
struct AudioStats {
    int64_t callbacks = 0;     // mixes
    int64_t underruns = 0;     // mixes in which a streamed channel ran out of decoded frames
    int64_t lateCallbacks = 0; // device callbacks that took longer than the audio they made
    int64_t droppedVoices = 0; // one-shot channels ended early to make room (see Mixer::Cue)
    double medianMicros = 0;   // duration of a device callback, microseconds
    double p99Micros = 0;
    float peak = 0;            // largest absolute output sample, 0..1
};

// At most this many channels exist at once (see Mixer::Cue).
constexpr int kMaxVoices = 32;
// Frames decoded ahead for each streamed channel (one second).
constexpr int kStreamAheadFrames = kMixRate;
// The limiter keeps every output sample within +-kLimiterCeiling (-1 dBFS).
// It cuts the gain at once when the sum would pass the ceiling and lets it
// back up to 1 with a time constant of kLimiterReleaseSeconds; a sum that
// stays below the ceiling passes unchanged.
constexpr float kLimiterCeiling = 0.89f;
constexpr double kLimiterReleaseSeconds = 0.09;

class Mixer {
public:
    // A new channel holding the sound, paused at its start; 0 for nullptr.
    // A streamed sound is decoded kStreamAheadFrames ahead here, outside the
    // lock, so that it starts without a gap.
    //
    // Room: with kMaxVoices channels already there, the oldest one-shot
    // channel (a sound that neither loops nor streams, paused or not) is
    // stopped to make room and counted in AudioStats::droppedVoices. Looping
    // and streamed channels (music, ambient loops) are never dropped: when
    // every channel is one of them, Cue returns 0 and nothing is added.
    Channel Cue(const SoundPtr& sound);
    void SetVolume(Channel ch, float volume); // clamped to 0..1
    void Pause(Channel ch);
    void Resume(Channel ch);
    void Stop(Channel ch);
    // True until the sound has finished (never for a looping one) or been
    // stopped or dropped. A paused channel counts as playing.
    bool Playing(Channel ch) const;
    bool Paused(Channel ch) const;
    float Volume(Channel ch) const;
    void StopAll();
    size_t ChannelCount() const;
    void SetMasterVolume(float v);

    // Adds every running channel into `out` (frames x 2 interleaved floats),
    // which is cleared first, and advances the channels; finished ones are
    // dropped. The sum passes the limiter. Streamed channels play what their
    // ring holds: one that runs short plays it, then silence, keeps its place
    // and counts one underrun for the mix.
    void Mix(float* out, int frames);
    // Decodes every streamed channel ahead until its ring is full. The lock is
    // held only to copy the list of channels.
    void Feed();

    // This mixer's figures (no durations: those belong to the device) and
    // their reset.
    AudioStats Stats() const;
    void ResetStats();

private:
    struct Voice {
        Channel id = 0; // 0: a free slot
        SoundPtr sound;
        size_t pos = 0; // frames played (sounds decoded whole)
        float volume = 1;
        bool paused = true;
        std::shared_ptr<VoiceStream> stream; // streamed sounds only
    };
    // What an ended channel held, kept until the game thread's next call so
    // that the audio thread never frees a sound or a decoder.
    struct Released {
        SoundPtr sound;
        std::shared_ptr<VoiceStream> stream;
    };
    Voice* Find(Channel ch);
    const Voice* Find(Channel ch) const;
    void CollectReleased(std::array<Released, kMaxVoices>& into);

    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_;
    std::array<Released, kMaxVoices> released_;
    int releasedCount_ = 0;
    Channel next_ = 1;
    float master_ = 1;
    double limiterGain_ = 1;
    AudioStats stats_;
};

// The mixer that feeds the audio device.
Mixer& GlobalMixer();

// Operations on the global mixer under the names the program uses.
inline Channel CueSound(const SoundPtr& s) { return GlobalMixer().Cue(s); }
inline void SetChannelVolume(Channel c, float v) { GlobalMixer().SetVolume(c, v); }
inline void PauseChannel(Channel c) { GlobalMixer().Pause(c); }
inline void ResumeChannel(Channel c) { GlobalMixer().Resume(c); }
inline void StopChannel(Channel c) { GlobalMixer().Stop(c); }
// A paused channel counts as playing: it has neither finished nor been
// stopped. Callers that must resume a paused track test ChannelPaused too.
inline bool ChannelPlaying(Channel c) { return GlobalMixer().Playing(c); }
inline bool ChannelPaused(Channel c) { return GlobalMixer().Paused(c); }
inline float ChannelVolume(Channel c) { return GlobalMixer().Volume(c); }

// Whether an audio device is open (false in headless runs and when none).
bool AudioDeviceOpen();
// Runs the global mixer for the given time when no device pulls it (headless
// runs), so channels advance and finish as they would with sound. The pumped
// time adds up: after pumps of T milliseconds in all, exactly
// floor(T * kMixRate / 1000) frames have been mixed, however T was split.
// Headless flips pump their frames' times the same way, to the microsecond.
void PumpAudio(int milliseconds);
// Sample frames the global mixer has made so far, pumped or for the device.
int64_t AudioFramesMixed();

// Writes every frame the global mixer makes from now on (pumped or for the
// device) to a WAV file: 16-bit PCM, stereo, kMixRate. The file is written in
// blocks by the pumping thread or the feeder, never under the mixer's lock.
// A capture already running is finished first. False (and a log line) when
// the file cannot be made.
bool StartAudioCapture(const std::string& wavPath);
// Finishes the file (its header gets the length). False when no capture was
// running or the file could not be written. A capture still open at exit is
// finished then.
bool StopAudioCapture();

// The global mixer's figures with the device callback's durations.
AudioStats GetAudioStats();
void ResetAudioStats();

} // namespace platform

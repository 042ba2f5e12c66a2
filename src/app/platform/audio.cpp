// Sound decoding (Ogg Vorbis, WAV) and the mixer on the SDL audio device.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/platform/audio.h"
#include "app/platform/core/files.h"
#include "app/platform/core/system.h"
#include "app/platform/internal.h"

namespace platform {

namespace {

struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

size_t OggRead(void* ptr, size_t size, size_t n, void* src)
{
    auto* f = static_cast<MemoryFile*>(src);
    size_t want = size * n;
    size_t left = f->bytes->size() - f->pos;
    size_t take = std::min(want, left);
    std::memcpy(ptr, f->bytes->data() + f->pos, take);
    f->pos += take;
    return size ? take / size : 0;
}

int OggSeek(void* src, ogg_int64_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(src);
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(f->pos) : int64_t(f->bytes->size());
    int64_t p = base + offset;
    if (p < 0 || p > int64_t(f->bytes->size()))
        return -1;
    f->pos = size_t(p);
    return 0;
}

long OggTell(void* src) { return long(static_cast<MemoryFile*>(src)->pos); }

} // namespace

// ---- Streamed channels ----

// One channel of a streamed sound: its own Vorbis decoder on the compressed
// bytes, a converter to the mixer format, and a ring of decoded frames.
//
// The ring has one producer and one consumer. The producer (Fill) runs on
// whichever thread feeds, under produceMutex, which the mixer never takes;
// the consumer (TakeInto) is Mix, under the mixer's lock. They meet only in
// the two positions and the `ended` flag.
struct VoiceStream {
    // ---- producer's side ----
    std::mutex produceMutex;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    MemoryFile file{nullptr, 0};
    OggVorbis_File vf{};
    bool open = false;
    SDL_AudioStream* conv = nullptr;
    bool loop = false;
    size_t length = 0;        // frames of the sound, where a sound that does not loop ends
    size_t produced = 0;      // frames put in the ring so far
    bool decoderDone = false; // no more input: the converter has been flushed
    bool rewound = false;     // the last thing the decoder did was go back to the start

    // ---- shared ----
    std::vector<float> ring = std::vector<float>(size_t(kStreamAheadFrames) * kMixChannels);
    std::atomic<uint64_t> readPos{0};  // frames taken, written by the consumer
    std::atomic<uint64_t> writePos{0}; // frames put, written by the producer
    std::atomic<bool> ended{false};    // nothing more will be put

    ~VoiceStream()
    {
        if (open)
            ov_clear(&vf);
        if (conv)
            SDL_FreeAudioStream(conv);
    }

    bool Open(std::shared_ptr<const std::vector<uint8_t>> data, size_t frames, bool loops)
    {
        length = frames;
        loop = loops;
        bytes = std::move(data);
        file = MemoryFile{bytes.get(), 0};
        ov_callbacks cb{OggRead, OggSeek, nullptr, OggTell};
        if (ov_open_callbacks(&file, &vf, nullptr, 0, cb) != 0)
            return false;
        open = true;
        vorbis_info* info = ov_info(&vf, -1);
        if (!info || info->channels <= 0 || info->rate <= 0)
            return false;
        conv = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(info->channels), int(info->rate), AUDIO_F32SYS, kMixChannels,
                                  kMixRate);
        return conv != nullptr;
    }

    // Decodes until the ring is full or the sound has ended. A looping sound
    // goes back to its start without flushing the converter, so the loop
    // point is resampled like any other stretch: no gap, no click.
    void Fill()
    {
        std::unique_lock<std::mutex> producing(produceMutex, std::try_to_lock);
        if (!producing || ended.load(std::memory_order_relaxed))
            return; // another thread is on it, or nothing is left
        if (!conv) {
            ended.store(true, std::memory_order_release);
            return;
        }
        const size_t capacity = size_t(kStreamAheadFrames);
        const int frameBytes = int(sizeof(float)) * kMixChannels;
        for (;;) {
            const uint64_t w = writePos.load(std::memory_order_relaxed);
            size_t space = capacity - size_t(w - readPos.load(std::memory_order_acquire));
            if (!loop) {
                if (produced >= length) {
                    ended.store(true, std::memory_order_release); // its length reached: the padding is not played
                    return;
                }
                space = std::min(space, length - produced);
            }
            if (space == 0)
                return;
            int ready = SDL_AudioStreamAvailable(conv) / frameBytes;
            if (ready > 0) {
                size_t at = size_t(w % capacity);
                size_t n = std::min({space, size_t(ready), capacity - at});
                int got = SDL_AudioStreamGet(conv, &ring[at * kMixChannels], int(n) * frameBytes);
                if (got <= 0) {
                    ended.store(true, std::memory_order_release);
                    return;
                }
                size_t frames = size_t(got / frameBytes);
                produced += frames;
                writePos.store(w + frames, std::memory_order_release);
                continue;
            }
            if (decoderDone) {
                ended.store(true, std::memory_order_release);
                return;
            }
            Decode();
        }
    }

    // Puts the next piece of the sound into the converter.
    void Decode()
    {
        char buf[8192];
        int section = 0;
        long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (n == OV_HOLE)
            return; // a gap in the data: keep what follows
        if (n > 0) {
            SDL_AudioStreamPut(conv, buf, int(n));
            rewound = false;
            return;
        }
        // The end, or data that cannot be decoded further.
        if (loop && !rewound && ov_pcm_seek(&vf, 0) == 0) {
            rewound = true; // nothing again straight after going back ends the loop
            return;
        }
        // The resampler keeps back its tail: push silence behind it.
        std::memset(buf, 0, sizeof buf);
        SDL_AudioStreamPut(conv, buf, sizeof buf);
        SDL_AudioStreamFlush(conv);
        decoderDone = true;
    }

    // Adds up to `frames` frames times `gain` into out; returns how many there were.
    size_t TakeInto(float* out, size_t frames, float gain)
    {
        const size_t capacity = size_t(kStreamAheadFrames);
        const uint64_t r = readPos.load(std::memory_order_relaxed);
        size_t n = std::min(frames, size_t(writePos.load(std::memory_order_acquire) - r));
        for (size_t done = 0; done < n;) {
            size_t at = size_t((r + done) % capacity);
            size_t run = std::min(n - done, capacity - at);
            const float* src = &ring[at * kMixChannels];
            float* dst = out + done * kMixChannels;
            for (size_t i = 0; i < run * kMixChannels; ++i)
                dst[i] += src[i] * gain;
            done += run;
        }
        readPos.store(r + n, std::memory_order_release);
        return n;
    }
};

// ---- Mixer ----

namespace {

// The limiter's gain moves back towards 1 by this share of the distance each
// frame (a time constant of kLimiterReleaseSeconds).
const double kReleaseStep = 1.0 - std::exp(-1.0 / (kLimiterReleaseSeconds * kMixRate));

bool Droppable(const SoundPtr& sound) { return !sound->Loop() && !sound->Streamed(); }

} // namespace

Mixer::Voice* Mixer::Find(Channel ch)
{
    if (ch == 0)
        return nullptr;
    for (Voice& v : voices_)
        if (v.id == ch)
            return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(Channel ch) const { return const_cast<Mixer*>(this)->Find(ch); }

// Under the lock: hands over what ended channels held, to be let go after it.
void Mixer::CollectReleased(std::array<Released, kMaxVoices>& into)
{
    for (int i = 0; i < releasedCount_; ++i)
        into[size_t(i)] = std::move(released_[size_t(i)]);
    releasedCount_ = 0;
}

Channel Mixer::Cue(const SoundPtr& sound)
{
    if (!sound)
        return 0;
    // Declared before the lock, so that they are let go after it.
    std::shared_ptr<VoiceStream> stream;
    std::array<Released, kMaxVoices> gone;
    SoundPtr dropped;
    if (sound->Streamed()) {
        stream = std::make_shared<VoiceStream>();
        if (!stream->Open(sound->Compressed(), sound->Frames(), sound->Loop()))
            stream.reset(); // the channel then ends at its first mix
        else
            stream->Fill();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    CollectReleased(gone);
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (v.id == 0) {
            slot = &v;
            break;
        }
    if (!slot) {
        for (Voice& v : voices_)
            if (Droppable(v.sound) && (!slot || v.id < slot->id))
                slot = &v;
        if (!slot)
            return 0; // every channel is music or a loop
        dropped = std::move(slot->sound);
        ++stats_.droppedVoices;
    }
    Channel ch = next_++;
    *slot = Voice{ch, sound, 0, 1.0f, true, std::move(stream)};
    return ch;
}

void Mixer::SetVolume(Channel ch, float volume)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(ch))
        v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::Pause(Channel ch)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(ch))
        v->paused = true;
}

void Mixer::Resume(Channel ch)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(ch))
        v->paused = false;
}

void Mixer::Stop(Channel ch)
{
    Voice gone;
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(ch))
        std::swap(gone, *v); // the slot is free again; `gone` is let go after the lock
}

bool Mixer::Playing(Channel ch) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return Find(ch) != nullptr;
}

bool Mixer::Paused(Channel ch) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = Find(ch);
    return v && v->paused;
}

float Mixer::Volume(Channel ch) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = Find(ch);
    return v ? v->volume : 0.0f;
}

void Mixer::StopAll()
{
    std::array<Voice, kMaxVoices> gone;
    std::array<Released, kMaxVoices> released;
    std::lock_guard<std::mutex> lock(mutex_);
    std::swap(gone, voices_);
    CollectReleased(released);
}

size_t Mixer::ChannelCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return size_t(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

void Mixer::SetMasterVolume(float v)
{
    std::lock_guard<std::mutex> lock(mutex_);
    master_ = std::clamp(v, 0.0f, 1.0f);
}

void Mixer::Mix(float* out, int frames)
{
    if (frames <= 0)
        return;
    const size_t n = size_t(frames);
    std::fill(out, out + n * kMixChannels, 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.callbacks;
    bool underrun = false;
    for (Voice& v : voices_) {
        if (v.id == 0)
            continue;
        const std::vector<float>& pcm = v.sound->Pcm();
        const bool streamed = v.sound->Streamed();
        const size_t total = streamed ? v.sound->Frames() : std::min(v.sound->Frames(), pcm.size() / 2);
        const float g = v.volume * master_;
        bool finished = false;
        if (total == 0) {
            finished = true; // a sound without samples ends here, paused or not
        } else if (v.paused) {
            continue;
        } else if (streamed) {
            if (!v.stream) {
                finished = true; // a stream that could not start
            } else {
                // `ended` is read first: once it is set, every frame is in the ring.
                const bool ended = v.stream->ended.load(std::memory_order_acquire);
                size_t got = v.stream->TakeInto(out, n, g);
                v.pos += got;
                if (ended)
                    finished = v.stream->readPos.load(std::memory_order_relaxed) ==
                               v.stream->writePos.load(std::memory_order_acquire);
                else if (got < n)
                    underrun = true;
            }
        } else {
            for (size_t i = 0; i < n; ++i) {
                if (v.pos >= total) {
                    if (!v.sound->Loop()) {
                        finished = true;
                        break;
                    }
                    v.pos = 0;
                }
                out[i * 2] += pcm[v.pos * 2] * g;
                out[i * 2 + 1] += pcm[v.pos * 2 + 1] * g;
                ++v.pos;
            }
            if (v.pos >= total && !v.sound->Loop())
                finished = true;
        }
        if (finished) {
            // Let go on the game thread's next call, not here.
            if (releasedCount_ < kMaxVoices)
                released_[size_t(releasedCount_++)] = Released{std::move(v.sound), std::move(v.stream)};
            v = Voice{};
        }
    }
    if (underrun)
        ++stats_.underruns;

    // The limiter: the gain falls at once to what keeps the frame's peak at
    // the ceiling and climbs back smoothly; below the ceiling it stays 1.
    float peak = stats_.peak;
    for (size_t i = 0; i < n; ++i) {
        float& l = out[i * 2];
        float& r = out[i * 2 + 1];
        const double level = std::max(std::abs(l), std::abs(r));
        const double room = level > kLimiterCeiling ? kLimiterCeiling / level : 1.0;
        if (room < limiterGain_)
            limiterGain_ = room;
        else if (limiterGain_ < 1.0) {
            limiterGain_ = std::min(room, limiterGain_ + (1.0 - limiterGain_) * kReleaseStep);
            if (limiterGain_ > 1.0 - 1e-6)
                limiterGain_ = std::min(room, 1.0);
        }
        if (limiterGain_ < 1.0) {
            l = float(l * limiterGain_);
            r = float(r * limiterGain_);
        }
        // Only a safety: the gain already keeps the samples within the ceiling.
        l = std::clamp(l, -1.0f, 1.0f);
        r = std::clamp(r, -1.0f, 1.0f);
        peak = std::max({peak, std::abs(l), std::abs(r)});
    }
    stats_.peak = peak;
}

void Mixer::Feed()
{
    std::array<std::shared_ptr<VoiceStream>, kMaxVoices> streams;
    std::array<Released, kMaxVoices> gone;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i = 0; i < voices_.size(); ++i)
            if (voices_[i].id != 0)
                streams[i] = voices_[i].stream;
        CollectReleased(gone);
    }
    for (auto& s : streams)
        if (s)
            s->Fill();
}

AudioStats Mixer::Stats() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return stats_;
}

void Mixer::ResetStats()
{
    std::lock_guard<std::mutex> lock(mutex_);
    stats_ = AudioStats{};
}

Mixer& GlobalMixer()
{
    // Never destroyed: the device's thread may still call it while the
    // program's static objects go away at exit.
    static Mixer* mixer = new Mixer;
    return *mixer;
}

// ---- Device, feeder and capture ----

namespace {

// Frames of the capture's ring: three seconds, far more than the feeder ever
// lets pile up.
constexpr size_t kCaptureFrames = size_t(1) << 17;
// Device callback durations kept for the median and the 99th percentile.
constexpr size_t kTimedCallbacks = size_t(1) << 17;
// Frames per pumped mix (never more than a streamed channel holds).
constexpr int kPumpBlock = 4096;

// The WAV file being written. Frames reach it through a ring whose producer
// is the thread that mixes the global mixer (the device callback, or the
// pumping thread) and whose consumer, under `fileMutex`, is the feeder, the
// pumping thread or StopAudioCapture.
struct Capture {
    std::atomic<bool> on{false}; // set and cleared with the device locked
    std::vector<int16_t> ring;   // kCaptureFrames, made by the first capture
    std::atomic<uint64_t> readPos{0}, writePos{0};
    std::atomic<int64_t> lost{0}; // frames that found the ring full

    std::mutex fileMutex;
    std::FILE* file = nullptr;
    uint64_t dataBytes = 0;
    bool failed = false;
    std::string path;
};

// Everything the device, the feeder and the capture share. Never destroyed,
// like the global mixer: the feeder and the exit handlers may use it while
// static objects are going away.
struct AudioState {
    SDL_AudioDeviceID device = 0;

    std::thread feeder;
    std::mutex feederMutex;
    std::condition_variable feederWake;
    bool feederStop = false;

    std::atomic<int64_t> framesMixed{0};
    int64_t pumpedMicros = 0; // time pumped in all (game thread only)
    int64_t pumpedFrames = 0; // frames mixed for it
    std::vector<float> pumpBlock = std::vector<float>(size_t(kPumpBlock) * kMixChannels);

    std::vector<float> durations; // microseconds, a ring of kTimedCallbacks made with the device
    std::atomic<uint64_t> timed{0};
    std::atomic<int64_t> late{0};

    Capture capture;
};

AudioState& S()
{
    static AudioState* state = new AudioState;
    return *state;
}

// Keeps the device's callback from running while it lives (nothing without a device).
class DeviceLock {
public:
    DeviceLock() : device_(S().device)
    {
        if (device_)
            SDL_LockAudioDevice(device_);
    }
    ~DeviceLock()
    {
        if (device_)
            SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

// The producer's side: the frames the global mixer has just made.
void CaptureFrames(const float* pcm, size_t frames)
{
    Capture& c = S().capture;
    if (!c.on.load(std::memory_order_acquire))
        return;
    const uint64_t w = c.writePos.load(std::memory_order_relaxed);
    size_t space = kCaptureFrames - size_t(w - c.readPos.load(std::memory_order_acquire));
    size_t n = std::min(frames, space);
    for (size_t i = 0; i < n; ++i) {
        size_t at = size_t((w + i) % kCaptureFrames) * kMixChannels;
        for (int k = 0; k < kMixChannels; ++k) {
            float x = std::clamp(pcm[i * kMixChannels + size_t(k)], -1.0f, 1.0f);
            c.ring[at + size_t(k)] = int16_t(std::lrint(x * 32767.0f));
        }
    }
    c.writePos.store(w + n, std::memory_order_release);
    if (n < frames)
        c.lost.fetch_add(int64_t(frames - n), std::memory_order_relaxed);
}

// The consumer's side: writes what the ring holds to the file.
void DrainCapture()
{
    Capture& c = S().capture;
    std::lock_guard<std::mutex> lock(c.fileMutex);
    if (!c.file)
        return;
    uint8_t bytes[4096 * 4];
    uint64_t r = c.readPos.load(std::memory_order_relaxed);
    const uint64_t w = c.writePos.load(std::memory_order_acquire);
    while (r < w) {
        size_t n = std::min<size_t>(size_t(w - r), sizeof bytes / 4);
        for (size_t i = 0; i < n; ++i) {
            const int16_t* frame = &c.ring[size_t((r + i) % kCaptureFrames) * kMixChannels];
            for (int k = 0; k < 2; ++k) {
                uint16_t v = uint16_t(frame[k]);
                bytes[i * 4 + size_t(k) * 2] = uint8_t(v);
                bytes[i * 4 + size_t(k) * 2 + 1] = uint8_t(v >> 8);
            }
        }
        // A WAV file holds at most 4 GB of samples; anything beyond is lost.
        if (c.dataBytes + n * 4 > 0xFFFFFFFFull - 36)
            c.lost.fetch_add(int64_t(n), std::memory_order_relaxed);
        else if (std::fwrite(bytes, 4, n, c.file) != n)
            c.failed = true;
        else
            c.dataBytes += n * 4;
        r += n;
    }
    c.readPos.store(r, std::memory_order_release);
}

void PutLE(uint8_t* at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

// The 44-byte header of a 16-bit stereo PCM WAV file with `dataBytes` of samples.
std::array<uint8_t, 44> WavHeader(uint32_t dataBytes)
{
    std::array<uint8_t, 44> h{};
    std::memcpy(&h[0], "RIFF", 4);
    PutLE(&h[4], 36 + dataBytes, 4);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    PutLE(&h[16], 16, 4);                           // size of the format chunk
    PutLE(&h[20], 1, 2);                            // PCM
    PutLE(&h[22], kMixChannels, 2);
    PutLE(&h[24], kMixRate, 4);
    PutLE(&h[28], kMixRate * kMixChannels * 2, 4);  // bytes per second
    PutLE(&h[32], kMixChannels * 2, 2);             // bytes per frame
    PutLE(&h[34], 16, 2);                           // bits per sample
    std::memcpy(&h[36], "data", 4);
    PutLE(&h[40], dataBytes, 4);
    return h;
}

// Decodes streamed channels ahead and writes captured frames while the device plays.
void FeederLoop()
{
    AudioState& s = S();
    std::unique_lock<std::mutex> lock(s.feederMutex);
    while (!s.feederStop) {
        lock.unlock();
        GlobalMixer().Feed();
        DrainCapture();
        lock.lock();
        s.feederWake.wait_for(lock, std::chrono::milliseconds(10), [&] { return s.feederStop; });
    }
}

void StopFeeder()
{
    AudioState& s = S();
    if (!s.feeder.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(s.feederMutex);
        s.feederStop = true;
    }
    s.feederWake.notify_all();
    s.feeder.join();
    s.feederStop = false;
}

void SDLCALL AudioCallback(void*, Uint8* stream, int len)
{
    const auto start = std::chrono::steady_clock::now();
    AudioState& s = S();
    const int frames = len / int(sizeof(float) * kMixChannels);
    float* out = reinterpret_cast<float*>(stream);
    GlobalMixer().Mix(out, frames);
    CaptureFrames(out, size_t(std::max(frames, 0)));
    s.framesMixed.fetch_add(frames, std::memory_order_relaxed);
    const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const uint64_t i = s.timed.fetch_add(1, std::memory_order_relaxed);
    s.durations[size_t(i % s.durations.size())] = float(micros);
    if (micros > double(frames) * 1e6 / kMixRate)
        s.late.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

void CloseAudioDevice();

bool OpenAudioDevice()
{
    AudioState& s = S();
    if (s.device)
        return true;
    SDL_AudioSpec want{}, have{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = 1024;
    want.callback = AudioCallback;
    s.durations.resize(kTimedCallbacks); // before any callback
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        Log(std::string("No audio device: ") + SDL_GetError());
        return false;
    }
    s.device = device; // opened paused: the callback starts below
    s.feeder = std::thread(FeederLoop);
    SDL_PauseAudioDevice(device, 0);
    // A program that ends without Shutdown stops the device before exit.
    static bool atExitSet = false;
    if (!atExitSet) {
        atExitSet = true;
        std::atexit([] { CloseAudioDevice(); });
    }
    return true;
}

void CloseAudioDevice()
{
    AudioState& s = S();
    if (!s.device)
        return;
    SDL_CloseAudioDevice(s.device); // returns once the callback has ended
    s.device = 0;
    StopFeeder();
    DrainCapture();
}

bool AudioDeviceOpen() { return S().device != 0; }

// The display pumps by the frames' exact times, which are not whole
// milliseconds; PumpAudio is the same in whole milliseconds.
void PumpAudioMicros(int64_t microseconds)
{
    AudioState& s = S();
    if (microseconds <= 0 || s.device)
        return;
    // The target is counted from the total time, so rounding never adds up.
    s.pumpedMicros += microseconds;
    const int64_t target = s.pumpedMicros * kMixRate / 1000000;
    while (s.pumpedFrames < target) {
        const int n = int(std::min<int64_t>(target - s.pumpedFrames, kPumpBlock));
        GlobalMixer().Feed();
        GlobalMixer().Mix(s.pumpBlock.data(), n);
        CaptureFrames(s.pumpBlock.data(), size_t(n));
        DrainCapture();
        s.pumpedFrames += n;
        s.framesMixed.fetch_add(n, std::memory_order_relaxed);
    }
}

void PumpAudio(int milliseconds) { PumpAudioMicros(int64_t(milliseconds) * 1000); }

int64_t AudioFramesMixed() { return S().framesMixed.load(std::memory_order_relaxed); }

namespace {

// Writes the rest and the header and closes the file. Quiet at exit, where
// the log may already be gone.
bool FinishCapture(bool log)
{
    Capture& c = S().capture;
    if (!c.on.load(std::memory_order_acquire))
        return false;
    {
        DeviceLock lock; // no callback is half-way through a block afterwards
        c.on.store(false, std::memory_order_release);
    }
    DrainCapture();
    std::lock_guard<std::mutex> lock(c.fileMutex);
    const auto header = WavHeader(uint32_t(c.dataBytes));
    bool ok = !c.failed && std::fseek(c.file, 0, SEEK_SET) == 0 &&
              std::fwrite(header.data(), 1, header.size(), c.file) == header.size();
    ok = std::fclose(c.file) == 0 && ok;
    c.file = nullptr;
    if (log && !ok)
        Log("Cannot write the sound capture: " + c.path);
    if (log && c.lost > 0)
        Log("The sound capture missed " + std::to_string(c.lost.load()) + " frames: " + c.path);
    return ok;
}

} // namespace

bool StopAudioCapture() { return FinishCapture(true); }

bool StartAudioCapture(const std::string& wavPath)
{
    StopAudioCapture();
    Capture& c = S().capture;
    std::FILE* file = OpenFile(wavPath, "wb");
    const auto header = WavHeader(0);
    if (!file || std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
        Log("Cannot write the sound capture: " + wavPath);
        if (file)
            std::fclose(file);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(c.fileMutex);
        c.file = file;
        c.path = wavPath;
        c.dataBytes = 0;
        c.failed = false;
        c.lost = 0;
        c.readPos = 0;
        c.writePos = 0;
        c.ring.resize(kCaptureFrames * kMixChannels); // the producer touches it only once `on` is set
    }
    {
        DeviceLock lock;
        c.on.store(true, std::memory_order_release);
    }
    static bool atExitSet = false;
    if (!atExitSet) {
        atExitSet = true;
        std::atexit([] { FinishCapture(false); });
    }
    return true;
}

AudioStats GetAudioStats()
{
    AudioState& s = S();
    AudioStats stats = GlobalMixer().Stats();
    stats.lateCallbacks = s.late.load(std::memory_order_relaxed);
    std::vector<float> times;
    {
        DeviceLock lock;
        size_t n = size_t(std::min<uint64_t>(s.timed.load(std::memory_order_relaxed), s.durations.size()));
        times.assign(s.durations.begin(), s.durations.begin() + std::ptrdiff_t(n));
    }
    if (!times.empty()) {
        auto nth = [&](double share) {
            size_t at = std::min(times.size() - 1, size_t(std::ceil(share * double(times.size()))) - 1);
            std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(at), times.end());
            return double(times[at]);
        };
        stats.medianMicros = nth(0.5);
        stats.p99Micros = nth(0.99);
    }
    return stats;
}

void ResetAudioStats()
{
    AudioState& s = S();
    GlobalMixer().ResetStats();
    DeviceLock lock;
    s.timed.store(0, std::memory_order_relaxed);
    s.late.store(0, std::memory_order_relaxed);
}

// ---- Decoding ----

// Converts interleaved PCM of any SDL format, rate and channel count to stereo
// float at the mixer rate.
static bool Convert(SDL_AudioFormat format, int channels, int rate, const uint8_t* data, size_t bytes,
                    std::vector<float>& out)
{
    if (channels <= 0 || rate <= 0)
        return false;
    SDL_AudioStream* stream = SDL_NewAudioStream(format, Uint8(channels), rate, AUDIO_F32SYS, kMixChannels, kMixRate);
    if (!stream)
        return false;
    // The resampler keeps back the tail of its input even when flushed, so a
    // stretch of silence follows the data and the result is cut to length.
    int frameBytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    size_t inFrames = frameBytes > 0 ? bytes / size_t(frameBytes) : 0;
    size_t wantFrames = size_t((unsigned long long)inFrames * kMixRate / unsigned(rate));
    std::vector<uint8_t> silence(size_t(frameBytes) * 4096, format == AUDIO_U8 ? 0x80 : 0);
    bool ok = SDL_AudioStreamPut(stream, data, int(inFrames * size_t(frameBytes))) == 0 &&
              SDL_AudioStreamPut(stream, silence.data(), int(silence.size())) == 0 && SDL_AudioStreamFlush(stream) == 0;
    out.clear();
    // The stream hands its data out in pieces: read until it is empty.
    std::vector<float> chunk(16384);
    while (ok) {
        int got = SDL_AudioStreamGet(stream, chunk.data(), int(chunk.size() * sizeof(float)));
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        out.insert(out.end(), chunk.begin(), chunk.begin() + got / int(sizeof(float)));
    }
    out.resize(wantFrames * kMixChannels, 0.0f);
    SDL_FreeAudioStream(stream);
    return ok;
}

SoundPtr DecodeOgg(const std::vector<uint8_t>& bytes, bool loop, double streamAboveSeconds)
{
    MemoryFile file{&bytes, 0};
    OggVorbis_File vf;
    ov_callbacks cb{OggRead, OggSeek, nullptr, OggTell};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, cb) != 0)
        return nullptr;
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels <= 0) {
        ov_clear(&vf);
        return nullptr;
    }
    int channels = info->channels;
    long rate = info->rate;
    if (streamAboveSeconds >= 0 && rate > 0) {
        ogg_int64_t total = ov_pcm_total(&vf, -1);
        if (total > 0 && double(total) / double(rate) > streamAboveSeconds) {
            ov_clear(&vf);
            size_t frames = size_t((unsigned long long)total * kMixRate / (unsigned long long)rate);
            return std::make_shared<Sound>(std::make_shared<const std::vector<uint8_t>>(bytes), frames, loop);
        }
    }
    std::vector<int16_t> pcm;
    char buf[16384];
    int section = 0;
    bool bad = false;
    for (;;) {
        long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (n == 0)
            break;
        if (n < 0) {
            if (n == OV_HOLE)
                continue; // a gap in the data: keep what follows
            bad = true;
            break;
        }
        vorbis_info* now = ov_info(&vf, section);
        if (now && (now->channels != channels || now->rate != rate))
            break; // chained streams of another format are not supported
        size_t at = pcm.size();
        pcm.resize(at + size_t(n) / 2);
        std::memcpy(pcm.data() + at, buf, size_t(n));
    }
    ov_clear(&vf);
    if (bad && pcm.empty())
        return nullptr;
    std::vector<float> out;
    if (!Convert(AUDIO_S16LSB, channels, int(rate), reinterpret_cast<const uint8_t*>(pcm.data()), pcm.size() * 2, out))
        return nullptr;
    return std::make_shared<Sound>(std::move(out), loop);
}

SoundPtr DecodeWav(const std::vector<uint8_t>& bytes, bool loop)
{
    if (bytes.size() < 12)
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw)
        return nullptr;
    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &len))
        return nullptr;
    std::vector<float> out;
    bool ok = Convert(wavFormat.format, wavFormat.channels, wavFormat.freq, data, len, out);
    SDL_FreeWAV(data);
    if (!ok)
        return nullptr;
    return std::make_shared<Sound>(std::move(out), loop);
}

SoundPtr LoadSound(const std::string& path, bool loop)
{
    std::string real = ResolvePath(path);
    std::vector<uint8_t> bytes;
    if (FileType(real) != 1 || !ReadBinaryFile(real, bytes)) {
        Log("Sound not found: " + path);
        return nullptr;
    }
    SoundPtr s;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        s = DecodeOgg(bytes, loop, kStreamSeconds);
    else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        s = DecodeWav(bytes, loop);
    if (!s)
        Log("Sound cannot be decoded: " + path);
    return s;
}

} // namespace platform

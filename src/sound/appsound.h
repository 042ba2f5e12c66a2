// TAppSound: one sound of the game, an effect, a music track or a voice clip.
//
// The catalogue ("sfx/Sounds.txt", read by GlobalSnd) owns one TAppSound per
// numbered sound; it holds the decoded sample and the settings of the entry.
// Every start of an effect makes a record of its own (a copy that shares the
// sample), which the playing list of GlobalSnd owns until its channel ends or
// its fade reaches silence. So two overlapping starts of the same effect fade
// and stop independently, and a looped effect can always be found, faded and
// stopped: by the record Play returned, or through the catalogue sound, whose
// Hide, Stop, Pause and Resume reach every start of it still playing.
// Music is one record: GlobalSnd keeps the channels of the current and the
// previous track and cross-fades between them.
//
// Volumes are 0..1; speeds are per nominal frame (scaled by the frame factor);
// times are milliseconds of the application clock. Tested in tests/sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/platform/audio.h"

namespace sound {

class TAppSound;
using PAppSound = std::shared_ptr<TAppSound>;

// The length in milliseconds of `frames` sample frames at `rate` per second,
// in 64-bit arithmetic; 0 for no frames or no rate.
int SoundTimeMs(int64_t frames, int64_t rate);

class TAppSound : public std::enable_shared_from_this<TAppSound> {
public:
    platform::SoundPtr snd;     // the decoded (or streamed) sample; none until loaded
    platform::Channel chn = 0;  // channel of this record's start (music: the current one)
    int id = 0;                 // catalogue number
    std::string url;            // path, "[BDIR]" and "[LANG]" allowed
    std::string name;           // label from the catalogue
    int SoundTime = 0;          // length in milliseconds, set when loaded
    int64_t LastTime = 0;       // application-clock time before which no new start
    int TimeInterwal = 50;      // least milliseconds between two starts; 0: no limit
    float MyNormalVolume = 1.0f; // the catalogue's volume
    float Vol = 0;              // current fade volume
    float dVol = 0;             // fade target
    float volSpeed = 0;         // fade step per nominal frame
    int isMusic = 0;
    int isLoadedOnDemand = 0;   // loaded when first played, not by the loading screen
    int isLooped = 0;
    int isLoaded = 0;           // a usable sample is held
    int isPaused = 0;
    int isMuted = 0;
    int isChat = 0;             // a voice clip of a dialog or story scene
    int isLoadFailed = 0;       // loading was tried: the file is missing or undecodable
    int isPausedByScreen = 0;   // paused by PauseAllSounds (resumed by ResumeAllSounds)

    // ---- LOADING ----
    void LoadingDemand();
    // Reads and decodes the file once. A missing or broken file gives one
    // console line naming the path; the sound then stays silent, is not
    // tried again and does not count as loaded.
    void Load();
    // Forgets the sample (stopping this record's channel).
    void Free();
    void Reload();

    // ---- PLAYING ----
    // Music: makes this the current track (cross-fading from the last one).
    void PlayAsMusic();
    // Starts the sound at `volume`, fading to `target` (-1: stay at volume)
    // by `speed` per nominal frame. Effects obey the SoundOn and SoundVolume
    // settings and the least interval between starts. Returns the record of
    // this start (music: this sound), or none when nothing started.
    PAppSound Play(float volume, float target = -1, float speed = 0.05f);
    // Fades out by `speed` per nominal frame, then stops.
    void Hide(float speed);
    void Pause();
    void Resume();
    void Stop();
    // Once per frame while in the playing list: fades, applies the volume and
    // leaves the list when the channel ended or the fade reached silence.
    void update();
    void Mute();
    void UnMute();
    // Forgets the channel and leaves the playing list.
    void Destroy();

    // True while this record's channel plays (a paused channel does not).
    bool Playing() const;
    // The catalogue sound this record is a start of (none for the catalogue
    // sound itself).
    PAppSound Origin() const { return origin_.lock(); }
    bool IsStartOf(const TAppSound* sound) const { return !origin_.expired() && origin_.lock().get() == sound; }

private:
    // A record of one start of this effect, sharing its sample.
    PAppSound NewStart() const;
    float ChannelVolume() const;

    std::weak_ptr<TAppSound> origin_; // the catalogue sound, not owned
};

// A sound outside the catalogue (a voice clip of a dialog or a story scene),
// loaded at once.
PAppSound NewAppSound(const std::string& url, bool looped, bool music);

} // namespace sound

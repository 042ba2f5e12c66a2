/*
 * Loads, plays, fades and stops one sound. A catalogue sound holds the sample. Play cues an effect
 * through a new start record that shares that sample and joins GlobalSnd's playing list, while
 * music is handed to GlobalSnd::PlayMusic. update runs each frame on listed records, stepping Vol
 * toward dVol, and removes a record when its channel ends or its fade reaches silence. Hide,
 * Pause, Resume and Stop on a catalogue sound reach its listed starts through ForEachStart.
 */
#include "sound/appsound.h"

#include <algorithm>

#include "app/deltatime.h"
#include "app/platform/core/files.h"
#include "app/platform/core/system.h"
#include "app/settings.h"
#include "datafiles/txtfile.h"
#include "sound/globalsnd.h"

namespace sound {

using app::Settings;

int SoundTimeMs(int64_t frames, int64_t rate)
{
    if (frames <= 0 || rate <= 0)
        return 0;
    // Multiplied before dividing, in 64 bits, so short lengths keep their milliseconds: 22050
    // frames at 44100 give 500. Anything over INT32_MAX is clamped.
    const int64_t ms = frames * 1000 / rate;
    return ms > INT32_MAX ? INT32_MAX : static_cast<int>(ms);
}

// ---- LOADING ----

void TAppSound::LoadingDemand() { isLoadedOnDemand = 1; }

void TAppSound::Load()
{
    // A failed load is not tried again until Free clears the flag, as Reload does.
    if (isLoaded || isLoadFailed)
        return;
    const std::string path = ExpandPath(url);
    if (!platform::FileExists(path)) {
        platform::Log("No sound file: '" + path + "'");
        isLoadFailed = 1;
        return;
    }
    snd = platform::LoadSound(path, isLooped != 0); // logs a file it cannot decode
    if (!snd) {
        isLoadFailed = 1;
        return;
    }
    SoundTime = SoundTimeMs(static_cast<int64_t>(snd->Frames()), platform::kMixRate);
    isLoaded = 1;
}

void TAppSound::Free()
{
    if (chn) {
        platform::StopChannel(chn);
        chn = 0;
    }
    snd.reset();
    isLoaded = 0;
    isLoadFailed = 0;
    SoundTime = 0;
}

void TAppSound::Reload()
{
    Free();
    Load();
}

// ---- PLAYING ----

void TAppSound::PlayAsMusic()
{
    Load();
    GlobalSnd::PlayMusic(shared_from_this());
}

PAppSound TAppSound::NewStart() const
{
    auto start = std::make_shared<TAppSound>();
    start->snd = snd;
    start->id = id;
    start->url = url;
    start->name = name;
    start->SoundTime = SoundTime;
    start->TimeInterwal = TimeInterwal;
    start->MyNormalVolume = MyNormalVolume;
    start->isLooped = isLooped;
    start->isLoaded = isLoaded;
    start->isChat = isChat;
    // The start refers to its catalogue sound only weakly, so it never keeps that sound alive.
    // IsStartOf compares against this pointer.
    start->origin_ = std::const_pointer_cast<TAppSound>(shared_from_this());
    return start;
}

float TAppSound::ChannelVolume() const { return Vol * Settings::SoundVolume * MyNormalVolume; }

PAppSound TAppSound::Play(float volume, float target, float speed)
{
    // -1 means no fade: Play(0.8) keeps the volume at 0.8.
    if (target == -1)
        target = volume;
    volSpeed = speed;
    Vol = volume;
    dVol = target;
    // With both values zero nothing would be heard, so nothing starts; the fade fields are still
    // set.
    if (volume == 0 && target == 0)
        return nullptr;
    if (isMusic) {
        PlayAsMusic();
        return shared_from_this();
    }
    if (Settings::SoundVolume == 0 || !Settings::SoundOn)
        return nullptr;
    // Effects come from the loading screen; one asked for before it got
    // there is read now.
    Load();
    if (!snd)
        return nullptr;
    const int64_t now = app::AppClock();
    // Between starts: with TimeInterwal 50 and a start at 1000 ms, LastTime becomes 1050, and any
    // start before then gives null. An interval of 0 skips the check.
    if (TimeInterwal != 0 && now < LastTime)
        return nullptr;
    LastTime = now + TimeInterwal;

    PAppSound start = NewStart();
    start->Vol = Vol;
    start->dVol = dVol;
    start->volSpeed = volSpeed;
    start->chn = platform::CueSound(snd);
    if (!start->chn)
        return nullptr; // every voice of the mixer holds music or a loop
    // The channel gets its volume before ResumeChannel, so it starts at the faded volume.
    platform::SetChannelVolume(start->chn, start->ChannelVolume());
    platform::ResumeChannel(start->chn);
    // The catalogue sound keeps the newest start's channel, which its own Pause, Resume and Stop
    // also act on.
    chn = start->chn;
    GlobalSnd::AddSound(start);
    return start;
}

namespace {

// Runs `action` on every start of `sound` that is in the playing list.
template <typename Action>
bool ForEachStart(const TAppSound* sound, Action action)
{
    bool any = false;
    // A copy: an action may take a start off the list.
    const std::vector<PAppSound> playing = GlobalSnd::PlayingList();
    for (const PAppSound& s : playing)
        if (s->IsStartOf(sound)) {
            action(*s);
            any = true;
        }
    return any;
}

} // namespace

void TAppSound::Hide(float speed)
{
    dVol = 0;
    volSpeed = speed;
    ForEachStart(this, [speed](TAppSound& s) { s.Hide(speed); });
}

void TAppSound::Pause()
{
    ForEachStart(this, [](TAppSound& s) { s.Pause(); });
    // After the starts, the record's own channel is paused if it runs.
    if (!isPaused && Playing()) {
        platform::PauseChannel(chn);
        isPaused = 1;
    }
}

void TAppSound::Resume()
{
    ForEachStart(this, [](TAppSound& s) { s.Resume(); });
    if (isPaused && chn) {
        platform::ResumeChannel(chn);
        isPaused = 0;
    }
    isPausedByScreen = 0;
}

void TAppSound::Stop()
{
    ForEachStart(this, [](TAppSound& s) { s.Stop(); });
    isPaused = 0;
    if (chn && platform::ChannelPlaying(chn))
        platform::StopChannel(chn);
}

bool TAppSound::Playing() const { return chn && platform::ChannelPlaying(chn) && !platform::ChannelPaused(chn); }

void TAppSound::update()
{
    if (isMuted)
        return;
    // A paused channel stays listed; a channel that ended on its own takes the record off the
    // list.
    if (!chn || (!platform::ChannelPlaying(chn) && !isPaused)) {
        Destroy();
        return;
    }
    // Steps toward the target without passing it. At Vol 0.2, target 1 and a step of 0.05, Vol is
    // 0.45 five frames later.
    const float step = volSpeed * app::FrameFactor();
    if (Vol < dVol)
        Vol = std::min(dVol, Vol + step);
    else if (Vol > dVol)
        Vol = std::max(dVol, Vol - step);
    platform::SetChannelVolume(chn, ChannelVolume());
    // Reaching silence with a silent target, as after Hide, stops the channel and leaves the list.
    // A fade to a non-zero target keeps playing.
    if (Vol == 0 && dVol == 0) {
        platform::StopChannel(chn);
        Destroy();
    }
}

void TAppSound::Mute()
{
    // update skips a muted record, so its volume and fade stay frozen until UnMute.
    isMuted = 1;
    Pause();
}

void TAppSound::UnMute()
{
    isMuted = 0;
    Resume();
}

void TAppSound::Destroy()
{
    // The channel is cleared first, so later Playing or Stop calls on this record no longer touch
    // it.
    chn = 0;
    GlobalSnd::RemoveSound(this);
}

PAppSound NewAppSound(const std::string& url, bool looped, bool music)
{
    auto s = std::make_shared<TAppSound>();
    s->url = url;
    s->isLooped = looped ? 1 : 0;
    s->isMusic = music ? 1 : 0;
    s->Load();
    return s;
}

} // namespace sound

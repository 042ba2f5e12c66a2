/*
 * Keeps the program's sound state in one static State: the catalogue read from sfx/Sounds.txt, the
 * list of playing effect starts, and two music slots. PlayMusic moves the current track into the
 * last slot and cues the new one at volume 0. Each Update fades the current slot in and the last
 * one out, then runs update on a copy of the playing list. Mute, pause and resume calls act on
 * both slots and the list. Reset stops every channel and empties the state, and Setup and
 * SetupFromText begin with it.
 */
#include "sound/globalsnd.h"

#include <algorithm>

#include "app/deltatime.h"
#include "app/paths.h"
#include "app/platform/core/files.h"
#include "app/platform/core/system.h"
#include "app/settings.h"
#include "datafiles/blockfile.h"

namespace sound {

using app::Settings;

namespace {

// One track's channel and cross-fade factor (0..1), apart from the track's own Vol. pausedByScreen
// marks a pause made by PauseAllSounds, which ResumeAllSounds undoes.
struct MusicSlot {
    PAppSound music;
    platform::Channel chn = 0;
    float fade = 0;
    bool pausedByScreen = false;
};

struct State {
    std::vector<PAppSound> catalogue;
    std::vector<PAppSound> playing;
    MusicSlot current;
    MusicSlot last;
};

// A function-local static: built on first use and shared by every GlobalSnd call.
State& S()
{
    static State state;
    return state;
}

bool ChannelRuns(platform::Channel c) { return c && platform::ChannelPlaying(c) && !platform::ChannelPaused(c); }

float MusicVolume(const MusicSlot& m)
{
    // The heard volume is a product of factors: fade 0.5, Vol 1, MusicVolume 0.8 and a catalogue
    // volume of 1 give 0.4.
    return m.fade * m.music->Vol * Settings::MusicVolume * m.music->MyNormalVolume;
}

void ReadCatalogue(const PBlockFile& root)
{
    State& st = S();
    st.catalogue.clear();
    for (const PBlockFile& block : root->SubFiles) {
        // Only SOUND blocks of type 0 become sounds. A catalogue volume of 0 is read as 1.
        if (block->MyType != 0 || block->name != "SOUND")
            continue;
        auto s = std::make_shared<TAppSound>();
        s->id = block->GetBlock("id")->GetInt(0);
        s->url = block->GetBlock("Url")->GetString(0);
        s->name = block->GetBlock("Name")->GetString(0);
        const float volume = block->GetBlock("Volume")->GetFloat(0);
        s->MyNormalVolume = volume == 0 ? 1.0f : volume;
        // Only the value 1 sets these flags. Music is marked load-on-demand, and LoadSingleSound
        // skips it.
        s->isMusic = block->GetBlock("isMusic")->GetInt(0) == 1 ? 1 : 0;
        s->isLooped = block->GetBlock("isLooped")->GetInt(0) == 1 ? 1 : 0;
        if (s->isMusic)
            s->LoadingDemand();
        st.catalogue.push_back(std::move(s));
    }
}

} // namespace

const std::vector<int>& PlayedEffectIds()
{
    static const std::vector<int> ids = {1,  2,  3,  4,  6,  8,  9,  10, 11, 12, 13, 14, 16, 17, 18,
                                         19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 31, 32, 33, 34};
    return ids;
}

const std::vector<int>& PlayedMusicIds()
{
    static const std::vector<int> ids = {103, 104, 105, 106, 107, 108, 301, 302, 303, 304, 305};
    return ids;
}

// ---- SETTING ----

void GlobalSnd::Setup()
{
    Reset();
    // With the noSound marker the catalogue stays empty, so FindSound gives null and nothing
    // plays.
    if (app::Markers().noSound)
        return;
    const std::string path = app::GameDir() + "sfx/Sounds.txt";
    if (!platform::FileExists(path)) {
        platform::Log("No sound catalogue " + path + "; the game stays silent");
        return;
    }
    ReadCatalogue(LoadBlockFile(path));
}

void GlobalSnd::SetupFromText(const std::string& text, const std::string& fileName)
{
    Reset();
    ReadCatalogue(ParseBlockText(text, fileName));
}

// Loads one effect per call and returns 0, or returns 1 when none is left to try. A failed load
// counts as tried, so repeated calls still reach 1.
int GlobalSnd::LoadSingleSound()
{
    if (app::Markers().noSound)
        return 1;
    for (const PAppSound& s : S().catalogue)
        if (!s->isMusic && !s->isLoaded && !s->isLoadFailed) {
            s->Load();
            return 0;
        }
    return 1;
}

// ---- PLAYING ----

void GlobalSnd::PlaySoundById(int id, float volume)
{
    // Effects are dropped here when sounds are off.
    if (!Settings::SoundOn)
        return;
    if (const PAppSound s = FindSound(id))
        s->Play(volume, -1, 0.05f);
}

void GlobalSnd::PlayMusicById(int id)
{
    // Plays at full volume through Play; for a music entry, Play hands the sound to PlayMusic.
    if (const PAppSound s = FindSound(id))
        s->Play(1, -1, 0.05f);
}

void GlobalSnd::Click() { PlaySoundById(kClickSound, 1); }

void GlobalSnd::Over() {}

void GlobalSnd::PlayMusic(const PAppSound& s)
{
    if (!s)
        return;
    State& st = S();
    if (st.current.music)
        HideCurrMusic();
    // The new track starts at fade 0 and channel volume 0 and is resumed only with music on;
    // UpdateCurrMusic raises the fade. The track's own chn is set to the same channel.
    st.current = MusicSlot{s, platform::CueSound(s->snd), 0.0f, false};
    s->chn = st.current.chn;
    if (st.current.chn) {
        platform::SetChannelVolume(st.current.chn, 0);
        if (Settings::MusicOn)
            platform::ResumeChannel(st.current.chn);
    }
}

void GlobalSnd::HideCurrMusic()
{
    State& st = S();
    // Only one track fades out at a time: a track still fading from before is cut off.
    if (st.last.chn)
        platform::StopChannel(st.last.chn);
    st.last = st.current;
    st.last.pausedByScreen = false;
    // The current music stays named until PlayMusic replaces it, but its
    // channel now belongs to the fading one.
    st.current.chn = 0;
    st.current.pausedByScreen = false;
}

void GlobalSnd::ClearLastMusic()
{
    State& st = S();
    st.last = MusicSlot{};
}

void GlobalSnd::HideAllChats()
{
    const std::vector<PAppSound> playing = S().playing;
    for (const PAppSound& s : playing)
        if (s->isChat)
            s->Hide(0.05f);
}

// ---- UPDATING ----

void GlobalSnd::Update()
{
    State& st = S();
    if (st.current.music)
        UpdateCurrMusic();
    if (st.last.music)
        UpdateLastMusic();
    // A copy (kept from frame to frame, so it does not allocate): finished
    // sounds leave the list while it is walked.
    static std::vector<PAppSound> walk;
    walk.assign(st.playing.begin(), st.playing.end());
    for (const PAppSound& s : walk)
        s->update();
    walk.clear();
}

void GlobalSnd::UpdateCurrMusic()
{
    MusicSlot& m = S().current;
    // The fade rises by kMusicFadeIn per nominal frame, up to 1, before any channel check.
    m.fade = std::min(1.0f, m.fade + kMusicFadeIn * app::FrameFactor());
    if (!m.chn || !platform::ChannelPlaying(m.chn))
        return; // a track that ended (a sting) or never started
    if (platform::ChannelPaused(m.chn)) {
        // Paused while music was switched off: it goes on where it stopped.
        if (Settings::MusicOn && !m.pausedByScreen) {
            platform::SetChannelVolume(m.chn, MusicVolume(m));
            platform::ResumeChannel(m.chn);
        }
    } else if (!Settings::MusicOn) {
        platform::PauseChannel(m.chn);
    } else {
        platform::SetChannelVolume(m.chn, MusicVolume(m));
    }
}

void GlobalSnd::UpdateLastMusic()
{
    MusicSlot& m = S().last;
    // The fade falls by kMusicFadeOut per nominal frame. The slot empties when the fade reaches 0
    // or the channel ends first.
    m.fade = std::max(0.0f, m.fade - kMusicFadeOut * app::FrameFactor());
    if (!m.chn || !platform::ChannelPlaying(m.chn)) {
        ClearLastMusic();
        return;
    }
    if (m.fade <= 0) {
        platform::StopChannel(m.chn);
        ClearLastMusic();
    } else {
        platform::SetChannelVolume(m.chn, MusicVolume(m));
    }
}

// ---- PLAYING LIST ----

void GlobalSnd::AddSound(const PAppSound& s)
{
    // With sounds off a start is not listed, so nothing calls its update.
    if (!Settings::SoundOn || !s)
        return;
    S().playing.push_back(s);
}

void GlobalSnd::RemoveSound(const TAppSound* s)
{
    auto& list = S().playing;
    // Matched by address, so a record removes itself by its own this pointer.
    list.erase(std::remove_if(list.begin(), list.end(), [s](const PAppSound& p) { return p.get() == s; }),
               list.end());
}

// ---- MUTING AND PAUSING ----

void GlobalSnd::MuteSounds()
{
    const std::vector<PAppSound> playing = S().playing;
    for (const PAppSound& s : playing)
        s->Mute();
}

void GlobalSnd::UnMuteSounds()
{
    const std::vector<PAppSound> playing = S().playing;
    for (const PAppSound& s : playing)
        s->UnMute();
}

void GlobalSnd::MuteMusic()
{
    // Only running channels are paused; a track that is already paused stays as it is.
    for (MusicSlot* m : {&S().current, &S().last})
        if (ChannelRuns(m->chn))
            platform::PauseChannel(m->chn);
}

void GlobalSnd::UnMuteMusis()
{
    // Resumes each slot holding a channel while music is on.
    for (MusicSlot* m : {&S().current, &S().last})
        if (m->chn && Settings::MusicOn)
            platform::ResumeChannel(m->chn);
}

void GlobalSnd::PauseAllSounds()
{
    // Marks only what it paused, so ResumeAllSounds resumes just these and leaves sounds that were
    // already paused.
    for (MusicSlot* m : {&S().current, &S().last})
        if (ChannelRuns(m->chn)) {
            platform::PauseChannel(m->chn);
            m->pausedByScreen = true;
        }
    for (const PAppSound& s : S().playing)
        if (!s->isPaused && s->Playing()) {
            s->Pause();
            s->isPausedByScreen = 1;
        }
}

void GlobalSnd::ResumeAllSounds()
{
    for (MusicSlot* m : {&S().current, &S().last})
        if (m->pausedByScreen) {
            m->pausedByScreen = false;
            if (m->chn)
                platform::ResumeChannel(m->chn);
        }
    const std::vector<PAppSound> playing = S().playing;
    for (const PAppSound& s : playing)
        if (s->isPausedByScreen)
            s->Resume();
}

// ---- GETTING ----

const std::vector<PAppSound>& GlobalSnd::Catalogue() { return S().catalogue; }

PAppSound GlobalSnd::FindSound(int id)
{
    for (const PAppSound& s : S().catalogue)
        if (s->id == id)
            return s;
    return nullptr;
}

const std::vector<PAppSound>& GlobalSnd::PlayingList() { return S().playing; }
PAppSound GlobalSnd::CurrentMusic() { return S().current.music; }
platform::Channel GlobalSnd::CurrentMusicChannel() { return S().current.chn; }
float GlobalSnd::CurrentMusicFade() { return S().current.fade; }
PAppSound GlobalSnd::LastMusic() { return S().last.music; }
platform::Channel GlobalSnd::LastMusicChannel() { return S().last.chn; }
float GlobalSnd::LastMusicFade() { return S().last.fade; }

void GlobalSnd::Reset()
{
    State& st = S();
    for (const PAppSound& s : st.playing)
        if (s->chn)
            platform::StopChannel(s->chn);
    for (MusicSlot* m : {&st.current, &st.last})
        if (m->chn)
            platform::StopChannel(m->chn);
    // Channels are stopped before the state is dropped. The catalogue goes too, so Setup has to
    // read it again.
    st = State{};
}

} // namespace sound

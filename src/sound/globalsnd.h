// GlobalSnd: the sound catalogue, the effects playing now and the music.
//
// The catalogue is game folder + "sfx/Sounds.txt", a block file with one
// "Sound" block per numbered sound (id, Url, Name, Volume, isMusic,
// isLooped). Effects are loaded by the loading screen, one per frame; music
// is loaded when first played and streamed. Everything is addressed by
// number; a number missing from the catalogue plays nothing.
//
// Music is one track at a time: starting a track turns the current one into
// the previous one, which falls silent over 20 nominal frames while the new
// one rises from silence (a cross-fade). The settings SoundOn, SoundVolume,
// MusicOn and MusicVolume apply from the next frame on. "NoSound.txt" at
// start-up leaves the catalogue empty.
//
// Program-wide, on the game thread only; the mixer below it runs on its own.
// Tested in tests/sound with the mixer pumped by hand (no sound card).
#pragma once

#include <string>
#include <vector>

#include "sound/appsound.h"

namespace sound {

// The numbers the program plays: every catalogue must define them (the
// content check holds a pack to it).
const std::vector<int>& PlayedEffectIds();
const std::vector<int>& PlayedMusicIds();

class GlobalSnd {
public:
    static constexpr float kMusicFadeIn = 0.05f;  // per nominal frame
    static constexpr float kMusicFadeOut = 0.05f; // per nominal frame
    static constexpr int kClickSound = 9;

    GlobalSnd() = delete;

    // ---- SETTING ----
    // Reads the catalogue (unless "NoSound.txt" was present). Nothing is
    // loaded yet. Reading again replaces the catalogue.
    static void Setup();
    // Reads a catalogue from block-file text (tests, the content check).
    static void SetupFromText(const std::string& text, const std::string& fileName);
    // One more effect loaded; true once none is left (at once with "NoSound.txt").
    static int LoadSingleSound();

    // ---- PLAYING ----
    static void PlaySoundById(int id, float volume);
    static void PlayMusicById(int id);
    static void Click();
    static void Over();
    static void PlayMusic(const PAppSound& s);
    static void HideCurrMusic();
    static void ClearLastMusic();
    // Fades out every voice clip.
    static void HideAllChats();

    // ---- UPDATING ----
    // Once per frame: the music fades, then every playing effect.
    static void Update();
    static void UpdateCurrMusic();
    static void UpdateLastMusic();

    // ---- PLAYING LIST ----
    static void AddSound(const PAppSound& s);
    static void RemoveSound(const TAppSound* s);

    // ---- MUTING AND PAUSING ----
    static void MuteSounds();
    static void UnMuteSounds();
    static void MuteMusic();
    static void UnMuteMusis();
    // The pause screen: pauses what plays now; Resume resumes only that.
    static void PauseAllSounds();
    static void ResumeAllSounds();

    // ---- GETTING ----
    static const std::vector<PAppSound>& Catalogue();
    // The first catalogue sound with that number, or none.
    static PAppSound FindSound(int id);
    static const std::vector<PAppSound>& PlayingList();
    static PAppSound CurrentMusic();
    static platform::Channel CurrentMusicChannel();
    static float CurrentMusicFade();
    static PAppSound LastMusic();
    static platform::Channel LastMusicChannel();
    static float LastMusicFade();

    // Stops everything and forgets the catalogue (tests, program end).
    static void Reset();
};

} // namespace sound

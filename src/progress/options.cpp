/*
 * Runs the options pop-up. OnSetup builds the panel with its switch pairs, volume buttons, bars
 * and labels. OnShow and OnUpdate redraw the pairs from app::Settings, and OnUpdate also redraws
 * the bars, so the pop-up mirrors the stored values. Interface maps the first pressed control of
 * the frame to one command that writes app::Settings directly. Music changes reach the playing
 * track at once, the full-screen switch falls back when the display refuses, and only OK writes
 * the file and hides the pop-up.
 */
#include "progress/options.h"

#include <algorithm>
#include <cmath>

#include "app/control.h"
#include "app/crosser.h"
#include "app/paths.h"
#include "app/platform/core/system.h"
#include "app/platform/display.h"
#include "app/platform/image.h"
#include "app/settings.h"
#include "gui/textclasses.h"
#include "sound/globalsnd.h"

namespace progress {

using app::Settings;

namespace {

using Pair = std::array<gui::PUILightButton, 2>;

bool Pressed(const gui::PUILightButton& b) { return b && b->isPressed; }
// A pair counts as pressed when either of its two pictures is.
bool Pressed(const Pair& pair) { return Pressed(pair[0]) || Pressed(pair[1]); }

// The picture just clicked is disabled by the switch and is no longer
// updated, so its click would stay and act again in the next frame.
void ClearPair(const Pair& pair)
{
    for (const gui::PUILightButton& b : pair)
        if (b)
            b->Clear();
}

void ShowPair(const Pair& pair, int on)
{
    for (size_t i = 0; i < pair.size(); ++i) {
        const gui::PUILightButton& b = pair[i];
        if (!b)
            continue;
        // Enables [1] exactly when the setting is non-zero and [0] otherwise. With on = 1, index 0
        // gives false == true, so 0, and index 1 gives true == true, so 1. Buttons already in the
        // wanted state are left untouched.
        const int wanted = (i == 1) == (on != 0) ? 1 : 0;
        if (b->isEnabled == wanted)
            continue;
        if (wanted)
            b->Enable();
        else
            b->Disable();
    }
}

// The catalogue applies the music's volume and switch once per frame; the
// player hears a click at once, so the current track's step runs now.
void ApplyMusicNow()
{
    // Nothing is applied while no track is current.
    if (sound::GlobalSnd::CurrentMusic())
        sound::GlobalSnd::UpdateCurrMusic();
}

void ShowVolume(const gui::PUIImage& fill, float volume)
{
    if (!fill || !fill->obj)
        return;
    // The clamp keeps any stored volume inside the bar. For a fill 200 wide, 0.35 gives 70 and 1.4
    // gives the full 200. A null widget or image is skipped.
    const float w = static_cast<float>(fill->obj->Width()) * std::clamp(volume, 0.0f, 1.0f);
    const float h = static_cast<float>(fill->obj->Height());
    fill->SetRect(w, h, 0, 0, w, h);
}

} // namespace

// ---- COMMANDS ----

void TOptions::Save() { Settings::Save(); }

void TOptions::UpdateButtons()
{
    ShowPair(ButtonSFX, Settings::SoundOn);
    ShowPair(ButtonMusic, Settings::MusicOn);
    ShowPair(ButtonFullScreen, Settings::FullScreen);
    ShowPair(ButtonTutorial, Settings::TutorialOn);
}

void TOptions::UpdateVolumeBars()
{
    ShowVolume(BarImage[0], Settings::SoundVolume);
    ShowVolume(BarImage[1], Settings::MusicVolume);
}

float TOptions::SteppedVolume(float volume, int tenths)
{
    // A stored 0.30000001 rounds to 3, and one step up gives exactly 0.4. lround rounds halves
    // away from zero, so 0.25 counts as 3 and one step down gives 0.2. At 1.0, a step up clamps to
    // 10, so it stays 1.0.
    const int now = static_cast<int>(std::lround(volume * 10.0f));
    return static_cast<float>(std::clamp(now + tenths, 0, 10)) / 10.0f;
}

// Effect volumes need no immediate push; only the music variants call ApplyMusicNow.
void TOptions::VolumeMinusSFX() { Settings::SoundVolume = SteppedVolume(Settings::SoundVolume, -1); }
void TOptions::VolumePlusSFX() { Settings::SoundVolume = SteppedVolume(Settings::SoundVolume, 1); }

void TOptions::VolumeMinusMusic()
{
    Settings::MusicVolume = SteppedVolume(Settings::MusicVolume, -1);
    ApplyMusicNow();
}

void TOptions::VolumePlusMusic()
{
    Settings::MusicVolume = SteppedVolume(Settings::MusicVolume, 1);
    ApplyMusicNow();
}

void TOptions::SwitchScreen()
{
    const int before = Settings::FullScreen;
    Settings::FullScreen = before ? 0 : 1;
    // Without a display (a run that has not opened one yet) only the setting
    // changes; start-up opens the display by it.
    if (platform::DisplayOpen() && !app::Control::ApplyGraphicsMode(Settings::FullScreen)) {
        platform::Log("The display could not be switched; it stays as it was");
        Settings::FullScreen = before;
        app::Control::ApplyGraphicsMode(before);
    }
    UpdateButtons();
    ClearPair(ButtonFullScreen);
}

void TOptions::SwitchMusic()
{
    Settings::MusicOn = Settings::MusicOn ? 0 : 1;
    // Off: the fading previous track falls silent too; on: the current
    // track's step resumes it.
    if (!Settings::MusicOn)
        sound::GlobalSnd::MuteMusic();
    ApplyMusicNow();
    UpdateButtons();
    ClearPair(ButtonMusic);
}

void TOptions::SwitchSFX()
{
    Settings::SoundOn = Settings::SoundOn ? 0 : 1;
    UpdateButtons();
    ClearPair(ButtonSFX);
}

void TOptions::SwitchTutorial()
{
    Settings::TutorialOn = Settings::TutorialOn ? 0 : 1;
    UpdateButtons();
    ClearPair(ButtonTutorial);
}

void TOptions::GoCredits()
{
    // Cleared before leaving, so the click does not fire again when the credits come back here.
    if (ButtonCredits)
        ButtonCredits->Clear();
    std::shared_ptr<app::TScreen> credits = app::Control::GetScreenByName("Credits");
    if (!credits) {
        platform::Log("There is no screen named Credits");
        return;
    }
    if (std::shared_ptr<app::TScreen> here = app::Control::CurrScreen()) {
        // Marks the current screen, which this pop-up sits on, and hands it to SetCreditsReturn.
        // Without a current screen, only the switch happens.
        here->DontUseLeaveThisTime = 1;
        if (SetCreditsReturn)
            SetCreditsReturn(here);
    }
    app::GoToScreen(credits);
}

// ---- EVENTS ----

void TOptions::OnSetup()
{
    const std::string local = app::LocalDir();
    const std::string pictures = app::GameDir() + "gfx/gui/options/";
    Panel = gui::CreateUIImage(local + "gfx/options/optionsWindow.png", 290, 253, CenterPoint.get());
    Panel->Name = "Panel";

    auto button = [&](const std::string& path, float x, float y, const char* name) {
        auto b = gui::CreateUILightButton(path, x, y, Panel.get(), 0.5f);
        b->Name = name;
        return b;
    };
    auto pair = [&](float x, float y, const std::string& name) {
        // The off picture comes first and the on picture second, at the same place, giving the
        // [0]/[1] order that ShowPair relies on.
        return Pair{button(pictures + "off.png", x, y, (name + "Off").c_str()),
                    button(pictures + "on.png", x, y, (name + "On").c_str())};
    };
    auto bar = [&](float y, const char* name) {
        // The empty bar behind the fill is named but not kept; only the fill is returned and
        // resized by ShowVolume.
        gui::CreateUIImage(pictures + "Bar0.png", 244, y, Panel.get())->Name = std::string(name) + "Back";
        auto fill = gui::CreateUIImage(pictures + "Bar1.png", 244, y, Panel.get());
        fill->Name = name;
        return fill;
    };
    auto label = [&](int line, float x, float y, const char* name) {
        auto t = gui::CreateUIText(GetTxt(line), x, y, 200, 30, Panel.get(), gui::TextClass(9));
        t->Name = name;
        return t;
    };

    ButtonOk = button(local + "gfx/options/WindowOkButton.png", 251, 198, "OK");
    ButtonCredits = button(local + "gfx/options/CreditsButton.png", 85, 198, "Credits");
    ButtonSFX = pair(40, 64, "Sound");
    ButtonMusic = pair(40, 110, "Music");
    ButtonFullScreen = pair(40, 152, "FullScreen");
    ButtonTutorial = pair(210, 152, "Tutorial");
    ButtonMinusSFX = button(pictures + "VolumeMinusButton0.png", 198, 64, "SoundMinus");
    ButtonMinusMusic = button(pictures + "VolumeMinusButton0.png", 198, 109, "MusicMinus");
    ButtonPlusSFX = button(pictures + "VolumePlusButton0.png", 379, 64, "SoundPlus");
    ButtonPlusMusic = button(pictures + "VolumePlusButton0.png", 379, 109, "MusicPlus");
    BarImage = {bar(68, "SoundBar"), bar(114, "MusicBar")};
    TextSFX = label(1, 76, 64, "SoundLabel");
    TextMusic = label(2, 76, 110, "MusicLabel");
    TextFullscreen = label(3, 76, 152, "FullScreenLabel");
    TextTutorial = label(4, 256, 152, "TutorialLabel");
    // Runs here so the pairs and bars match the settings before the first frame.
    UpdateButtons();
    UpdateVolumeBars();
}

void TOptions::OnShow() { UpdateButtons(); }

void TOptions::OnUpdate()
{
    // Refreshed every frame, so settings changed elsewhere show without reopening the pop-up.
    UpdateButtons();
    UpdateVolumeBars();
}

void TOptions::Interface()
{
    if (Pressed(ButtonMusic)) {
        SwitchMusic();
    } else if (Pressed(ButtonSFX)) {
        SwitchSFX();
    } else if (Pressed(ButtonTutorial)) {
        SwitchTutorial();
    } else if (Pressed(ButtonFullScreen)) {
        SwitchScreen();
    } else if (Pressed(ButtonMinusSFX)) {
        VolumeMinusSFX();
    } else if (Pressed(ButtonMinusMusic)) {
        VolumeMinusMusic();
    } else if (Pressed(ButtonPlusSFX)) {
        VolumePlusSFX();
    } else if (Pressed(ButtonPlusMusic)) {
        VolumePlusMusic();
    } else if (Pressed(ButtonCredits)) {
        GoCredits();
    } else if (Pressed(ButtonOk)) {
        // OK clears its click, writes the settings file, then hides the pop-up.
        ButtonOk->Clear();
        Save();
        GoHide();
    }
}

} // namespace progress

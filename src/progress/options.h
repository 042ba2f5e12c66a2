// The options pop-up ("Options"): the sound and music switches with their
// volume bars, full screen and the tutorial's tips, the credits, and OK.
//
// Every switch is a pair of pictures in one place, [0] showing "off" and
// [1] showing "on"; exactly one of the two is enabled and shown, the one of
// the setting's value. A click changes app::Settings at once and the change
// is heard or seen at once: the music's volume and switch reach the playing
// track in the same frame, full screen reopens the display (effects already
// playing take the new sound volume in the next frame). The settings
// reach the disk only through OK (and the save when the program quits).
//
// The pop-up sits below the menus, so it reaches the credits screen through
// SetCreditsReturn, which start-up fills in (game/registry.cpp). Tested
// headless in tests/progress/test_options.cpp and, from the main menu's
// button, in tests/e2e/options_scores.sh.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "gui/widgets.h"
#include "menus/styled/zefarpopup.h"

namespace progress {

class TOptions : public menus::TZefarPopUp {
public:
    gui::PUIImage Panel;
    gui::PUILightButton ButtonOk, ButtonCredits;
    // [0] the "off" picture, [1] the "on" picture.
    std::array<gui::PUILightButton, 2> ButtonSFX, ButtonMusic, ButtonFullScreen, ButtonTutorial;
    gui::PUILightButton ButtonMinusSFX, ButtonMinusMusic, ButtonPlusSFX, ButtonPlusMusic;
    // The fills of the sound bar [0] and the music bar [1].
    std::array<gui::PUIImage, 2> BarImage;
    gui::PUIText TextSFX, TextMusic, TextFullscreen, TextTutorial;

    // Makes the screen given the one the credits go back to; empty does nothing.
    std::function<void(const std::shared_ptr<app::TScreen>&)> SetCreditsReturn;

    // ---- COMMANDS ----
    // Writes the settings file (app::Settings::Save).
    void Save();
    // Each switch pair shows the picture of its setting's value.
    void UpdateButtons();
    // Each bar's fill is cut from the left to the volume's share of its width.
    void UpdateVolumeBars();
    // One step of 0.1, in whole tenths, kept within 0..1.
    void VolumeMinusSFX();
    void VolumeMinusMusic();
    void VolumePlusSFX();
    void VolumePlusMusic();
    // Full screen on or off, the display reopened at once in the new mode.
    void SwitchScreen();
    // Music on or off, the playing track paused or resumed at once.
    void SwitchMusic();
    void SwitchSFX();
    void SwitchTutorial();
    // The credits through the transition; they come back to this screen as
    // it is, pop-ups and all (its leave step is skipped once).
    void GoCredits();

    // A volume moved by `tenths` steps of 0.1: rounded to whole tenths first,
    // so that no float drift builds up, then kept within 0..1.
    static float SteppedVolume(float volume, int tenths);

    // ---- EVENTS ----
    void OnSetup() override;
    void OnShow() override;
    void OnUpdate() override;
    void Interface() override;
};

} // namespace progress

/*
 * Builds the program's screens, pop-ups and loaders into one shared record that Program returns.
 * CreateProgramScreens empties that record and the loader list, then makes each object through
 * Make with an id, a name and a register flag. It links the main game's summary, lose and menu
 * pop-ups to objects held in the record, and it gives the options screen a callback that sets the
 * credits screen's return screen. The text classes are made here only when the caller asks for
 * them.
 */
#include "game/registry.h"

#include "app/crosser.h"
#include "app/loading.h"
#include "gui/textclasses.h"
#include "citymap/mapscreen.h"
#include "level/ingamemenu.h"
#include "level/losepopup.h"
#include "level/maingame.h"
#include "level/pickmode.h"
#include "level/summary.h"
#include "match3/captionsloader.h"
#include "menus/credits.h"
#include "menus/mainmenu.h"
#include "progress/entername.h"
#include "progress/options.h"
#include "progress/profiles.h"
#include "progress/scores.h"
#include "progress/yesorno.h"
#include "story/charactersloader.h"
#include "story/dialogshow.h"
#include "story/dialogspopup.h"
#include "story/intro.h"
#include "story/outro.h"
#include "story/warstory.h"
#include "tutorial/tutorialpopup.h"

namespace game {

using namespace app;

namespace {

// Creates one object through its Init; register 1 puts it on Control's list.
template <class T>
std::shared_ptr<T> Make(int id, const char* name, int reg = 1)
{
    auto obj = std::make_shared<T>();
    obj->Init(id, name, reg);
    return obj;
}

} // namespace

ProgramScreens& Program()
{
    // A function-local static: it is built on the first call, and every caller shares the same
    // record until the program ends.
    static ProgramScreens screens;
    return screens;
}

void CreateProgramScreens(bool makeTextClasses)
{
    ProgramScreens& p = Program();
    // Assigning an empty record drops the handles of any earlier call, so a second call starts
    // from nothing instead of mixing the two sets.
    p = ProgramScreens{};
    // This is emptied before anything is made, so entries from an earlier call do not remain.
    Loaders().clear();
    // The loading screen is the only object made here with register 0 and a negative id.
    p.LoadingScreen = Make<TLoadingScreen>(-1, "LoadingScreen", 0);
    p.MainGame = Make<level::TMainGame>(1, "MainGame");
    p.MainMenu = Make<menus::TMainMenu>(2, "MainMenu");
    p.Intro = Make<story::TIntro>(3, "Intro");
    // Intro and Outro are both given id 3.
    p.Outro = Make<story::TOutro>(3, "Outro");
    p.WarStory = Make<story::TWarStory>(112, "WarStory");
    p.DialogShow = Make<story::TDialogShow>(113, "DialogShow");
    p.MapScreen = Make<citymap::TMapScreen>(4, "MapScreen");
    p.Options = Make<progress::TOptions>(101, "Options");
    p.Profiles = Make<progress::TProfiles>(102, "Profiles");
    p.EnterName = Make<progress::TEnterName>(103, "EnterName");
    p.YesOrNo = Make<progress::TYesOrNo>(104, "YesOrNo");
    p.Scores = Make<progress::TScores>(105, "Scores");
    p.LevelSummary = Make<level::TSummary>(106, "LevelSummary");
    p.PickMode = Make<level::TPickMode>(107, "PickMode");
    p.Lose = Make<level::TLosePopUp>(109, "Lose");
    p.InGameMenu = Make<level::TInGameMenu>(111, "InGameMenu");
    // These fields hold the same instances as the record, so the main game and the record share
    // one object each.
    p.MainGame->SummaryPopUp = p.LevelSummary;
    p.MainGame->LosePopUp = p.Lose;
    p.MainGame->MenuPopUp = p.InGameMenu;
    p.CaptionsLoader = Make<match3::TCaptionsLoader>(0, "CaptionsLoader");
    // RunGame passes false because it has already made the text classes itself before it calls
    // this.
    if (makeTextClasses)
        gui::CreateProgramTextClasses();
    // The transition screen is a plain object: no Init, never registered.
    Crosser() = std::make_shared<TCrosser>();
    // The global Crosser() and the record hold the same transition object.
    p.Crosser = Crosser();
    p.Credits = Make<menus::TCredits>(6, "Credits");
    // The options sit below the menus: they name their return screen through this.
    p.Options->SetCreditsReturn = [credits = std::weak_ptr<menus::TCredits>(p.Credits)](
                                      const std::shared_ptr<TScreen>& screen) {
        // If the credits object has already been released, the call does nothing.
        if (auto c = credits.lock())
            c->ScreenToGo = screen;
    };
    p.CharactersLoader = Make<story::TCharactersLoader>(0, "CharactersLoader");
    p.Dialogs = Make<story::TDialogsPopUp>(108, "Dialogs");
    p.Tutorial = Make<tutorial::TTutorialPopUp>(110, "Tutorial");
}

} // namespace game

/*
 * Builds and shows the high-score pop-up. CreateHighScores rebuilds the rows from the profile list
 * on each show, pads them with empty entries to kRows and sorts them best first. OnSetup makes the
 * panel, title and OK button, and OnDrawEnd draws the rows into that panel. Check adds the current
 * player and trims the table to kRows, while CheckEmpty pads a short one. TScoreRecord stores a
 * row as "Name" and "Score" block entries.
 */
#include "progress/scores.h"

#include <algorithm>

#include "app/control.h"
#include "app/paths.h"
#include "app/platform/draw.h"
#include "gui/textclasses.h"
#include "progress/profile.h"
#include "progress/profiles.h"

namespace progress {

std::shared_ptr<TScores> ScoresPopUp()
{
    return std::dynamic_pointer_cast<TScores>(app::Control::GetPopUpByName("Scores"));
}

// ---- TScoreRecord ----

void TScoreRecord::Save(TBlockFile& block) const
{
    SetBlockString(block, "Name", Name);
    SetBlockInt(block, "Score", Score);
}

void TScoreRecord::Load(const TBlockFile& block)
{
    if (const PBlockFile name = block.isBlock("Name"))
        Name = name->GetString(0);
    if (const PBlockFile score = block.isBlock("Score"))
        Score = score->GetInt(0);
}

// ---- THE TABLE ----

bool TScores::SortFunc(const TScoreRecord& a, const TScoreRecord& b) { return a.Score > b.Score; }

void TScores::SortScores() { std::stable_sort(ScoresList.begin(), ScoresList.end(), SortFunc); }

void TScores::AddEmptyScore() { ScoresList.push_back(TScoreRecord{GetTxt(3), 0}); }

void TScores::CreateHighScores()
{
    ScoresList.clear();
    if (std::shared_ptr<TProfiles> list = ProfilesPopUp())
        for (const PProfile& p : list->ProfilesList)
            ScoresList.push_back(TScoreRecord{p->Name, p->Score});
    // The do-while adds an empty row even when the profiles already fill the table. With 4
    // profiles it adds 2; with 6 it adds 1, which the cut below removes.
    do
        AddEmptyScore();
    while (ScoresList.size() < kRows);
    // The profile list holds six players at most: the cut drops one empty entry.
    if (ScoresList.size() > kRows)
        ScoresList.resize(kRows);
    // A stable sort after padding keeps every empty row (score 0) below players that also have 0.
    SortScores();
}

void TScores::CheckEmpty()
{
    if (ScoresList.size() >= kRows)
        return;
    while (ScoresList.size() < kRows)
        AddEmptyScore();
    SortScores();
}

void TScores::Check()
{
    const PProfile& p = CurrProfile();
    if (!p)
        return;
    // Appended last and sorted stably, so a player who ties the last row's score stays below it
    // and is the one cut. For example, a seventh row at 300 after a sixth at 300 is popped.
    ScoresList.push_back(TScoreRecord{p->Name, p->Score});
    SortScores();
    while (ScoresList.size() > kRows)
        ScoresList.pop_back();
}

// ---- EVENTS ----

void TScores::OnSetup()
{
    Panel = gui::CreateUIImage(app::GameDir() + "gfx/GUI/Scores/InfoWindow.png", 278, 193, CenterPoint.get());
    Panel->Name = "Panel";
    auto title = gui::CreateUIText(GetTxt(1), 60, 73, 280, 42, Panel.get(), gui::TextClass(10));
    title->SetAlign(1);
    title->Name = "Title";
    ButtonOk = gui::CreateUILightButton(app::LocalDir() + "gfx/Options/WindowOKButton.png", 144, 342, Panel.get(),
                                        0.5f);
    ButtonOk->Name = "OK";
}

void TScores::OnShow() { CreateHighScores(); }

void TScores::OnDrawEnd()
{
    const gui::PTextClass& cls = gui::TextClass(34);
    if (!Panel || !cls)
        return;
    cls->SelectFont();
    // Draws at most kRows rows, even if ScoresList holds more.
    const size_t rows = std::min(ScoresList.size(), static_cast<size_t>(kRows));
    for (size_t i = 0; i < rows; ++i) {
        const TScoreRecord& r = ScoresList[i];
        const float y = Panel->y + kFirstRowY + kRowStep * static_cast<float>(i);
        cls->DrawTextXY(std::to_string(i + 1) + ". " + r.Name, Panel->x + kNameX, y);
        const std::string score = std::to_string(r.Score);
        // Scores are right-aligned: a score 40 pixels wide starts at the window's x plus 300.
        cls->DrawTextXY(score, Panel->x + kScoreRight - static_cast<float>(platform::TextWidth(score)), y);
    }
}

void TScores::Interface()
{
    if (ButtonOk && ButtonOk->isPressed) {
        ButtonOk->Clear();
        GoHide();
    }
}

} // namespace progress

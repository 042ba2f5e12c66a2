// The high-score table ("Scores"): six rows, best first, each the rank, a
// name and a score. The table is made afresh from the profiles whenever it is
// shown: every listed player with the total score of their profile, the rows
// left over filled with empty entries (the name is line 3 of the pop-up's
// text file, the score 0). Equal scores keep their order: players in the
// order of the profile list, then the empty entries.
//
// The table exists from start-up with the other pop-ups, so the end of a game
// (TProfile::FLOW_Finish) records the player in it whether or not it was
// ever shown. Tested headless in tests/progress/test_scores.cpp and, from the
// main menu's button, in tests/e2e/options_scores.sh.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datafiles/blockfile.h"
#include "gui/widgets.h"
#include "menus/styled/zefarpopup.h"

namespace progress {

// One row of the table.
struct TScoreRecord {
    std::string Name;
    int Score = 0;

    // The entries "Name" and "Score" of `block`.
    void Save(TBlockFile& block) const;
    // Reads them back; a missing entry leaves its field as it is.
    void Load(const TBlockFile& block);
};

class TScores : public menus::TZefarPopUp {
public:
    static constexpr int kRows = 6;
    // The rows' places relative to the window: the first row's top, the step
    // between rows, the names' left edge and the scores' right edge. The
    // first row starts below the title's box (73 + 42) with a little air, so
    // the title's letters never touch it.
    static constexpr float kFirstRowY = 128, kRowStep = 32, kNameX = 60, kScoreRight = 340;

    gui::PUIImage Panel;
    gui::PUILightButton ButtonOk;
    std::vector<TScoreRecord> ScoresList; // best first, at most kRows

    // ---- THE TABLE ----
    // One row per listed profile in list order, then empty entries (at least
    // one) up to kRows, at most kRows kept, sorted.
    void CreateHighScores();
    void AddEmptyScore();
    // Fewer than kRows rows: empty entries up to kRows, then sorted.
    void CheckEmpty();
    // The current player's name and score joins the table, which is sorted
    // and cut back to kRows; nothing without a current player.
    void Check();
    // Best first; equal scores keep their order.
    void SortScores();
    // True when a ranks above b (no subtraction, so no overflow at the extremes).
    static bool SortFunc(const TScoreRecord& a, const TScoreRecord& b);

    // ---- EVENTS ----
    void OnSetup() override;
    void OnShow() override;
    void OnDrawEnd() override;
    void Interface() override;
};

// The program's high-score table (registered as "Scores"), or none.
std::shared_ptr<TScores> ScoresPopUp();

} // namespace progress

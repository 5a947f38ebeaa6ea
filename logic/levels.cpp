/*
 * Derives the play's end, lost or won, and its level from the score. Timer2_Timer() calls
 * endTest() and then levelTable() after settling a drop; both change the scene but not the score.
 */
#include <array>
#include <optional>

#include "forms/convert.h"
#include "logic/lapkor.h"
#include "window/lapkor_design.h"

namespace logic {

using namespace window;

namespace {

struct LevelRow {
    std::int16_t score;
    std::optional<std::int32_t> interval;  // of Timer2; the winning row keeps the last one
    std::int16_t level;
    std::int16_t percentUncovered;
};

// Equality tests, not thresholds: a score that comes back to a row's value acts again.
constexpr std::array<LevelRow, 5> kLevelTable = {{
    {10, 90, 2, 20},
    {20, 70, 3, 40},
    {30, 50, 4, 60},
    {40, 30, 5, 80},
    {50, std::nullopt, 6, 100},
}};
constexpr std::int16_t kWinningScore = 50;
// The height pause() works out at level 6: (6 - 1) * 1200.
constexpr forms::Twips kWholePicture = 6000;

}  // namespace

void Lapkor::endTest() {
    // A score of 0 plays on; a miss there makes it -1 and ends the play.
    if (module1_.Score < 0) {
        scene_[Timer1].setEnabled(false);
        scene_[Timer2].setEnabled(false);
        scene_[Label2].setVisible(true);
    }
}

void Lapkor::levelTable() {
    const std::int16_t score = module1_.Score;
    for (const LevelRow& row : kLevelTable) {
        // Between rows nothing changes: falling from 20 to 19 keeps level 3 and interval 70, and
        // level 2 returns only at 10.
        if (score != row.score) {
            continue;
        }
        if (row.interval) {
            scene_[Timer2].setInterval(*row.interval);
        }
        scene_[Label5].setCaption(forms::integerToText(row.level));
        scene_[Label15].setCaption(forms::integerToText(row.percentUncovered));
        if (row.score == kWinningScore) {
            scene_[Label13].setVisible(true);
            scene_[Timer1].setEnabled(false);
            scene_[Timer2].setEnabled(false);
            scene_[Image3].setHeight(kWholePicture);
            scene_[Image3].setVisible(true);
        }
        return;
    }
}

}  // namespace logic

// Which drops the drawing and the damage look at: those shown and at least partly inside the
// area, in index order, however many lie hidden or below it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "forms/drawing/drops_in_sight.h"
#include "replay/scripted_play.h"

namespace drawing_test {
namespace {

using namespace window;

struct Drop {
    float left, top;
    bool visible = true;
};

// The elements 1 and up given, in order; returns the (left, top) of those in sight.
std::vector<std::pair<float, float>> inSight(const std::vector<Drop>& drops,
                                             forms::drawing::Size area = {795, 440}) {
    replay::ScriptedPlay play;
    forms::ImageArray& array = play.scene.array(Image1);
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const auto n = static_cast<std::int16_t>(i + 1);
        array.create(n);
        array.setLeft(n, drops[i].left);
        array.setTop(n, drops[i].top);
        array.setVisible(n, drops[i].visible);
    }
    std::vector<std::pair<float, float>> seen;
    forms::drawing::forEachDropInSight(array, play.scene[Image1], area, [&](float left, float top) {
        seen.emplace_back(left, top);
    });
    return seen;
}

TEST(DropsInSight, APixelInsideAnyEdgeIsInSightAndTouchingItFromOutsideIsNot) {
    // The area is 11925 × 6600 twips; a drop is 255 square.
    const struct {
        const char* where;
        Drop drop;
        bool seen;
    } cases[] = {
        {"above, touching the top edge", {1500, -255}, false},
        {"overlapping the top edge", {1500, -254}, true},
        {"at the bottom edge", {1500, 6599}, true},
        {"just below", {1500, 6600}, false},
        {"left, touching the left edge", {-255, 100}, false},
        {"overlapping the left edge", {-254, 100}, true},
        {"at the right edge", {11924, 100}, true},
        {"just right of it", {11925, 100}, false},
        {"inside but hidden", {1500, 100, false}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inSight({c.drop}).size(), c.seen ? 1u : 0u) << c.where;
    }
    EXPECT_TRUE(inSight({{1500, 3000}}, {100, 200}).empty()) << "below a smaller area";
}

TEST(DropsInSight, TheFewInSightAmongManyBelowInIndexOrder) {
    // Runs of every length and in every place among 64-drop runs, the last in the last run.
    std::vector<Drop> drops(300, Drop{1500, 9000});
    const std::vector<std::size_t> shown = {0, 63, 64, 65, 130, 200, 201, 299};
    std::vector<std::pair<float, float>> want;
    for (const std::size_t i : shown) {
        drops[i].top = static_cast<float>(i);
        want.emplace_back(1500.0f, static_cast<float>(i));
    }
    drops[150] = {1500, 100, false};  // in the area but hidden
    EXPECT_EQ(inSight(drops), want);
}

// In a play's order, each drop at or below every later one, the drawing looks only at the run
// that can be in sight; it finds the same drops as a look at each one.
TEST(DropsInSight, InAPlaysOrderTheSameAsLookingAtEach) {
    for (const forms::drawing::Size area : {forms::drawing::Size{795, 440}, {795, 10}, {10, 1}}) {
        std::vector<Drop> drops;
        std::vector<std::pair<float, float>> want;
        for (float top = 9000; top >= -600; top -= 50) {
            const Drop drop{top / 3, top, static_cast<int>(top) % 150 != 0};
            drops.push_back(drop);
            const float right = drop.left + 255, bottom = drop.top + 255;
            if (drop.visible && bottom > 0 && drop.top < static_cast<float>(area.height * 15) &&
                right > 0 && drop.left < static_cast<float>(area.width * 15)) {
                want.emplace_back(drop.left, drop.top);
            }
        }
        EXPECT_EQ(inSight(drops, area), want) << area.width << " × " << area.height;
    }
}

}  // namespace
}  // namespace drawing_test

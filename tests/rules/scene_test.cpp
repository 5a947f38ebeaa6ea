/*
 * Checks the scene on its own, without rules or a play: the design table, the state a new scene
 * takes from it, the image array that holds the drops, the changed mark and the number conversions
 * for captions. Each scene test builds its own scene from the same constant design, so writes in
 * one cannot reach another.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "as_designed.h"
#include "forms/convert.h"
#include "forms/scene.h"
#include "window/lapkor_design.h"

namespace {

using namespace window;

TEST(Design, HasThirtyOneUniquelyNamedElementsInsideTheClientArea) {
    std::set<std::string_view> names;
    for (const auto& element : kElements) {
        // insert reports false for a name already in the set, so a duplicate is named in the
        // failure.
        EXPECT_TRUE(names.insert(element.name).second) << element.name;
        EXPECT_GE(element.left, 0) << element.name;
        EXPECT_LE(element.left + element.width, kLapkor.window.clientWidth) << element.name;
    }
    EXPECT_EQ(names.size(), 31u);
}

TEST(Scene, StartsAtTheDesignValues) {
    forms::Scene scene(kLapkor);
    EXPECT_EQ(scene.window().backColour, kLapkor.window.backColour);
    rules_test::expectAsDesigned(scene);
    // The design's Image1 is the template and does not count as an element of the array.
    EXPECT_EQ(scene.array(Image1).count(), 0);
}

TEST(Scene, ArrayElementsAreHiddenCopiesMadeInIndexOrder) {
    forms::Scene scene(kLapkor);
    forms::ImageArray& drops = scene.array(Image1);
    drops.create(1);
    EXPECT_EQ(drops.left(1), scene[Image1].left());
    EXPECT_EQ(drops.top(1), scene[Image1].top());
    EXPECT_FALSE(drops.visible(1));
    // After 1 only 2 may follow: 3 would leave a gap and 1 exists already. Image2 is no template,
    // so asking for its array throws too.
    EXPECT_THROW(drops.create(3), std::invalid_argument);
    EXPECT_THROW(drops.create(1), std::invalid_argument);
    EXPECT_THROW(scene.array(Image2), std::out_of_range);
}

// The slots whose tops can lie from 100 to 300, the tops written in index order.
TEST(ImageArray, TopsInAPlaysOrderNarrowTheSlotsToOneRun) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Slots count from 0, one less than the index, and a pair gives the first slot and the one
    // past the last. In the first case tops of at least 100 fill slots 0 to 4 and tops of at most
    // 300 start at slot 2, hence {2, 5}. When the tops are out of order no run can be relied on,
    // and the answer is every slot.
    const struct {
        const char* what;
        std::vector<float> tops;
        std::pair<std::size_t, std::size_t> slots;
    } cases[] = {
        {"older lower, the run in the middle", {500, 400, 300, 200, 100, 0}, {2, 5}},
        {"every one past it", {500, 400}, {2, 2}},
        {"every one short of it", {50, 0}, {0, 0}},
        {"equal tops are in order", {300, 300, 100, 100}, {0, 4}},
        {"one higher than a later one", {500, 0, 200}, {0, 3}},
        {"a NaN is in no order", {kNaN, 0}, {0, 2}},
        {"none", {}, {0, 0}},
    };
    // A new scene for each case, as indices must start again at 1.
    for (const auto& c : cases) {
        forms::Scene scene(kLapkor);
        forms::ImageArray& drops = scene.array(Image1);
        for (std::size_t slot = 0; slot < c.tops.size(); ++slot) {
            drops.create(static_cast<std::int16_t>(slot + 1));
            drops.setTop(static_cast<std::int16_t>(slot + 1), c.tops[slot]);
        }
        const auto slots = drops.slotsWithTopsBetween([](float top) { return top >= 100; },
                                                      [](float top) { return top <= 300; });
        EXPECT_EQ(slots, c.slots) << c.what;
        // Tops and both limits move by 100, so the slots must stay the same, whether the tops were
        // in order or not.
        drops.moveTops(drops.count(), [](float top) { return top + 100; });
        EXPECT_EQ(drops.slotsWithTopsBetween([](float top) { return top >= 200; },
                                             [](float top) { return top <= 400; }),
                  c.slots)
            << c.what << ", all moved alike";
    }
}

TEST(Scene, OnlyAWriteThatChangesSomethingMarksItChanged) {
    forms::Scene scene(kLapkor);
    // Taking the mark also clears it, so the checks below see only the writes that follow. The
    // first two write the values already there.
    ASSERT_TRUE(scene.takeChanged()) << "a new scene has never been drawn";
    scene[Label5].setCaption("1");
    scene[Image2].setLeft(3120);
    EXPECT_FALSE(scene.takeChanged());
    scene[Label5].setCaption("2");
    EXPECT_TRUE(scene.takeChanged());
    EXPECT_FALSE(scene.takeChanged());
}

// The integers include both 16-bit extremes. Reading skips a leading space, which readDecimal
// alone does not, and text without a number gives 0.
TEST(Convert, CaptionNumbers) {
    EXPECT_EQ(forms::integerToText(0), "0");
    EXPECT_EQ(forms::integerToText(-1), "-1");
    EXPECT_EQ(forms::integerToText(-32768), "-32768");
    EXPECT_EQ(forms::integerToText(32767), "32767");
    EXPECT_EQ(forms::textToNumber("6"), 6);
    EXPECT_EQ(forms::textToNumber(" 12"), 12);
    EXPECT_EQ(forms::textToNumber("PAUZA"), 0);
    EXPECT_EQ(forms::textToNumber(""), 0);
}

}  // namespace

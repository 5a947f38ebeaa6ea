#include <gtest/gtest.h>

#include <set>
#include <string>

#include "as_designed.h"
#include "forms/convert.h"
#include "forms/scene.h"
#include "window/lapkor_design.h"

namespace {

using namespace window;

TEST(Design, HasThirtyOneUniquelyNamedElementsInsideTheClientArea) {
    std::set<std::string_view> names;
    for (const auto& element : kElements) {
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
    EXPECT_EQ(scene.array(Image1).count(), 0);
}

TEST(Scene, ArrayElementsAreHiddenCopiesMadeInIndexOrder) {
    forms::Scene scene(kLapkor);
    forms::ImageArray& drops = scene.array(Image1);
    drops.create(1);
    EXPECT_EQ(drops.left(1), scene[Image1].left());
    EXPECT_EQ(drops.top(1), scene[Image1].top());
    EXPECT_FALSE(drops.visible(1));
    EXPECT_THROW(drops.create(3), std::invalid_argument);
    EXPECT_THROW(drops.create(1), std::invalid_argument);
    EXPECT_THROW(scene.array(Image2), std::out_of_range);
}

TEST(Scene, OnlyAWriteThatChangesSomethingMarksItChanged) {
    forms::Scene scene(kLapkor);
    ASSERT_TRUE(scene.takeChanged()) << "a new scene has never been drawn";
    scene[Label5].setCaption("1");
    scene[Image2].setLeft(3120);
    EXPECT_FALSE(scene.takeChanged());
    scene[Label5].setCaption("2");
    EXPECT_TRUE(scene.takeChanged());
    EXPECT_FALSE(scene.takeChanged());
}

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

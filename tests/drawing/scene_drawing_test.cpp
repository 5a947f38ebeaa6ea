// What the shared drawing asks a canvas to draw for the window Lapkor, at device pixel ratios
// 1, 1.5 and 2: the back colour first, the elements from the back to the front, the captions
// in their fonts, the outlines, the pictures cut off or stretched, and only the part asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <tuple>

#include "recording_canvas.h"
#include "replay/scripted_play.h"

namespace drawing_test {
namespace {

using namespace window;
using forms::Alignment;

// The device pixels of a length in logical pixels.
int device(double logical, double ratio) {
    // Halves round away from zero: 25 logical pixels at ratio 1.5 are 37.5, so 38 device pixels.
    return static_cast<int>(std::lround(logical * ratio));
}
// Position and size are rounded each on its own, not taken from rounded edges: {504, 16, 25, 25}
// at 1.5 becomes {756, 24, 38, 38}.
Rect device(Rect logical, double ratio) {
    return {device(logical.x, ratio), device(logical.y, ratio), device(logical.width, ratio),
            device(logical.height, ratio)};
}

// The parameter is the device pixel ratio. Each test runs once per ratio, on a fixture and play of
// its own, so what one test shows or moves cannot reach another.
class DrawnPlay : public ::testing::TestWithParam<double> {
  protected:
    void SetUp() override { play.form.load(); }
    double ratio() const { return GetParam(); }
    // No part is given, and an empty region stands for the whole frame.
    RecordingCanvas frame() const { return drawn(play.scene, ratio()); }

    replay::ScriptedPlay play;
};

// Matches by design row alone, so it finds the picture of any element of a control array, whatever
// its index.
auto pictureOf(forms::ImageId image) {
    return [image](const Call& c) { return c.what == What::Picture && c.row == image.row; };
}
// The predicate keeps a view of the caption, not a copy, so the characters must outlive it; the
// callers pass literals.
auto text(std::string_view caption) {
    return [caption](const Call& c) { return c.what == What::Text && c.text == caption; };
}
// The rectangle must match exactly, in device pixels. The colour is not compared, so a caller that
// cares checks it afterwards.
auto fill(Rect rect) {
    return [rect](const Call& c) { return c.what == What::Fill && c.rect == rect; };
}

TEST_P(DrawnPlay, TheBackColourFillsTheWholeAreaFirst) {
    const RecordingCanvas canvas = frame();
    // Stops the test here if nothing was drawn, since the next lines read the first call.
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls[0].what, What::Fill);
    EXPECT_EQ(canvas.calls[0].rect, (Rect{0, 0, device(795, ratio()), device(440, ratio())}));
    EXPECT_EQ(canvas.calls[0].colour, forms::rgb(183, 216, 241));
}

TEST_P(DrawnPlay, ElementsAreDrawnFromTheBackToTheFront) {
    // Times 5860 and plus 255, this number gives 1500.5, for a drop at left 1500 twips, or 100
    // pixels; the half leaves room for rounding in the division. It must be queued before the
    // clock moves, as the drop is made during the advance.
    play.random.queue((1500 - 255 + 0.5) / 5860.0);
    play.advance(1000);  // one drop, at the top of the field
    // The reward picture and the banner are hidden after loading and would have no place in the
    // order.
    play.scene[Image3].setVisible(true);
    play.scene[Label2].setVisible(true);
    const RecordingCanvas canvas = frame();
    // Each in front of the one before it.
    const struct {
        const char* what;
        // The place in the list of calls, or -1 if there is none. A later call paints over an
        // earlier one, so a greater place is further in front.
        long at;
    } order[] = {
        {"the drop", canvas.firstWhere(pictureOf(Image1))},
        {"the catcher", canvas.firstWhere(pictureOf(Image2))},
        {"the banner", canvas.firstWhere(text("GAME OVER"))},
        {"the left border line", canvas.firstWhere(fill(device({16, 0, 1, 441}, ratio())))},
        {"the reward picture", canvas.firstWhere(pictureOf(Image3))},
        {"the frame's first dot", canvas.firstWhere(fill(device({536, 24, 1, 1}, ratio())))},
        {"the copyright sign, frontmost", canvas.firstWhere(text("©"))},
    };
    for (std::size_t i = 0; i < std::size(order); ++i) {
        // Checked before the order: a missing element has place -1, and whatever follows it would
        // pass as being in front.
        ASSERT_GE(order[i].at, 0) << order[i].what << " is not drawn";
        if (i > 0) {
            EXPECT_GT(order[i].at, order[i - 1].at) << order[i].what << " behind the one before";
        }
    }
    // The template shares its row with the drops, so a second picture of that row would be the
    // template's.
    EXPECT_EQ(canvas.where(pictureOf(Image1)).size(), 1u) << "the hidden template is drawn";
}

TEST_P(DrawnPlay, HiddenElementsDrawNothing) {
    const RecordingCanvas canvas = frame();
    for (const char* banner : {"GAME OVER", "WELL DONE", "PAUZA"}) {
        EXPECT_EQ(canvas.firstWhere(text(banner)), -1) << banner;
    }
    EXPECT_EQ(canvas.firstWhere(pictureOf(Image3)), -1);
    // No time has passed, so no drop has been made yet and the row holds only its hidden template.
    EXPECT_EQ(canvas.firstWhere(pictureOf(Image1)), -1);
}

TEST_P(DrawnPlay, CaptionsInTheirLabelsFontsColoursAndAlignments) {
    const struct {
        const char* caption;
        Rect label;  // logical pixels
        // The font's height in logical pixels; it is scaled like a length, so 11 at ratio 1.5 is
        // 16.5 and becomes 17.
        int pixels;
        bool italic;
        Alignment alignment;
        forms::Colour colour;
    } captions[] = {
        {"skóre :", {432, 16, 65, 33}, 18, false, Alignment::Right, kWhite},
        {"0", {504, 16, 25, 25}, 18, false, Alignment::Left, kWhite},
        {"Vlnotrask", {432, 368, 89, 17}, 16, true, Alignment::Centre, kWhite},
        {"v. 1.0", {432, 408, 89, 17}, 11, true, Alignment::Centre, kWhite},
        {"% obrázku", {672, 0, 97, 25}, 16, false, Alignment::Left, kWhite},
    };
    const RecordingCanvas canvas = frame();
    for (const auto& c : captions) {
        const Rect label = device(c.label, ratio());
        // Caption and rectangle must both match, so the same words drawn in another place do not
        // count.
        const auto calls =
            canvas.where([&](const Call& k) { return text(c.caption)(k) && k.rect == label; });
        ASSERT_EQ(calls.size(), 1u) << c.caption;
        EXPECT_EQ(calls[0].font.face, "MS Sans Serif") << c.caption;
        EXPECT_EQ(calls[0].font.pixels, device(c.pixels, ratio())) << c.caption;
        EXPECT_EQ(calls[0].font.italic, c.italic) << c.caption;
        EXPECT_EQ(calls[0].alignment, c.alignment) << c.caption;
        EXPECT_EQ(calls[0].colour, c.colour) << c.caption;
    }
    // The lines are opaque labels without text: a white fill each and nothing else.
    for (const Rect line : {Rect{16, 0, 1, 441}, Rect{424, 0, 1, 441}, Rect{528, 0, 1, 441},
                            Rect{424, 40, 105, 1}, Rect{432, 160, 89, 1}, Rect{424, 368, 105, 1}}) {
        // A line one pixel wide at ratio 1.5 is filled two device pixels wide. The upright lines
        // are 441 high in an area of 440, and the fill is expected at that full height.
        const auto fills = canvas.where(fill(device(line, ratio())));
        ASSERT_EQ(fills.size(), 1u) << line.x << "," << line.y;
        EXPECT_EQ(fills[0].colour, kWhite);
    }
}

TEST_P(DrawnPlay, TheRewardPictureShowsTheTopRowsItsHeightAllows) {
    const struct {
        float height;  // twips
        // The height divided by 15 and rounded, at most the picture's 400 rows: 3 twips are 0.2,
        // so none; 8 are 0.53, so one; 9000 would be 600 and stays at 400.
        int rows;      // of the picture shown; 0: not drawn
    } cases[] = {{0, 0}, {3, 0}, {8, 1}, {1200, 80}, {5985, 399}, {6000, 400}, {9000, 400}};
    for (const auto& c : cases) {
        play.scene[Image3].setHeight(c.height);
        play.scene[Image3].setVisible(true);
        const auto calls = frame().where(pictureOf(Image3));
        // With no rows there must be no call at all, not one with an empty rectangle.
        if (c.rows == 0) {
            EXPECT_TRUE(calls.empty()) << "height " << c.height;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << "height " << c.height;
        // Source and destination have the same number of rows before scaling, so the picture is
        // cut off at the bottom, not squeezed.
        EXPECT_EQ(calls[0].source, (Rect{0, 0, 250, c.rows})) << "height " << c.height;
        EXPECT_EQ(calls[0].rect, (Rect{device(536, ratio()), device(24, ratio()),
                                       device(250, ratio()), device(c.rows, ratio())}))
            << "height " << c.height;
    }
}

TEST_P(DrawnPlay, TheCatcherAtItsNaturalSizeAndADropStretched) {
    play.random.queue((1500 - 255 + 0.5) / 5860.0);
    play.advance(1000);
    const RecordingCanvas canvas = frame();
    const auto catcher = canvas.where(pictureOf(Image2));
    ASSERT_EQ(catcher.size(), 1u);
    EXPECT_EQ(catcher[0].source, (Rect{0, 0, 93, 14}));
    EXPECT_EQ(catcher[0].rect, device({208, 416, 93, 14}, ratio()));
    const auto drop = canvas.where(pictureOf(Image1));
    ASSERT_EQ(drop.size(), 1u);
    EXPECT_EQ(drop[0].source, (Rect{0, 0, 15, 15}));
    // The drop's 15 × 15 picture fills an element of 255 twips, which is 17 pixels, or 26 device
    // pixels at ratio 1.5.
    EXPECT_EQ(drop[0].rect, device({100, 0, 17, 17}, ratio()));
}

TEST_P(DrawnPlay, OnlyTheElementsInThePartAskedForAreDrawn) {
    const struct {
        const char* name;
        Rect logical;
        std::set<std::string> texts;  // every caption drawn
        // Counting the calls also catches pictures and lines, which the set of captions cannot
        // show: the catcher's part has no text but two calls, the back colour and the picture.
        std::size_t calls;            // the back colour's fill included
    } parts[] = {
        {"the score alone", {505, 20, 10, 10}, {"0"}, 2},
        {"the empty field", {100, 100, 50, 50}, {}, 1},
        {"the score and its title", {480, 20, 30, 10}, {"0", "skóre :"}, 3},
        {"the catcher", {250, 420, 10, 5}, {}, 2},
    };
    for (const auto& part : parts) {
        forms::drawing::Region toDraw;
        // The region is in device pixels, so the logical part is scaled first. The part from x 480
        // to 510 meets both the title, which ends at 497, and the score, which starts at 504.
        toDraw.add(device(part.logical, ratio()));
        const RecordingCanvas canvas = drawn(play.scene, ratio(), toDraw);
        std::set<std::string> texts;
        for (const Call& call : canvas.where([](const Call& c) { return c.what == What::Text; })) {
            texts.insert(call.text);
        }
        EXPECT_EQ(texts, part.texts) << part.name;
        EXPECT_EQ(canvas.calls.size(), part.calls) << part.name;
    }
}

std::string ratioName(const ::testing::TestParamInfo<double>& ratio) {
    return "ratio" + std::to_string(static_cast<int>(ratio.param * 10));
}
INSTANTIATE_TEST_SUITE_P(Ratios, DrawnPlay, ::testing::Values(1.0, 1.5, 2.0), ratioName);

// A design of its own: a solid and a dotted outline side by side.
constexpr std::array<forms::ElementDesign, 2> kShapes = {
    forms::ElementDesign{.name = "Solid",
                         .kind = forms::Kind::Shape,
                         .left = 150,
                         .top = 150,
                         .width = 150,
                         .height = 90,
                         .borderColour = kRed},
    forms::ElementDesign{.name = "Dotted",
                         .kind = forms::Kind::Shape,
                         .left = 450,
                         .top = 150,
                         .width = 150,
                         .height = 90,
                         .borderColour = kWhite,
                         .borderStyle = forms::BorderStyle::Dotted},
};
// In twips: the client area is 60 × 30 pixels and each shape is 10 × 6, at x 10 and x 30, so both
// lie wholly inside.
constexpr forms::FormDesign kShapesDesign{.window = {.clientWidth = 900, .clientHeight = 450},
                                          .elements = kShapes};

// The line is as thick as the ratio, and dots start two thicknesses apart. At ratio 2 the dotted
// top edge has dots at x 60, 64, 68, 72 and 76. The right edge starts its own count at the top
// corner, so it has a dot at x 78, only two pixels after the last.
TEST(Outlines, SolidIsFourLinesAndDottedEveryOtherLineWidthFromEachCorner) {
    const struct {
        double ratio;
        std::set<std::tuple<int, int, int, int>> solid, dotted;
    } cases[] = {
        {1,
         {{10, 10, 10, 1}, {10, 15, 10, 1}, {10, 10, 1, 6}, {19, 10, 1, 6}},
         {{30, 10, 1, 1},
          {32, 10, 1, 1},
          {34, 10, 1, 1},
          {36, 10, 1, 1},
          {38, 10, 1, 1},
          {30, 15, 1, 1},
          {32, 15, 1, 1},
          {34, 15, 1, 1},
          {36, 15, 1, 1},
          {38, 15, 1, 1},
          {30, 12, 1, 1},
          {30, 14, 1, 1},
          {39, 10, 1, 1},
          {39, 12, 1, 1},
          {39, 14, 1, 1}}},
        {2,
         {{20, 20, 20, 2}, {20, 30, 20, 2}, {20, 20, 2, 12}, {38, 20, 2, 12}},
         {{60, 20, 2, 2},
          {64, 20, 2, 2},
          {68, 20, 2, 2},
          {72, 20, 2, 2},
          {76, 20, 2, 2},
          {60, 30, 2, 2},
          {64, 30, 2, 2},
          {68, 30, 2, 2},
          {72, 30, 2, 2},
          {76, 30, 2, 2},
          {60, 24, 2, 2},
          {60, 28, 2, 2},
          {78, 20, 2, 2},
          {78, 24, 2, 2},
          {78, 28, 2, 2}}},
    };
    const forms::Scene scene(kShapesDesign);
    for (const auto& c : cases) {
        // One empty picture size for each of the two elements, as neither has a picture.
        const RecordingCanvas canvas = drawn(scene, c.ratio, {}, {{}, {}});
        // Sets, because the order of the fills does not matter and a corner filled by two edges
        // counts once.
        std::set<std::tuple<int, int, int, int>> solid, dotted;
        for (const Call& call : canvas.where([](const Call& k) { return k.what == What::Fill; })) {
            const auto rect =
                std::tuple(call.rect.x, call.rect.y, call.rect.width, call.rect.height);
            // The border colour tells the two outlines apart; the back colour's fill is neither
            // red nor white and is left out.
            if (call.colour == kRed) {
                solid.insert(rect);
            } else if (call.colour == kWhite) {
                dotted.insert(rect);
            }
        }
        EXPECT_EQ(solid, c.solid) << "ratio " << c.ratio;
        EXPECT_EQ(dotted, c.dotted) << "ratio " << c.ratio;
    }
}

}  // namespace
}  // namespace drawing_test

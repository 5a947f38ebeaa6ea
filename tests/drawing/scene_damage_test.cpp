// What the shared damage says an event changed, in logical pixels: the old and new places of
// whatever moved, showed, hid or was rewritten, with a pixel to spare for the rounding to
// device pixels; nothing for what is not drawn.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

#include "forms/drawing/device_grid.h"
#include "forms/drawing/scene_damage.h"
#include "forms/drawing/shown_form.h"
#include "replay/scripted_play.h"

namespace drawing_test {
namespace {

using namespace window;
using Rects = std::set<std::tuple<int, int, int, int>>;

// A set compares without regard to the order in which the region keeps its rectangles, and equal
// rectangles count once.
Rects rectsOf(const forms::drawing::Region& region) {
    Rects rects;
    for (const forms::drawing::Rect& r : region.rects()) {
        rects.emplace(r.x, r.y, r.width, r.height);
    }
    return rects;
}

// Each expected rectangle is a place in pixels, widened outward to whole pixels and then by one on
// each side. A drop 17 pixels high at top 50 twips spans 3.33 to 20.33, so 3 to 21, and with the
// spare pixel 2 to 22: y 2, height 20. A place wholly outside the area adds nothing.
TEST(SceneDamage, EachEventDamagesTheOldAndNewPlacesOfWhatItChanged) {
    const struct {
        const char* name;
        std::function<void(replay::ScriptedPlay&)> before, event;
        Rects damage;
    } cases[] = {
        {"nothing", {}, [](auto&) {}, {}},
        {"the score's caption",
         {},
         [](auto& play) { play.scene[Label1].setCaption("5"); },
         {{503, 15, 27, 27}}},
        {"the catcher moves left",
         {},
         [](auto& play) { play.form.keyPress('4'); },
         {{207, 415, 95, 16}, {201, 415, 96, 16}}},
        {"a banner shows",
         {},
         [](auto& play) { play.scene[Label2].setVisible(true); },
         {{111, 159, 219, 43}}},
        {"the back colour",
         {},
         [](auto& play) { play.scene.setBackColour(0); },
         {{0, 0, 795, 440}}},
        {"a drop falls on the field",
         [](auto& play) { play.scene.array(Image1).setTop(1, 0); },
         [](auto& play) { play.scene.array(Image1).setTop(1, 50); },
         {{99, -1, 19, 19}, {99, 2, 19, 20}}},
        {"a drop falls out of the area",
         [](auto& play) { play.scene.array(Image1).setTop(1, 6590); },
         [](auto& play) { play.scene.array(Image1).setTop(1, 6640); },
         {{99, 438, 19, 20}}},
        {"a drop falls far below",
         [](auto& play) { play.scene.array(Image1).setTop(1, 7000); },
         [](auto& play) { play.scene.array(Image1).setTop(1, 7050); },
         {}},
        {"a hidden drop falls",
         [](auto& play) { play.scene.array(Image1).setVisible(1, false); },
         [](auto& play) { play.scene.array(Image1).setTop(1, 50); },
         {}},
        {"a drop is caught",
         {},
         [](auto& play) { play.scene.array(Image1).setVisible(1, false); },
         {{99, 199, 19, 19}}},
    };
    const forms::drawing::Size area = forms::drawing::clientSize(kLapkor);
    for (const auto& c : cases) {
        // A new play for each case, so no change carries over. The drop stands at 100, 200 in
        // pixels, inside the area, unless `before` moves it.
        replay::ScriptedPlay play;
        play.form.load();
        forms::ImageArray& drops = play.scene.array(Image1);
        drops.create(1);
        drops.setLeft(1, 1500);
        drops.setTop(1, 3000);
        drops.setVisible(1, true);
        // A case without a setup holds an empty std::function, and calling that would throw.
        if (c.before) {
            c.before(play);
        }
        // Made only after `before` has run, so that the scene as it stands here is the old state;
        // otherwise the setup's own changes would be reported with the event's.
        forms::drawing::SceneDamage damage(play.scene, area);
        c.event(play);
        EXPECT_EQ(rectsOf(damage.take(play.scene, area)), c.damage) << c.name;
        // Taking the damage also uses it up: with the scene unchanged, a second take must find
        // nothing.
        EXPECT_TRUE(damage.take(play.scene, area).empty()) << c.name << ", taken twice";
    }
}

// A race's ghost is drawn under everything: where it was and where it is are drawn again when it
// moves, shows or hides, whether or not the scene changed too.
TEST(ShownFormGhost, AMovedShownOrHiddenGhostDamagesItsOldAndNewPlaces) {
    replay::ScriptedPlay play;
    play.form.load();
    const forms::drawing::Size area = forms::drawing::clientSize(kLapkor);
    auto shown = forms::drawing::ShownForm::play(play.form, logic::Lapkor::kCommandKeys);
    std::optional<forms::drawing::Ghost> ghost = forms::drawing::Ghost{600, 6240, 1395, 210};
    shown.showGhost([&ghost] { return ghost; });
    shown.drawnWhole(area);
    EXPECT_FALSE(shown.takeDamage(area));

    ghost->left = 680;
    EXPECT_EQ(rectsOf(*shown.takeDamage(area)), (Rects{{39, 415, 95, 16}, {44, 415, 96, 16}}));
    EXPECT_FALSE(shown.takeDamage(area));

    ghost.reset();
    EXPECT_EQ(rectsOf(*shown.takeDamage(area)), (Rects{{44, 415, 96, 16}}));
    // A key that moves the player's catcher, with the ghost shown again.
    ghost = forms::drawing::Ghost{600, 6240, 1395, 210};
    shown.type('4');
    EXPECT_EQ(rectsOf(*shown.takeDamage(area)),
              (Rects{{39, 415, 95, 16}, {201, 415, 96, 16}, {207, 415, 95, 16}}));
}

}  // namespace
}  // namespace drawing_test

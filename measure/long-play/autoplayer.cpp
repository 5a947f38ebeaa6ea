#include "autoplayer.h"

#include <optional>

#include "window/lapkor_design.h"

namespace long_play {

namespace {

using namespace window;

constexpr std::int16_t kHeldScore = 45;
constexpr forms::Twips kFall = 50;
constexpr forms::Twips kCatchBand = 50;

// The column of the drop whose bottom edge will lie in the catch band after the next fall.
// Newer drops stand higher, so the search runs from the newest down to the first drop below
// the band.
std::optional<forms::Twips> nextDropToSettle(const forms::Scene& scene) {
    const forms::ImageArray& drops = scene.array(Image1);
    const forms::Twips height = scene[Image1].height();
    const forms::Twips catcherTop = scene[Image2].top();
    for (std::int16_t n = drops.count(); n >= 1; --n) {
        const forms::Twips bottom = drops.top(n) + kFall + height;
        if (bottom >= catcherTop + kCatchBand) {
            return std::nullopt;
        }
        if (bottom > catcherTop) {
            return drops.left(n);
        }
    }
    return std::nullopt;
}

// Types `key` until the catcher's left edge has passed `target` or stands at the field's edge.
void moveCatcher(forms::Form& form, forms::Twips target) {
    const forms::Element& catcher = form.scene()[Image2];
    const forms::Twips step = 80;
    for (;;) {
        const forms::Twips before = catcher.left();
        if (before > target + step / 2) {
            form.keyPress('4');
        } else if (before < target - step / 2) {
            form.keyPress('6');
        }
        if (catcher.left() == before) {
            return;
        }
    }
}

}  // namespace

void steerCatcher(forms::Form& form, std::int16_t score) {
    const auto column = nextDropToSettle(form.scene());
    if (!column) {
        return;
    }
    const forms::Element& catcher = form.scene()[Image2];
    const forms::Twips dropWidth = form.scene()[Image1].width();
    if (score < kHeldScore) {
        moveCatcher(form, *column + dropWidth / 2 - catcher.width() / 2);
        return;
    }
    // Away to whichever side of the field leaves the drop clear.
    const forms::Twips fieldLeft = 0;
    const forms::Twips fieldRight = form.scene()[Label6].left();
    moveCatcher(form,
                *column >= fieldLeft + catcher.width() + 2 * dropWidth ? fieldLeft : fieldRight);
}

}  // namespace long_play

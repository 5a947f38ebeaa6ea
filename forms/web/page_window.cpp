#include "forms/web/page_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "forms/drawing/device_grid.h"
#include "forms/drawing/scene_drawing.h"
#include "forms/web/page_callback.h"

// In library_page_window.js.
extern "C" {
void lapkor_listen_for_keys(forms::web::PageCallback typed, void* window);
int lapkor_listen_for_visibility(forms::web::PageCallback changed, void* window);
}

namespace forms::web {

PageWindow::PageWindow(const FormDesign& design, BrowserClock& clock)
    : clock_(clock), canvas_(design, [this] {
          // A new backing store is blank; a picture that has come may be in sight.
          if (started_) {
              draw({});
          }
      }) {
    lapkor_listen_for_keys(&PageWindow::typed, this);
    pageHidden_ = lapkor_listen_for_visibility(&PageWindow::visibilityChanged, this) != 0;
    if (pageHidden_) {
        clock_.hide();
    }
}

void PageWindow::show(drawing::ShownForm shown, std::function<void()> changed) {
    started_ = false;
    timers_.reset();
    shown_.emplace(std::move(shown));
    changed_ = std::move(changed);
    timers_.emplace(shown_->wakeUps(), clock_, [this] { afterEvent(); });
}

void PageWindow::start() {
    shown_->form().restartTimers();
    run();
}

void PageWindow::run() {
    started_ = true;
    shown_->drawnWhole(canvas_.clientSize());
    draw({});
    changed_();
    timers_->rearm();
}

int PageWindow::typed(void* window, int character) {
    auto& self = *static_cast<PageWindow*>(window);
    if (!self.started_) {
        return 0;
    }
    const bool taken = self.shown_->type(static_cast<std::int16_t>(character));
    self.afterEvent();
    return taken ? 1 : 0;
}

void PageWindow::standStill(bool still) {
    heldStill_ = still;
    followStillness();
}

int PageWindow::visibilityChanged(void* window, int hidden) {
    auto& self = *static_cast<PageWindow*>(window);
    self.pageHidden_ = hidden != 0;
    self.followStillness();
    return 0;
}

void PageWindow::followStillness() {
    if (pageHidden_ || heldStill_) {
        clock_.hide();
    } else {
        clock_.show();
    }
    // Still at its box, the play has no timer running to follow the clock.
    if (started_) {
        timers_->rearm();
    }
}

void PageWindow::afterEvent() {
    if (const auto damage = shown_->takeDamage(canvas_.clientSize())) {
        draw(*damage);
        changed_();
    }
    timers_->rearm();
}

void PageWindow::draw(const drawing::Region& region) {
    const double ratio = canvas_.ratio();
    if (ratio <= 0) {
        return;  // not laid out yet: drawn when it is
    }
    const drawing::Size& area = canvas_.clientSize();
    drawing::View view{.ratio = ratio, .area = area};
    for (const drawing::Rect& rect : region.rects()) {
        // Out to whole device pixels.
        const int left = static_cast<int>(std::floor(rect.x * ratio));
        const int top = static_cast<int>(std::floor(rect.y * ratio));
        const int right = static_cast<int>(std::ceil((rect.x + rect.width) * ratio));
        const int bottom = static_cast<int>(std::ceil((rect.y + rect.height) * ratio));
        view.toDraw.add({left, top, right - left, bottom - top});
    }
    if (!region.empty()) {
        canvas_.clip(view.toDraw);
    } else {
        // A row the browser's snapping may add under the drawing takes the back colour, with
        // the lines that run through the window's bottom edge drawn over it.
        const drawing::Size device = canvas_.deviceSize();
        const int rows = drawing::DeviceGrid(ratio).scaled(area.height);
        if (device.height > rows) {
            canvas_.fillRect({0, rows, device.width, device.height - rows},
                             shown_->form().scene().window().backColour);
        }
    }
    drawing::drawScene(canvas_, shown_->form().scene(), canvas_.pictureSizes(), view,
                       shown_->ghost());
    if (!region.empty()) {
        canvas_.unclip();
    } else {
        canvas_.drawnWhole();
    }
}

}  // namespace forms::web

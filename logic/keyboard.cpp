#include "forms/convert.h"
#include "logic/lapkor.h"
#include "window/lapkor_design.h"

namespace logic {

using forms::single;
using namespace window;

namespace {
constexpr double kStep = 80;
// The left border line's width, and how far clear of it the catcher's left edge must be for
// another step to the left.
constexpr double kLeftLineWidth = 15;
constexpr double kLeftClearance = 50;
constexpr double kRevealPerLevel = 1200;
}  // namespace

// Every block runs for every character; at most one of them acts, since the code is fixed.
void Lapkor::KeyPress(std::int16_t KeyAscii) {
    moveLeft(KeyAscii);
    moveRight(KeyAscii);
    pause(KeyAscii);
    resume(KeyAscii);
}

void Lapkor::moveLeft(std::int16_t KeyAscii) {
    const double leftLineLeft = scene_[Label7].left();
    const double catcherLeft = scene_[Image2].left();
    if (catcherLeft > single(leftLineLeft + kLeftLineWidth + kLeftClearance) && KeyAscii == kLeft) {
        scene_[Image2].setLeft(single(double{scene_[Image2].left()} - kStep));
    }
}

void Lapkor::moveRight(std::int16_t KeyAscii) {
    // As for a new drop's column, the window's width cancels out: the catcher stops at the
    // right border line.
    const double catcherWidth = scene_[Image2].width();
    const double windowWidth = scene_.window().width;
    const double windowRight = scene_.window().width;
    const double rightLineLeft = scene_[Label6].left();
    const double catcherLeft = scene_[Image2].left();
    if (single(catcherLeft + catcherWidth + kStep) <
            single(windowWidth - (windowRight - rightLineLeft)) &&
        KeyAscii == kRight) {
        scene_[Image2].setLeft(single(double{scene_[Image2].left()} + kStep));
    }
}

void Lapkor::pause(std::int16_t KeyAscii) {
    if (KeyAscii != kPause) {
        return;
    }
    scene_[Timer1].setEnabled(false);
    scene_[Timer2].setEnabled(false);
    const double level = forms::textToNumber(scene_[Label5].caption());
    scene_[Image3].setHeight(single((level - 1) * kRevealPerLevel));
    scene_[Image3].setVisible(true);
    scene_[Label24].setVisible(true);
}

void Lapkor::resume(std::int16_t KeyAscii) {
    if (KeyAscii != kResume) {
        return;
    }
    scene_[Timer1].setEnabled(true);
    scene_[Timer2].setEnabled(true);
    scene_[Image3].setVisible(false);
    scene_[Label24].setVisible(false);
}

}  // namespace logic

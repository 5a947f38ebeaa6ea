// What the Timer2 tick touches, copied out of a play, and the tick written the plain way: each
// drop in index order falls, is tested for a catch and then a miss with fresh reads, and is
// followed by the end test and the level table. The rules do the same work in fewer passes;
// comparing the two after every tick shows whether the shortcut ever changes an outcome.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "replay/scripted_play.h"

namespace reliability {

struct TickState {
    std::int16_t score = 0;
    std::optional<std::int16_t> dropCount;
    std::vector<float> tops, lefts;
    std::vector<bool> visible;
    float dropWidth = 0, dropHeight = 0;
    float catcherLeft = 0, catcherTop = 0, catcherWidth = 0;
    bool timer1Enabled = false, timer2Enabled = false;
    std::int32_t timer2Interval = 0;
    std::string label1, label5, label15;
    bool gameOverShown = false, wellDoneShown = false;
    float rewardHeight = 0;
    bool rewardShown = false;

    bool operator==(const TickState&) const = default;
};

TickState snapshot(const replay::ScriptedPlay& play);

void referenceTimer2Tick(TickState& state);

// The scalar fields and the first drop in which two states differ, for a failure message.
std::string difference(const TickState& expected, const TickState& actual);

}  // namespace reliability

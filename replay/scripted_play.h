// The whole play without a display: the scene of the window Lapkor, its rules, and what
// stands in for a back end: a virtual clock, a message box that answers OK, scripted random
// numbers.
#pragma once

#include "forms/form.h"
#include "forms/scene.h"
#include "logic/lapkor.h"
#include "replay/playback.h"
#include "replay/scripted_random.h"
#include "replay/unseen_message_box.h"
#include "replay/virtual_clock.h"
#include "window/lapkor_design.h"

namespace replay {

struct ScriptedPlay {
    forms::Scene scene{window::kLapkor};
    replay::UnseenMessageBox messageBox;
    replay::ScriptedRandom random;
    replay::VirtualClock clock;
    logic::Lapkor rules{scene, {messageBox, random}};
    forms::Form form{scene, rules, clock};

    // Moves the virtual clock on, raising every tick that falls due meanwhile.
    void advance(forms::Millis by) {
        clock.advance(by);
        form.runDueTimers();
    }
    // The parts a watched recording drives.
    replay::WatchedPlay watched() { return {form, random, clock}; }
};

}  // namespace replay

// The whole play without a display: the scene of the window Lapkor, its rules, and the
// headless back end (a virtual clock, a message box that answers OK, scripted random numbers).
#pragma once

#include "forms/form.h"
#include "forms/headless/recording_message_box.h"
#include "forms/headless/scripted_random.h"
#include "forms/headless/virtual_clock.h"
#include "forms/playback.h"
#include "forms/scene.h"
#include "logic/lapkor.h"
#include "window/lapkor_design.h"

namespace headless {

struct HeadlessPlay {
    forms::Scene scene{window::kLapkor};
    forms::headless::RecordingMessageBox messageBox;
    forms::headless::ScriptedRandom random;
    forms::headless::VirtualClock clock;
    logic::Lapkor rules{scene, {messageBox, random}};
    forms::Form form{scene, rules, clock};

    // Moves the virtual clock on, raising every tick that falls due meanwhile.
    void advance(forms::Millis by) {
        clock.advance(by);
        form.runDueTimers();
    }
    // The parts a watched recording drives.
    forms::WatchedPlay watched() { return {form, random, clock}; }
};

}  // namespace headless

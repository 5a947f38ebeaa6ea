/*
 * Passes events to the handlers, giving the timers the clock's present time first, so that both
 * work from the same moment.
 */
#include "forms/form.h"

namespace forms {

Form::Form(Scene& scene, FormEvents& events, const Clock& clock)
    : scene_(scene), events_(events), clock_(clock) {}

void Form::load() {
    scene_.timers().setNow(clock_.now());
    events_.Load();
    // Reads the clock again, since Load may have taken a while.
    restartTimers();
}

void Form::restartTimers() {
    scene_.timers().setNow(clock_.now());
    scene_.timers().restartEnabled();
}

void Form::keyPress(std::int16_t keyAscii) {
    scene_.timers().setNow(clock_.now());
    events_.KeyPress(keyAscii);
}

void Form::raiseTimer(TimerId timer) {
    scene_.timers().setNow(clock_.now());
    if (scene_[timer].enabled()) {
        events_.Timer(timer);
    }
}

void Form::runDueTimers() {
    scene_.timers().runUntil(clock_.now(), [this](TimerId timer) { events_.Timer(timer); });
}

void Form::runDueTimersAfterWakeUp() {
    // Must come first, or runDueTimers would raise the missed ticks too.
    scene_.timers().forgetMissedTicks(clock_.now());
    runDueTimers();
}

}  // namespace forms

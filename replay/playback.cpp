/*
 * Replays a recording into a form as a front end's time passes. wakeUp() raises events through
 * raiseNext() for as long as nextDue() has come, and nextWakeUp() gives the time of the next one.
 * Two clocks take part: clock_ turns front-end time into recording time and takes the pauses and
 * changes of speed, while play_.clock stands at the event raised last.
 */
#include "replay/playback.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace replay {

namespace {

constexpr std::int16_t kPause = ' ';
constexpr std::int16_t kFaster = '+';
constexpr std::int16_t kSlower = '-';
constexpr std::int16_t kStop = 27;  // Escape

}  // namespace

Playback::Playback(Recording recording, WatchedPlay play, const forms::Clock& frontEnd)
    : recording_(std::move(recording)), play_(play), frontEnd_(frontEnd), clock_(frontEnd.now()) {
    // The first event is raised at once, so the recording must hold at least one.
    raiseNext(nextDue());
}

void Playback::wakeUp() {
    const forms::Millis now = clock_.recordingTime(frontEnd_.now());
    while (!finished()) {
        // Worked out anew each time, as the event just raised moves the play's clock and may
        // change its timers' deadlines.
        const forms::Millis due = nextDue();
        if (due > now) {
            break;
        }
        raiseNext(due);
    }
}

std::optional<forms::Millis> Playback::nextWakeUp() const {
    if (finished()) {
        return std::nullopt;
    }
    return clock_.frontEndTime(nextDue());
}

WatchingKey Playback::typed(std::int16_t character) {
    const forms::Millis now = frontEnd_.now();
    switch (character) {
        case kPause:
            if (clock_.paused()) {
                clock_.resume(now);
            } else {
                clock_.pause(now);
            }
            return WatchingKey::Taken;
        case kFaster:
            clock_.faster(now);
            return WatchingKey::Taken;
        case kSlower:
            clock_.slower(now);
            return WatchingKey::Taken;
        case kStop:
            return WatchingKey::Stop;
        default:
            return WatchingKey::Ignored;
    }
}

forms::Millis Playback::nextDue() const {
    const RecordedEvent& event = recording_.events[next_];
    const forms::TimerSchedule& timers = play_.form.scene().timers();
    // The time of the event raised last, on the recording's clock.
    const forms::Millis last = play_.clock.now();
    // When the play would have raised it by the schedule alone.
    forms::Millis scheduled = last;
    if (const auto* tick = std::get_if<script::Tick>(&event.event)) {
        if (timers[tick->timer].enabled()) {
            scheduled = std::max(last, timers[tick->timer].deadline());
        }
    }
    if (event.time == RecordedEvent::kNoTime || !skipped_) {
        return scheduled;
    }
    // Never earlier than the last event, so the play's clock cannot run backwards.
    return std::max(last, event.time - *skipped_);
}

void Playback::raiseNext(forms::Millis due) {
    const RecordedEvent& event = recording_.events[next_];
    if (event.time != RecordedEvent::kNoTime && next_ > 0 && !skipped_) {
        // Fixed once, at the first timed event after the opening one: a time of 5000 due at 100
        // gives 4900, so an event at 5250 is then due at 350.
        skipped_ = event.time - due;
    }
    const std::size_t drawsStart = next_ == 0 ? 0 : recording_.events[next_ - 1].drawsEnd;
    // Queued before the command runs, so its handlers find their draws waiting.
    for (std::size_t draw = drawsStart; draw < event.drawsEnd; ++draw) {
        play_.random.queue(recording_.draws[draw]);
    }
    play_.clock.advance(due - play_.clock.now());
    ++next_;
    forms::Form& form = play_.form;
    std::visit(
        [&form, due](const auto& command) {
            using Command = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<Command, script::Load>) {
                form.load();
            } else if constexpr (std::is_same_v<Command, script::Key>) {
                form.keyPress(command.code);
            } else {
                form.scene().timers().setNow(due);
                // Booked before the handler runs, so whatever the handler does to the timer comes
                // after.
                form.scene().timers().bookNextTick(command.timer);
                form.raiseTimer(command.timer);
            }
        },
        event.event);
}

}  // namespace replay

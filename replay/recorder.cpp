/*
 * Each handler reads the clock, lets the wrapped rules handle the event, then has write() empty
 * the draw log and hand draws and event to the sink in one append.
 */
#include "replay/recorder.h"

#include "replay/event_lines.h"

#include <utility>

namespace replay {

double DrawLog::next() {
    const double draw = random_.next();
    draws_.push_back(draw);
    return draw;
}

std::vector<double> DrawLog::takeDraws() {
    return std::exchange(draws_, {});
}

Recorder::Recorder(forms::FormEvents& events, DrawLog& random, const forms::Scene& scene,
                   ScriptSink& sink, Failed failed)
    : events_(events), random_(random), scene_(scene), sink_(sink), failed_(std::move(failed)) {}

void Recorder::Load() {
    // Read before the rules run, so the line holds the time the event was raised.
    const forms::Millis time = scene_.timers().now();
    events_.Load();
    write(time, script::Load{});
}

void Recorder::KeyPress(std::int16_t keyAscii) {
    const forms::Millis time = scene_.timers().now();
    events_.KeyPress(keyAscii);
    write(time, script::Key{keyAscii});
}

void Recorder::Timer(forms::TimerId timer) {
    const forms::Millis time = scene_.timers().now();
    events_.Timer(timer);
    write(time, script::Tick{timer});
}

void Recorder::write(forms::Millis time, const RecordedEvent::Event& event) {
    // Taken even after a failure, or the log would grow for the rest of the play.
    const std::vector<double> draws = random_.takeDraws();
    if (stopped_) {
        return;
    }
    std::string lines;
    appendEventLines(lines, time, draws, eventCommand(scene_.design(), event));
    if (const auto problem = sink_.append(lines)) {
        // Set before the callback, so an event raised from inside it is not written.
        stopped_ = true;
        failed_(*problem);
    }
}

}  // namespace replay

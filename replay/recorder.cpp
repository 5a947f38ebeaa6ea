/*
 * Stands between the source of events and the rules: each event is passed on first and written
 * afterwards, because its draws are known only once the handler has run. DrawLog gathers those
 * draws meanwhile, and write empties it after each event.
 */
#include "replay/recorder.h"

#include "forms/decimal.h"
#include "replay/recording.h"
#include "replay/script_line.h"

#include <utility>

namespace replay {

namespace {

void appendDraw(std::string& lines, double draw) {
    lines += "random " + forms::writeDecimal(draw) + '\n';
}

}  // namespace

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
    // Read before the handler runs, so that the comment gives the time at which the event was
    // raised.
    const forms::Millis time = scene_.timers().now();
    events_.Load();
    write(time, "load");
}

void Recorder::KeyPress(std::int16_t keyAscii) {
    const forms::Millis time = scene_.timers().now();
    events_.KeyPress(keyAscii);
    write(time, "key " + std::to_string(keyAscii));
}

void Recorder::Timer(forms::TimerId timer) {
    const forms::Millis time = scene_.timers().now();
    events_.Timer(timer);
    write(time, timerCommand(scene_.design(), timer));
}

void Recorder::write(forms::Millis time, std::string_view event) {
    // Taken even when stopped, or the log would grow for the rest of the play.
    const std::vector<double> draws = random_.takeDraws();
    if (stopped_) {
        return;
    }
    std::string lines = timeComment(time) + '\n';
    for (const double draw : draws) {
        appendDraw(lines, draw);
    }
    lines += event;
    lines += '\n';
    if (const auto problem = sink_.append(lines)) {
        // Set before the callback, so an event raised from inside it is not written.
        stopped_ = true;
        failed_(*problem);
    }
}

}  // namespace replay

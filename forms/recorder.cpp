/*
 * Stands between the source of events and the rules: each event goes on to `events_` first, and is
 * then written to the sink as a time comment, one line per random draw its handler took, and the
 * event's own line. The draws reach `write` through the `RecordingRandom` the rules draw from.
 */
#include "forms/recorder.h"

#include "forms/decimal.h"
#include "forms/script/recording.h"
#include "forms/script/script_line.h"

#include <utility>

namespace forms {

namespace {

void appendDraw(std::string& lines, double draw) {
    lines += "random " + writeDecimal(draw) + '\n';
}

}  // namespace

double RecordingRandom::next() {
    const double draw = random_.next();
    draws_.push_back(draw);
    return draw;
}

// Empties the list as it hands it over, so each draw is written with one event only.
std::vector<double> RecordingRandom::takeDraws() {
    return std::exchange(draws_, {});
}

Recorder::Recorder(FormEvents& events, RecordingRandom& random, const Scene& scene,
                   ScriptSink& sink, Failed failed)
    : events_(events), random_(random), scene_(scene), sink_(sink), failed_(std::move(failed)) {}

void Recorder::Load() {
    // Read before the handler runs, so the comment gives the time at which the event arrived.
    const Millis time = scene_.timers().now();
    events_.Load();
    write(time, "load");
}

void Recorder::KeyPress(std::int16_t keyAscii) {
    const Millis time = scene_.timers().now();
    events_.KeyPress(keyAscii);
    write(time, "key " + std::to_string(keyAscii));
}

void Recorder::Timer(TimerId timer) {
    const Millis time = scene_.timers().now();
    events_.Timer(timer);
    write(time, timerCommand(scene_.design(), timer));
}

void Recorder::write(Millis time, std::string_view event) {
    // Taken even once stopped, since otherwise the draws would pile up for the rest of the play.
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
        // After the first failed append nothing more is written and `failed_` is not called again,
        // but events still reach the rules.
        stopped_ = true;
        failed_(*problem);
    }
}

}  // namespace forms

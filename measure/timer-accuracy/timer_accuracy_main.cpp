// How well the window's timers keep time: the real Qt timer driver, schedule and form run each
// interval of the play in turn for a given time, and a handler notes the steady clock at every
// tick. Prints per interval the mean period, the median, 99th percentile and largest lateness
// against each tick's ideal time, and the drift of the tick count.
//
//     timer-accuracy [SECONDS-PER-INTERVAL]     (10 unless given)
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "forms/form.h"
#include "forms/qt/steady_clock.h"
#include "forms/qt/timer_driver.h"
#include "forms/scene.h"
#include "tick_figures.h"
#include "window/lapkor_design.h"

namespace {

using Steady = std::chrono::steady_clock;

double msBetween(Steady::time_point from, Steady::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The handler whose only work is to note when it was called.
class TickRecorder final : public forms::FormEvents {
  public:
    explicit TickRecorder(Steady::time_point origin) : origin_(origin) {}
    void Load() override {}
    void KeyPress(std::int16_t) override {}
    void Timer(forms::TimerId) override { times_.push_back(msBetween(origin_, Steady::now())); }
    std::vector<double>& times() { return times_; }

  private:
    Steady::time_point origin_;
    std::vector<double> times_;
};

struct Phase {
    forms::TimerId timer;
    std::int32_t interval;
};

}  // namespace

int main(int argc, char* argv[]) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    if (argc > 2 || !(seconds > 0)) {
        std::cerr << "usage: timer-accuracy [SECONDS-PER-INTERVAL]\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    // The recorder's times and the form's clock share one origin, to well under a microsecond.
    const Steady::time_point origin = Steady::now();
    const forms::qt::SteadyClock clock;
    TickRecorder recorder(origin);
    forms::Scene scene{window::kLapkor};
    forms::Form form{scene, recorder, clock};
    scene[window::Timer1].setEnabled(false);
    scene[window::Timer2].setEnabled(false);
    forms::qt::TimerDriver* driver = nullptr;
    forms::qt::TimerDriver timers(form, clock, [&driver] { driver->rearm(); });
    driver = &timers;

    std::printf("%8s %6s %13s %12s %12s %12s %6s\n", "interval", "ticks", "mean period",
                "median late", "p99 late", "max late", "drift");
    bool allTicked = true;
    for (const Phase phase :
         {Phase{window::Timer1, 1000}, Phase{window::Timer2, 130}, Phase{window::Timer2, 90},
          Phase{window::Timer2, 70}, Phase{window::Timer2, 50}, Phase{window::Timer2, 30}}) {
        recorder.times().clear();
        scene.timers().setNow(clock.now());
        const double startMs = static_cast<double>(clock.now());
        forms::Timer& timer = scene[phase.timer];
        timer.setInterval(phase.interval);
        timer.setEnabled(true);
        timers.rearm();

        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        loop.exec();
        const double runMs = msBetween(origin, Steady::now()) - startMs;
        timer.setEnabled(false);
        timers.rearm();

        for (double& time : recorder.times()) {
            time -= startMs;
        }
        const timer_accuracy::TickFigures figures =
            timer_accuracy::judgeTicks(recorder.times(), phase.interval, runMs);
        allTicked = allTicked && figures.ticks > 0;
        std::printf("%5d ms %6d %10.3f ms %9.3f ms %9.3f ms %9.3f ms %+6d\n", phase.interval,
                    figures.ticks, figures.meanPeriodMs, figures.medianLatenessMs,
                    figures.p99LatenessMs, figures.maxLatenessMs, figures.drift);
        std::fflush(stdout);
    }
    return allTicked ? 0 : 1;
}

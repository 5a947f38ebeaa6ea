// Measuring build of the page, never shipped: a whole frame drawn by the shared drawing on the
// real canvas target, and the real timer driver ticking on the browser's clock. The script of
// bench.html calls these and tests/web/bench.mjs prints what they find.
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdio>
#include <vector>

#include "forms/drawing/device_grid.h"
#include "forms/drawing/scene_drawing.h"
#include "forms/form.h"
#include "forms/scene.h"
#include "forms/web/browser_clock.h"
#include "forms/web/canvas_target.h"
#include "forms/web/timer_driver.h"
#include "made_play.h"
#include "tick_figures.h"
#include "window/lapkor_design.h"

// In library_lapkor_bench.js.
extern "C" void lapkor_bench_flush();

namespace {

// The handler whose only work is to note when Timer2 ticked.
class TickRecorder final : public forms::FormEvents {
  public:
    void Load() override {}
    void KeyPress(std::int16_t) override {}
    void Timer(forms::TimerId) override { times.push_back(emscripten_get_now()); }
    std::vector<double> times;
};

struct TimerRun {
    forms::web::BrowserClock clock;
    TickRecorder recorder;
    forms::Scene scene{window::kLapkor};
    forms::Form form{scene, recorder, clock};
    forms::web::TimerDriver timers{form, clock, [this] { timers.rearm(); }};
    int interval = 0;
    double startMs = 0;
};

void finishTimerRun(void* data) {
    auto* run = static_cast<TimerRun*>(data);
    const double runMs = emscripten_get_now() - run->startMs;
    run->scene[window::Timer2].setEnabled(false);
    run->timers.rearm();
    for (double& time : run->recorder.times) {
        time -= run->startMs;
    }
    const timer_accuracy::TickFigures figures =
        timer_accuracy::judgeTicks(run->recorder.times, run->interval, runMs);
    std::printf(
        "timer %d ms  ticks %d  mean period %.3f ms  median late %.3f ms  p99 late %.3f ms"
        "  max late %.3f ms  drift %+d\n",
        run->interval, figures.ticks, figures.meanPeriodMs, figures.medianLatenessMs,
        figures.p99LatenessMs, figures.maxLatenessMs, figures.drift);
    std::fflush(stdout);
    delete run;
}

}  // namespace

extern "C" {

// The mean time of a whole frame, in milliseconds, of a play after `made` spawns.
EMSCRIPTEN_KEEPALIVE double lapkor_frame_ms(int made, int frames) {
    replay::ScriptedPlay play;
    bench::makePlay(play, made);
    static forms::web::CanvasTarget canvas(window::kLapkor, [] {});
    const forms::drawing::View view{.ratio = canvas.ratio(),
                                    .area = forms::drawing::clientSize(window::kLapkor)};
    forms::drawing::drawScene(canvas, play.scene, canvas.pictureSizes(), view);
    lapkor_bench_flush();
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) {
        forms::drawing::drawScene(canvas, play.scene, canvas.pictureSizes(), view);
        lapkor_bench_flush();
    }
    return (emscripten_get_now() - start) / frames;
}

// Runs Timer2 at `interval` for `seconds` through the page's timer driver, then prints one
// line of figures.
EMSCRIPTEN_KEEPALIVE void lapkor_timer_run(int interval, double seconds) {
    auto* run = new TimerRun;
    run->interval = interval;
    run->scene[window::Timer1].setEnabled(false);
    run->scene.timers().setNow(run->clock.now());
    run->startMs = static_cast<double>(run->clock.now());
    forms::Timer& timer = run->scene[window::Timer2];
    timer.setInterval(interval);
    timer.setEnabled(true);
    run->timers.rearm();
    emscripten_set_timeout(&finishTimerRun, seconds * 1000, run);
}

}  // extern "C"

// The cost of the rules' two clock ticks as a play grows: no drop is ever removed, so the
// drop step visits every drop made since the start.
#include <benchmark/benchmark.h>

#include <memory>

#include "replay/scripted_play.h"

namespace {

using namespace window;

// A play after `drops` spawns: the drops spread over the field and far below it, as in a long
// play, with the catcher in the middle and the score between the level rows.
void makeDrops(replay::ScriptedPlay& play, int drops) {
    play.form.load();
    forms::ImageArray& array = play.scene.array(Image1);
    for (int n = 1; n <= drops; ++n) {
        play.random.queue((n % 97) / 97.0);
        play.rules.Timer(Timer1);
        array.setTop(static_cast<std::int16_t>(n), static_cast<float>((drops - n) * 50));
    }
    play.rules.module1().Score = 15;
}

void Timer2Tick(benchmark::State& state) {
    replay::ScriptedPlay play;
    makeDrops(play, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        play.rules.Timer(Timer2);
        play.rules.module1().Score = 15;
    }
    state.counters["ns_per_drop"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Timer2Tick)->Arg(0)->Arg(1000)->Arg(32767);

void Timer1Spawn(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto play = std::make_unique<replay::ScriptedPlay>();
        play->form.load();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            play->rules.Timer(Timer1);
        }
        benchmark::DoNotOptimize(play->scene.array(Image1).count());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(Timer1Spawn);

}  // namespace

// What following a play costs the desktop window when a screen reader is active, after every
// event that changed the scene: comparing the panel's lines and banners with what the reader
// was told, when nothing it reads changed (a drop step) and when the score did.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "forms/read_out.h"
#include "replay/scripted_play.h"

namespace {

using namespace window;

void TellNothingChanged(benchmark::State& state) {
    replay::ScriptedPlay play;
    play.form.load();
    forms::ToldReadOut told(play.scene);
    int changes = 0;
    for (auto _ : state) {
        told.tell([&](std::size_t) { ++changes; }, [&](std::size_t, bool) { ++changes; });
    }
    benchmark::DoNotOptimize(changes);
}
BENCHMARK(TellNothingChanged);

void TellTheScore(benchmark::State& state) {
    replay::ScriptedPlay play;
    play.form.load();
    forms::ToldReadOut told(play.scene);
    int changes = 0;
    bool odd = false;
    for (auto _ : state) {
        play.scene[Label1].setCaption((odd = !odd) ? "12" : "13");
        told.tell([&](std::size_t) { ++changes; }, [&](std::size_t, bool) { ++changes; });
    }
    benchmark::DoNotOptimize(changes);
}
BENCHMARK(TellTheScore);

}  // namespace

// The cost of one whole frame drawn by the window's renderer, as a play grows: no drop is ever
// removed, but only the few on the field should cost anything to draw. One iteration is one
// frame, so the time column reads in nanoseconds per frame.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "forms/drawing/device_grid.h"
#include "forms/qt/pictures.h"
#include "forms/qt/qgeometry.h"
#include "forms/qt/scene_painter.h"
#include "made_play.h"
#include "replay/scripted_play.h"
#include "window/lapkor_pictures.h"

namespace {

using namespace window;

void Frame(benchmark::State& state, int made, double ratio) {
    static const forms::qt::Pictures pictures = forms::qt::loadPictures(kLapkor, kPictureDirectory);
    replay::ScriptedPlay play;
    bench::makePlay(play, made);
    const QSize area = forms::qt::toQSize(forms::drawing::clientSize(kLapkor));
    // The window's backing store is made once and drawn into again; so is this image.
    QImage image(area * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        QPainter painter(&image);
        forms::qt::paint(painter, play.scene, pictures, area);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK_CAPTURE(Frame, no_drops_ratio1, 0, 1.0);
BENCHMARK_CAPTURE(Frame, five_drops_ratio1, bench::kOnField, 1.0);
BENCHMARK_CAPTURE(Frame, made_32767_ratio1, 32767, 1.0);
BENCHMARK_CAPTURE(Frame, no_drops_ratio2, 0, 2.0);
BENCHMARK_CAPTURE(Frame, five_drops_ratio2, bench::kOnField, 2.0);
BENCHMARK_CAPTURE(Frame, made_32767_ratio2, 32767, 2.0);

}  // namespace

int main(int argc, char* argv[]) {
    // Drawn into images only: no display is needed, nor wanted in the figures.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The window as the desktop draws it, for the page's tests to hold the page against: a replay
// script (standard input) is played on a scripted play, the scene rendered by the Qt
// renderer on its offscreen platform at a device pixel ratio, and written to standard output
// as one JSON object: the pixels, and the rectangles of the captions and the drops, whose
// letters and stretch Chromium may draw otherwise than Qt.
//
//     web-reference-render RATIO < SCRIPT
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <charconv>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "../../drawing/recording_canvas.h"
#include "forms/qt/pictures.h"
#include "forms/qt/scene_image.h"
#include "replay_tool/script_run.h"
#include "window/lapkor_pictures.h"

namespace {

nlohmann::json rectJson(const forms::drawing::Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace

int main(int argc, char* argv[]) {
    // Any ratio a browser may have, whole or not (a zoom of 150 %, a phone's 2.625).
    double ratio = 0;
    const char* end = argv[argc - 1] + std::strlen(argv[argc - 1]);
    if (argc != 2 || std::from_chars(argv[1], end, ratio).ptr != end || !(ratio >= 0.25) ||
        ratio > 8) {
        std::cerr << "usage: web-reference-render RATIO < SCRIPT\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    replay::ScriptedPlay play;
    if (replay_tool::runScript(play, std::cin, std::cerr, std::cerr) != 0) {
        return 2;
    }

    const forms::qt::Pictures pictures =
        forms::qt::loadPictures(window::kLapkor, window::kPictureDirectory);
    const QImage image =
        forms::qt::renderScene(play.scene, pictures, ratio).convertToFormat(QImage::Format_RGB888);
    QByteArray rgb;
    rgb.reserve(qsizetype(image.width()) * image.height() * 3);
    for (int y = 0; y < image.height(); ++y) {
        rgb.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                   qsizetype(image.width()) * 3);
    }

    nlohmann::json texts = nlohmann::json::array();
    nlohmann::json drops = nlohmann::json::array();
    for (const auto& call : drawing_test::drawn(play.scene, ratio, {}, pictures.sizes).calls) {
        if (call.what == drawing_test::What::Text) {
            texts.push_back({{"rect", rectJson(call.rect)},
                             {"text", call.text},
                             {"colour",
                              {forms::redOf(call.colour), forms::greenOf(call.colour),
                               forms::blueOf(call.colour)}}});
        } else if (call.what == drawing_test::What::Picture && call.row == window::Image1.row) {
            drops.push_back(rectJson(call.rect));
        }
    }
    std::cout << nlohmann::json{{"width", image.width()},
                                {"height", image.height()},
                                {"rgb", rgb.toBase64().toStdString()},
                                {"texts", texts},
                                {"drops", drops}}
              << '\n';
    return 0;
}

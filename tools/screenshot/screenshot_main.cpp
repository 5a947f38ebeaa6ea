// Makes docs/screenshot.png: a play in progress, drawn by the game's own renderer without a
// display. The play is a fixed script on a scripted play, so the picture is the same
// every time it is made. Given a replay script (a recorded play), it draws the scene at the
// script's end instead: what the window showed last.
//
//     cmake --build build --target lapkor-screenshot
//     build/tools/screenshot/lapkor-screenshot docs/screenshot.png
//     build/tools/screenshot/lapkor-screenshot last.png play.txt
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "forms/qt/pictures.h"
#include "forms/qt/scene_image.h"
#include "replay/scripted_play.h"
#include "replay_tool/script_run.h"
#include "window/lapkor_pictures.h"

namespace {

// Drops over the catcher's column and a few beside it: five catches and one miss so far.
void playSomeSeconds(replay::ScriptedPlay& play) {
    play.form.load();
    for (const double column : {0.55, 0.6, 0.52, 0.2,  0.58, 0.62, 0.9,  0.35, 0.56, 0.12, 0.75,
                                0.4,  0.6, 0.28, 0.81, 0.05, 0.66, 0.47, 0.93, 0.18, 0.7}) {
        play.random.queue(column);
    }
    play.advance(20'400);
    play.form.keyPress('4');
    play.advance(700);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: lapkor-screenshot OUTPUT.png [SCRIPT]\n";
        return 2;
    }
    replay::ScriptedPlay play;
    if (argc == 3) {
        std::ifstream script(argv[2]);
        if (!script) {
            std::cerr << "lapkor-screenshot: cannot read " << argv[2] << '\n';
            return 1;
        }
        std::ostringstream dumps, problem;
        if (replay_tool::runScript(play, script, dumps, problem) != 0) {
            std::cerr << "lapkor-screenshot: " << argv[2] << ": " << problem.str();
            return 2;
        }
    } else {
        playSomeSeconds(play);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QImage image = forms::qt::renderScene(
        play.scene, forms::qt::loadPictures(window::kLapkor, window::kPictureDirectory));
    if (!image.save(QString::fromLocal8Bit(argv[1]))) {
        std::cerr << "lapkor-screenshot: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}

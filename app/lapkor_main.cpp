// The game in its window. The rules run exactly as in a replay; only the back end differs: the
// real clock, a Qt message box and window, and the random generator reseeded from the clock.
#include <QApplication>
#include <exception>
#include <iostream>

#include "forms/clock_seeded_random.h"
#include "forms/form.h"
#include "forms/qt/display_check.h"
#include "forms/qt/form_window.h"
#include "forms/qt/pictures.h"
#include "forms/qt/qt_message_box.h"
#include "forms/qt/steady_clock.h"
#include "forms/scene.h"
#include "logic/lapkor.h"
#include "window/lapkor_design.h"
#include "window/lapkor_pictures.h"

int main(int argc, char* argv[]) {
    if (const auto problem = forms::qt::missingDisplay()) {
        std::cerr << "lapkor: " << *problem << '\n';
        return 1;
    }
    QApplication application(argc, argv);
    try {
        const forms::qt::Pictures pictures =
            forms::qt::loadPictures(window::kLapkor, window::kPictureDirectory);
        QApplication::setWindowIcon(pictures.icon);

        forms::qt::SteadyClock clock;
        forms::qt::QtMessageBox messageBox;
        forms::ClockSeededRandom random;
        forms::Scene scene{window::kLapkor};
        logic::Lapkor rules{scene, {messageBox, random}};
        forms::Form form{scene, rules, clock};

        // Load runs before the window is first seen; its message box is the first thing shown.
        form.load();
        forms::qt::FormWindow lapkor(form, clock, pictures);
        lapkor.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        std::cerr << "lapkor: " << error.what() << '\n';
        return 1;
    }
}

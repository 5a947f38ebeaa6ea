// The real program after a long play: the game's window exactly as the program builds it, but
// on a clock that lets the play pass in seconds before the window is first shown; from then on
// it runs in real time, at the fastest level, with the player still steering before each
// wake-up of the timers, for the operating system's accounting to measure
// (measure/footprint.sh). Drops go on being made up to the most a play can make.
//
//     lapkor-long-play [DROPS [SECONDS]]
//
// DROPS: the drops made before the window is shown, 32767 unless given. SECONDS: the program
// ends after that long in real time, saying the score and the step's interval then.
#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "autoplayer.h"
#include "fast_forward_clock.h"
#include "lapkor_program.h"
#include "window/lapkor_design.h"

namespace {

// Every tick of both timers, raised by the real schedule and the real rules, with the player
// steering between them, until `drops` drops have been made.
void playUntil(forms::Form& form, const logic::Lapkor& rules, long_play::FastForwardClock& clock,
               int drops) {
    forms::Scene& scene = form.scene();
    while (scene.array(window::Image1).count() < drops) {
        const auto deadline = scene.timers().nextDeadline();
        if (!deadline) {
            throw std::runtime_error("the play stopped before the drops were made");
        }
        long_play::steerCatcher(form, rules.module1().Score);
        clock.moveTo(*deadline);
        form.runDueTimers();
    }
}

// The score and the step's interval, as the player sees them.
void sayTheLevel(const char* when, forms::Form& form, const logic::Lapkor& rules) {
    std::cout << when << "score " << rules.module1().Score << ", step every "
              << form.scene()[window::Timer2].interval() << " ms" << std::endl;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int drops = argc > 1 ? std::atoi(argv[1]) : forms::ImageArray::kMaxIndex;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 0;
    if (argc > 3 || drops < 0 || drops > forms::ImageArray::kMaxIndex || seconds < 0) {
        std::cerr << "usage: lapkor-long-play [DROPS [SECONDS]]\n";
        return 2;
    }
    // The game's command line takes no DROPS: it sees the program's name and nothing else.
    int gameArgumentCount = 1;
    char* gameArguments[] = {argv[0], nullptr};
    long_play::FastForwardClock clock;
    return app::runLapkor(
        gameArgumentCount, gameArguments, clock,
        [&clock, drops, seconds](forms::Form& form,
                                 const logic::Lapkor& rules) -> app::BeforeWakeUp {
            playUntil(form, rules, clock, drops);
            clock.goLive();
            std::cout << "made " << drops << " drops, ";
            sayTheLevel("", form, rules);
            if (seconds > 0) {
                // A timer of the tool's own only when asked for, so that the wake-ups measured
                // are the game's.
                QTimer::singleShot(seconds * 1000, [&form, &rules, seconds] {
                    const std::string when = "after " + std::to_string(seconds) + " s: ";
                    sayTheLevel(when.c_str(), form, rules);
                    QCoreApplication::quit();
                });
            }
            // As in the fast-forward: the player steers before every wake-up of the timers.
            return [&form, &rules] { long_play::steerCatcher(form, rules.module1().Score); };
        });
}

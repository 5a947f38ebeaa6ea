// The real program after a long play: the game's window exactly as the program builds it, but
// on a clock that lets the play pass in seconds before the window is first shown; from then on
// it runs in real time, at the fastest level, with the player still steering, for the operating
// system's accounting to measure (tools/measure-footprint.sh). Drops go on being made up to
// the most a play can make.
//
//     lapkor-long-play [DROPS]     (the drops made before the window is shown: 32767 unless given)
#include <QCoreApplication>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "autoplayer.h"
#include "fast_forward_clock.h"
#include "lapkor_program.h"
#include "live_steering.h"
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

}  // namespace

int main(int argc, char* argv[]) {
    const int drops = argc > 1 ? std::atoi(argv[1]) : forms::ImageArray::kMaxIndex;
    if (argc > 2 || drops < 0 || drops > forms::ImageArray::kMaxIndex) {
        std::cerr << "usage: lapkor-long-play [DROPS]\n";
        return 2;
    }
    // The game's command line takes no DROPS: it sees the program's name and nothing else.
    int gameArgumentCount = 1;
    char* gameArguments[] = {argv[0], nullptr};
    long_play::FastForwardClock clock;
    return app::runLapkor(
        gameArgumentCount, gameArguments, clock,
        [&clock, drops](forms::Form& form, const logic::Lapkor& rules) {
            playUntil(form, rules, clock, drops);
            clock.goLive();
            new long_play::LiveSteering(form, rules, QCoreApplication::instance());
            std::cout << "made " << drops << " drops, score " << rules.module1().Score
                      << ", step every " << form.scene()[window::Timer2].interval() << " ms"
                      << std::endl;
        });
}

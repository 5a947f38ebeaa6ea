// The game in its window. The rules run exactly as in a replay; only the back end differs: the
// real clock, a Qt message box and window, and the random generator reseeded from the clock.
#include "forms/qt/steady_clock.h"
#include "lapkor_program.h"

int main(int argc, char* argv[]) {
    const forms::qt::SteadyClock clock;
    return app::runLapkor(argc, argv, clock);
}

// lapkor-replay: plays a script from standard input without a display.
#include <iostream>

#include "headless/replay.h"

int main() {
    std::ios::sync_with_stdio(false);
    return headless::runScript(std::cin, std::cout, std::cerr);
}

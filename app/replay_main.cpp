// lapkor-replay: plays a script, from a file or standard input, without a display.
#include <iostream>
#include <string_view>
#include <vector>

#include "headless/replay_program.h"

int main(int argc, char* argv[]) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return headless::runReplayProgram(arguments, std::cin, std::cout, std::cerr);
}

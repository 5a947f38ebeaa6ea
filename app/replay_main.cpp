// lapkor-replay: plays a script, from a file or standard input, without a display.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>
#include <vector>

#include "headless/descriptor_buffer.h"
#include "headless/replay_program.h"

int main(int argc, char* argv[]) {
    // A closed standard output would be taken by the next file opened, or, under node, quietly
    // replaced by /dev/null: refused, the same on both builds.
    if (::fcntl(STDOUT_FILENO, F_GETFD) < 0) {
        std::cerr << "lapkor-replay: cannot write standard output: " << std::strerror(errno)
                  << '\n';
        return 2;
    }
    headless::DescriptorBuffer input(STDIN_FILENO), output(STDOUT_FILENO);
    std::istream in(&input);
    std::ostream out(&output);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return headless::runReplayProgram(arguments, in, out, std::cerr);
}

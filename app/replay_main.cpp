// lapkor-replay: plays a script, from a file or standard input, without a display.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "files/descriptor_buffer.h"
#include "files/file_names.h"
#include "replay_tool/replay_program.h"

int main(int argc, char* argv[]) {
    // A closed standard output would be taken by the next file opened, or, under node, quietly
    // replaced by /dev/null: refused, the same on both builds.
    if (::fcntl(STDOUT_FILENO, F_GETFD) < 0) {
        std::cerr << "lapkor-replay: cannot write standard output: " << std::strerror(errno)
                  << '\n';
        return 2;
    }
    // A reader that goes away is an output that cannot be written, said in one line as node
    // says it for the WebAssembly build, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    files::DescriptorBuffer input(STDIN_FILENO), output(STDOUT_FILENO);
    std::istream in(&input);
    std::ostream out(&output);
    std::vector<std::string> bytes;
    for (int i = 1; i < argc; ++i) {
        bytes.push_back(files::argumentBytes(argv[i]));
    }
    const std::vector<std::string_view> arguments(bytes.begin(), bytes.end());
    return replay_tool::runReplayProgram(arguments, in, out, std::cerr);
}

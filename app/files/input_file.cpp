#include "files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "files/file_names.h"
#include "forms/quoted.h"

namespace files {

namespace {

// Whether a program has the named pipe open for writing, or has left something in it, within a
// quarter of a second. tee(2) copies what waits in a pipe without taking it from the reader,
// and finds nothing to copy (0) only when it is empty and no program has it open for writing.
// A writer started just before the reader has that long to open the pipe.
bool written(int pipe) {
#ifdef __EMSCRIPTEN__
    (void)pipe;
    return true;  // node has no tee(2): read as it comes
#else
    using namespace std::chrono_literals;
    int probe[2];
    if (::pipe2(probe, O_CLOEXEC) != 0) {
        return true;  // read as it comes
    }
    const auto givenUp = std::chrono::steady_clock::now() + 250ms;
    ssize_t copied;
    while ((copied = ::tee(pipe, probe[1], 1, SPLICE_F_NONBLOCK)) == 0 &&
           std::chrono::steady_clock::now() < givenUp) {
        std::this_thread::sleep_for(10ms);
    }
    ::close(probe[0]);
    ::close(probe[1]);
    // Empty with a writer (EAGAIN), or a pipe tee cannot copy from: read as it comes.
    return copied != 0;
#endif
}

// Opened without waiting for a named pipe's writer; reading waits for what is to come, as ever.
// A folder opens, and its first read says what it is.
int openForReading(std::string_view name) {
    const int fd = ::open(systemFileName(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return fd;
}

}  // namespace

InputFile::InputFile(std::string_view name)
    : shown_(forms::quotedWord(name, forms::kQuotedPathCharacters)),
      fd_(openForReading(name)),
      openError_(fd_ < 0 ? errno : 0),
      buffer_(fd_),
      stream_(opened() ? &buffer_ : nullptr) {
    struct stat status {};
    if (opened() && ::fstat(fd_, &status) == 0 && S_ISFIFO(status.st_mode) && !written(fd_)) {
        ::close(fd_);
        fd_ = -1;
        unwritten_ = true;
        stream_.rdbuf(nullptr);
    }
}

InputFile::InputFile(StandardInput)
    : shown_("standard input"),
      fd_(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)),
      openError_(fd_ < 0 ? errno : 0),
      buffer_(fd_),
      stream_(opened() ? &buffer_ : nullptr) {}

InputFile::~InputFile() {
    if (opened()) {
        ::close(fd_);
    }
}

std::string InputFile::problem() const {
    if (unwritten_) {
        return "cannot read " + shown_ + ": no program writes to it";
    }
    const int error = opened() ? buffer_.error() : openError_;
    return error != 0 ? "cannot read " + shown_ + ": " + std::strerror(error) : "";
}

}  // namespace files

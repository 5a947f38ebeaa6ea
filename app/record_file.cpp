#include "record_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "forms/quoted.h"

namespace app {

namespace {

// While a write is on its way, the signals the kernel sends for a pipe with no reader
// (SIGPIPE) and for a file past its size limit (SIGXFSZ) are held back and, if raised, taken
// away afterwards: the write's error then says what happened, and the play goes on whatever
// the signals' dispositions are.
class WriteSignalsHeld {
  public:
    WriteSignalsHeld() {
        sigemptyset(&held_);
        sigaddset(&held_, SIGPIPE);
        sigaddset(&held_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &held_, &before_);
        // One already pending before the write is not the write's and stays.
        sigset_t pending;
        sigpending(&pending);
        for (const int signal : {SIGPIPE, SIGXFSZ}) {
            if (sigismember(&pending, signal) == 1) {
                sigdelset(&held_, signal);
            }
        }
    }
    ~WriteSignalsHeld() {
        sigset_t pending;
        sigpending(&pending);
        for (const int signal : {SIGPIPE, SIGXFSZ}) {
            if (sigismember(&held_, signal) == 1 && sigismember(&pending, signal) == 1) {
                sigset_t one;
                sigemptyset(&one);
                sigaddset(&one, signal);
                const timespec now{};
                while (sigtimedwait(&one, nullptr, &now) < 0 && errno == EINTR) {
                }
            }
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    WriteSignalsHeld(const WriteSignalsHeld&) = delete;
    WriteSignalsHeld& operator=(const WriteSignalsHeld&) = delete;

  private:
    sigset_t held_;
    sigset_t before_;
};

std::string shown(const std::string& path) {
    return forms::quotedWord(path, forms::kQuotedPathCharacters);
}

// Opened without waiting, so that a FIFO that nothing reads is refused at once instead of
// holding the start, and written without waiting, so that a pipe whose reader stops reading
// ends the recording instead of freezing the play. On a file neither ever waits.
int openForRecording(const std::string& path) {
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        const int error = errno;
        struct stat file {};
        const bool fifo = ::stat(path.c_str(), &file) == 0 && S_ISFIFO(file.st_mode);
        throw std::runtime_error(
            "cannot create " + shown(path) + ": " +
            (error == ENXIO && fifo ? "a FIFO that no program reads" : std::strerror(error)));
    }
    return fd;
}

}  // namespace

RecordFile::RecordFile(std::string path) : path_(std::move(path)), fd_(openForRecording(path_)) {}

RecordFile::~RecordFile() {
    ::close(fd_);
}

std::optional<std::string> RecordFile::append(std::string_view lines) {
    const WriteSignalsHeld held;
    std::size_t written = 0;
    while (written < lines.size()) {
        const ssize_t n = ::write(fd_, lines.data() + written, lines.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            // Appending carries on from the new end; a device such as /dev/full has no length
            // to go back to, but nothing reached it anyway. A pipe cannot be taken back: what
            // its reader got of these lines is all it gets.
            if (written > 0) {
                [[maybe_unused]] const int ignored = ::ftruncate(fd_, length_);
            }
            return problem(error);
        }
        written += static_cast<std::size_t>(n);
    }
    length_ += static_cast<off_t>(written);
    return std::nullopt;
}

std::string RecordFile::problem(int error) const {
    return "cannot write " + shown(path_) + ": " +
           (error == EAGAIN ? "the program reading it does not keep up" : std::strerror(error));
}

}  // namespace app

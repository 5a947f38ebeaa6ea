#include "unwaited_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace app {

WriteSignalsHeld::WriteSignalsHeld() {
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

WriteSignalsHeld::~WriteSignalsHeld() {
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

// A pipe that polls writable has a free page, so a short line then goes in without waiting.
// Another program filling the same pipe in between could still make the write wait; nothing
// short of a non-blocking descriptor, which the other programs would share, rules that out.
int writeUnwaited(int fd, std::string_view bytes) {
    const WriteSignalsHeld held;
    std::size_t written = 0;
    while (written < bytes.size()) {
        pollfd out{fd, POLLOUT, 0};
        const int ready = ::poll(&out, 1, 0);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            return errno;
        }
        if (ready == 0) {
            return EAGAIN;
        }
        if ((out.revents & POLLNVAL) != 0) {
            return EBADF;
        }
        // A stream in error (a pipe without a reader) polls ready too: the write says why.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? errno : EIO;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

void UnwaitedLines::write(std::string_view line) {
    if (const int error = writeUnwaited(fd_, line); error != 0) {
        firstError_ = dropped_ == 0 ? error : firstError_;
        ++dropped_;
    }
}

std::string UnwaitedLines::droppedNote(std::string_view stream) const {
    if (dropped_ == 0) {
        return {};
    }
    const std::string why = firstError_ == EAGAIN ? std::string(stream) + " is not being read"
                                                  : "cannot write " + std::string(stream) + ": " +
                                                        std::strerror(firstError_);
    return why + "; " + std::to_string(dropped_) + (dropped_ == 1 ? " line" : " lines") +
           " dropped";
}

}  // namespace app

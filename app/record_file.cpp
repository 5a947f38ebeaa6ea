#include "record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "forms/quoted.h"
#include "unwaited_write.h"

namespace app {

namespace {

std::string shown(const std::string& path) {
    return forms::quotedWord(path, forms::kQuotedPathCharacters);
}

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    throw std::runtime_error("cannot create " + shown(path) + ": " + why);
}

[[noreturn]] void refuse(int fd, const std::string& path, const std::string& why) {
    ::close(fd);
    refuse(path, why);
}

std::string reasonForOpen(int error, const std::string& path) {
    struct stat file {};
    const bool fifo = ::stat(path.c_str(), &file) == 0 && S_ISFIFO(file.st_mode);
    if (error == ENXIO && fifo) {
        return "a FIFO that no program reads";
    }
    // Not there to the system call, though the name is: a link to what does not exist (or is
    // in a folder that does not) says so, rather than that the file is missing.
    if (error == ENOENT && ::lstat(path.c_str(), &file) == 0 && S_ISLNK(file.st_mode)) {
        return "a dangling symbolic link";
    }
    return std::strerror(error);
}

// Held for as long as the file is open, so that a second game on the same file is refused
// instead of emptying it and writing into it too. A file system without locks records all the
// same.
bool recordedByAnotherGame(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

constexpr const char* kAnotherGame = "another running game records it";

// Opened without waiting, so that a FIFO that nothing reads is refused at once instead of
// holding the start, and written without waiting, so that a pipe whose reader stops reading
// ends the recording instead of freezing the play. On a file neither ever waits. A play is
// never lost to a mistyped name: only a file that is not there is created, one that exists is
// replaced only when asked, and never while another game records it. A pipe or a device holds
// no play and is written as it is.
int openForRecording(const std::string& path, RecordFile::Existing existing) {
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (existing == RecordFile::Existing::Refused) {
        const int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            if (recordedByAnotherGame(fd)) {
                refuse(fd, path, kAnotherGame);
            }
            return fd;
        }
        if (errno != EEXIST) {
            refuse(path, reasonForOpen(errno, path));
        }
    }
    // Not emptied on opening: that waits for the lock.
    const int fd = ::open(
        path.c_str(), kFlags | (existing == RecordFile::Existing::Replaced ? O_CREAT : 0), 0666);
    if (fd < 0) {
        refuse(path, reasonForOpen(errno, path));
    }
    struct stat file {};
    if (::fstat(fd, &file) != 0) {
        refuse(fd, path, std::strerror(errno));
    }
    if (S_ISREG(file.st_mode)) {
        if (existing == RecordFile::Existing::Refused) {
            refuse(fd, path, "the file exists; --overwrite replaces it");
        }
        if (recordedByAnotherGame(fd)) {
            refuse(fd, path, kAnotherGame);
        }
        if (::ftruncate(fd, 0) != 0) {
            refuse(fd, path, std::strerror(errno));
        }
    }
    return fd;
}

}  // namespace

RecordFile::RecordFile(std::string path, Existing existing)
    : path_(std::move(path)), fd_(openForRecording(path_, existing)) {}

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

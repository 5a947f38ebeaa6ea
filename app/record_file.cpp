#include "record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace app {

RecordFile::RecordFile(std::string path)
    : path_(std::move(path)),
      fd_(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666)) {
    if (fd_ < 0) {
        throw std::runtime_error("cannot create " + path_ + ": " + std::strerror(errno));
    }
}

RecordFile::~RecordFile() {
    ::close(fd_);
}

std::optional<std::string> RecordFile::append(std::string_view lines) {
    std::size_t written = 0;
    while (written < lines.size()) {
        const ssize_t n = ::write(fd_, lines.data() + written, lines.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            // Appending carries on from the new end; a device such as /dev/full has no length
            // to go back to, but nothing reached it anyway.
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
    return "cannot write " + path_ + ": " + std::strerror(error);
}

}  // namespace app

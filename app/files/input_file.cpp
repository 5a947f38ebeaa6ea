#include "files/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_names.h"
#include "forms/quoted.h"

namespace files {

InputFile::InputFile(std::string_view name, Pipe pipe)
    : shown_(forms::quotedWord(name, forms::kQuotedPathCharacters)),
      // A folder opens, and its first read says what it is.
      fd_(::open(systemFileName(name).c_str(),
                 O_RDONLY | O_CLOEXEC | (pipe == Pipe::OpenAtOnce ? O_NONBLOCK : 0))),
      openError_(fd_ < 0 ? errno : 0),
      buffer_(fd_),
      stream_(opened() ? &buffer_ : nullptr) {
    // Only the opening was not to wait: reading waits for what is to come, as ever.
    if (opened() && pipe == Pipe::OpenAtOnce) {
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    }
}

InputFile::~InputFile() {
    if (opened()) {
        ::close(fd_);
    }
}

std::string InputFile::problem() const {
    const int error = opened() ? buffer_.error() : openError_;
    return error != 0 ? "cannot read " + shown_ + ": " + std::strerror(error) : "";
}

}  // namespace files

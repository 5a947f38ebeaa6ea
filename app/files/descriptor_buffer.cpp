/*
 * Moves bytes between a stream and a file descriptor through one 64 KiB block, which serves as
 * both the read and the write area, so an object can work in only one direction at a time.
 * Interrupted calls are repeated; another failure is kept in error_, after which nothing more is
 * read or written.
 */
#include "files/descriptor_buffer.h"

#include <unistd.h>

#include <cerrno>

namespace files {

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd), buffer_(64 * 1024) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorBuffer::~DescriptorBuffer() {
    writeOut();
}

DescriptorBuffer::int_type DescriptorBuffer::underflow() {
    if (error_ != 0) {
        return traits_type::eof();
    }
    ssize_t n;
    do {
        n = ::read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        error_ = n < 0 ? errno : 0;
        return traits_type::eof();
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return traits_type::to_int_type(*gptr());
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
    if (!writeOut()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int DescriptorBuffer::sync() {
    return writeOut() ? 0 : -1;
}

bool DescriptorBuffer::writeOut() {
    const char* next = pbase();
    while (error_ == 0 && next < pptr()) {
        const ssize_t n = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO is recorded; otherwise the loop would
            // go round again with nothing changed.
            error_ = n < 0 ? errno : EIO;
        } else {
            next += n;
        }
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

}  // namespace files

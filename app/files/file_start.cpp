/*
 * Reads a bounded start of a stream, then offers a buffer that gives those bytes again before
 * drawing on the remaining stream in blocks.
 */
#include "files/file_start.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace files {

namespace {

bool blank(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

FileStart readFileStart(std::istream& in, std::size_t most) {
    FileStart start;
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) {
        start.ended = true;
        return start;
    }
    using traits = std::streambuf::traits_type;
    // 0: the blanks before the word, 1: the word, 2: the blanks after it.
    int part = 0;
    // Stopping at `most` leaves `ended` false even if the file stops exactly there, since only a
    // peek past the last byte finds the end.
    while (start.read.size() < most) {
        const int c = buffer->sgetc();
        if (traits::eq_int_type(c, traits::eof())) {
            start.ended = true;
            break;
        }
        if (part == 0 && !blank(c)) {
            part = 1;
        } else if (part == 1 && blank(c)) {
            part = 2;
        } else if (part == 2 && !blank(c)) {
            // This byte was only peeked at, so it stays in the stream for the next reader.
            break;
        }
        start.read += traits::to_char_type(c);
        buffer->sbumpc();
    }
    return start;
}

RestartedBuffer::RestartedBuffer(std::string start, std::streambuf& rest)
    : start_(std::move(start)), rest_(rest) {
    setg(start_.data(), start_.data(), start_.data() + start_.size());
}

RestartedBuffer::int_type RestartedBuffer::underflow() {
    if (buffer_.empty()) {
        // An empty `buffer_` marks the first call, when `start_` is used up; the get area points
        // into it until the setg below.
        start_ = {};
        buffer_.resize(64 * 1024);
    }
    const std::streamsize n =
        std::max<std::streamsize>(rest_.sgetn(buffer_.data(), std::ssize(buffer_)), 0);
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return n == 0 ? traits_type::eof() : traits_type::to_int_type(buffer_.front());
}

}  // namespace files

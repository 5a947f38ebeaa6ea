// Writes that the window must never wait for nor die of: whatever the program at the other end
// of a pipe does (stops reading, goes away), the play and its window go on.
#pragma once

#include <signal.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// While a write is on its way, the signals the kernel sends for a pipe with no reader
// (SIGPIPE) and for a file past its size limit (SIGXFSZ) are held back and, if raised, taken
// away afterwards: the write's error then says what happened, and the play goes on whatever
// the signals' dispositions are.
class WriteSignalsHeld {
  public:
    WriteSignalsHeld();
    ~WriteSignalsHeld();
    WriteSignalsHeld(const WriteSignalsHeld&) = delete;
    WriteSignalsHeld& operator=(const WriteSignalsHeld&) = delete;

  private:
    sigset_t held_;
    sigset_t before_;
};

// Lines for a stream that may be shared with other programs (standard output), so that it
// cannot be made non-blocking: a line goes in one write only when the stream can take it at
// once, and is otherwise dropped and counted.
class UnwaitedLines {
  public:
    explicit UnwaitedLines(int fd) : fd_(fd) {}

    void write(std::string_view line);
    std::size_t dropped() const { return dropped_; }
    // "`stream` is not being read; N lines dropped", or why the first line could not be
    // written; "" when every line was.
    std::string droppedNote(std::string_view stream) const;

  private:
    int fd_;
    std::size_t dropped_ = 0;
    int firstError_ = 0;
};

// Writes `bytes` to `fd` if it can take them without waiting; 0, or the errno of the write
// that failed, EAGAIN when the stream is full.
int writeUnwaited(int fd, std::string_view bytes);

}  // namespace app

// A file opened for reading by the bytes of its name, read through a DescriptorBuffer, and the
// one way the programs say that it could not be read: "cannot read 'NAME': why". A named pipe
// that no program has open for writing is refused instead of waited for, since whoever reads
// it shows nothing until it ends.
#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "files/descriptor_buffer.h"

namespace files {

class InputFile {
  public:
    explicit InputFile(std::string_view name);
    // The program's standard input, named so in messages, and left open.
    struct StandardInput {};
    explicit InputFile(StandardInput);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool opened() const { return fd_ >= 0; }
    // The file's descriptor, reading as usual (blocking) whichever way it was opened.
    int descriptor() const { return fd_; }
    // The file's contents; empty when it did not open.
    std::istream& stream() { return stream_; }
    // The name as messages show it, quoted safely for a terminal.
    const std::string& shownName() const { return shown_; }
    // Why the file could not be opened or read, or "" while nothing failed.
    std::string problem() const;

  private:
    std::string shown_;
    int fd_;
    int openError_;
    bool unwritten_ = false;
    DescriptorBuffer buffer_;
    std::istream stream_;
};

}  // namespace files

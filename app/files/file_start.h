// The start of a file read to tell a link from a recording, then the file read whole from its
// first byte all the same: a recording's reader sees the start again before the rest.
#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

namespace files {

// The blanks a file starts with, its first word and the blanks after it, read up to the next
// word or the end of `in`, and no more than `most` bytes.
struct FileStart {
    std::string read;
    // Nothing follows what was read: the file is one word at the most.
    bool ended = false;
};
FileStart readFileStart(std::istream& in, std::size_t most);

// What `start` holds, then what is left in `rest`.
class RestartedBuffer final : public std::streambuf {
  public:
    RestartedBuffer(std::string start, std::streambuf& rest);

  protected:
    int_type underflow() override;

  private:
    std::string start_;
    std::streambuf& rest_;
    std::vector<char> buffer_;
};

}  // namespace files

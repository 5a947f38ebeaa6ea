// A stream buffer straight on a file descriptor, which keeps the error of the read or write
// that failed: the replay then says why it stopped, the same on every build (the standard
// streams of the WebAssembly build take a read error for the end of the input).
#pragma once

#include <streambuf>
#include <vector>

namespace files {

class DescriptorBuffer final : public std::streambuf {
  public:
    // Reads from or writes to `fd`, which stays open.
    explicit DescriptorBuffer(int fd);
    ~DescriptorBuffer() override;
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

    // The errno of the first read or write that failed, or 0.
    int error() const { return error_; }

  protected:
    int_type underflow() override;
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool writeOut();

    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

}  // namespace files

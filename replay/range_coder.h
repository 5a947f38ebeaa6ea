// The coder that shrinks a link's events, which repeat: LZMA's binary range coder, bit by bit
// under an adaptive model of what each byte is part of and the byte before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace replay::link {

// An adaptive binary model of each byte of the records under what it is part of (a header, a
// count, a time...) and the byte before it.
class ByteModel {
  public:
    ByteModel();
    // The probability of each bit of the next byte, as a tree of its bits so far.
    std::uint16_t* next() { return &probabilities_[(part_ * 256u + last_) * 256u]; }
    // The byte was `byte`: what the next one is part of follows from the records' grammar.
    void was(std::uint8_t byte);

  private:
    enum : std::uint8_t { kHeader, kCount, kDraws, kTime, kCode, kParts };
    std::vector<std::uint16_t> probabilities_;
    std::uint8_t part_ = kHeader;
    std::uint8_t last_ = 0;
    std::uint8_t then_ = kHeader;
    std::uint64_t value_ = 0;
    int shift_ = 0;
};

class RangeEncoder {
  public:
    void byte(std::uint8_t value);
    std::vector<std::uint8_t> finish();

  private:
    void encode(std::uint16_t& p, unsigned bit);
    void shiftLow();

    ByteModel model_;
    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint8_t cache_ = 0;
    std::uint64_t cacheSize_ = 1;
    std::vector<std::uint8_t> out_;
};

// Gives the bytes back one by one, as many as were coded; past the end of its input it reads
// zeros, so that no input, however cut, reads outside it.
class RangeDecoder {
  public:
    RangeDecoder(const std::uint8_t* data, std::size_t size, std::uint64_t bytes);
    bool ended() const { return left_ == 0; }
    std::optional<std::uint8_t> byte();

  private:
    std::uint8_t input() { return at_ < size_ ? data_[at_++] : 0; }
    unsigned decode(std::uint16_t& p);

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::uint64_t left_;
    ByteModel model_;
    std::uint32_t code_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
};

}  // namespace replay::link

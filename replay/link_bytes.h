// The bytes a link is made of: varints (seven bits a byte, low first), zigzag for signed
// values, the random draws in seven bytes where the generator made them and nine where not,
// and the CRC-32 that closes the link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace replay::link {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

// Small magnitudes, whatever their sign, in small varints.
std::uint64_t zigzag(std::int64_t value);
std::int64_t unzigzag(std::uint64_t value);

class ByteWriter {
  public:
    void varint(std::uint64_t value);
    // One the generator made, on the grid of 2^-53, is its 53 bits in 7 bytes (the first below
    // 0x20); any other is 0x80 and the double's 8 bytes.
    void draw(double value);
    std::vector<std::uint8_t> bytes;
};

// A varint from bytes given one by one (a ByteReader, a RangeDecoder), or none if they end
// first or it runs past 64 bits.
template <typename Bytes>
std::optional<std::uint64_t> readVarint(Bytes& in) {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const std::optional<std::uint8_t> byte = in.byte();
        if (!byte) {
            return std::nullopt;
        }
        value |= static_cast<std::uint64_t>(*byte & 0x7F) << shift;
        if ((*byte & 0x80) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

// Reads what ByteWriter wrote, never outside its bytes.
class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::optional<std::uint8_t> byte();
    std::size_t left() const { return size_ - at_; }
    const std::uint8_t* here() const { return data_ + at_; }
    void skip(std::size_t n) { at_ += n; }
    // A draw in [0, 1), or none where the bytes hold none.
    std::optional<double> draw();

    // The fewest bytes a draw takes.
    static constexpr std::size_t kShortestDraw = 7;

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace replay::link

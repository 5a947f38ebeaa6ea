/*
 * Packs numbers into bytes and takes them back, with the writer appending to a vector and the
 * reader moving an index along borrowed memory. A draw's first byte tells its two forms apart, so
 * no separate flag is stored. Reads that fail return none.
 */
#include "replay/link_bytes.h"

#include <cmath>
#include <cstring>

namespace replay::link {

namespace {

constexpr double kGrid = 0x1.0p53;
constexpr std::uint8_t kExactDraw = 0x80;
// The first byte of a draw on the grid: its 53 bits leave the top three of seven bytes clear.
constexpr std::uint8_t kAboveGridDraw = 0x20;

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // The mask is all ones when the low bit is set and zero otherwise, which applies the
            // polynomial without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::uint64_t zigzag(std::int64_t value) {
    // The right shift spreads the sign over all 64 bits, so 0, -1, 1, -2 become 0, 1, 2, 3.
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t unzigzag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

void ByteWriter::varint(std::uint64_t value) {
    // The high bit marks that more bytes follow: 300 becomes 0xAC 0x02.
    while (value >= 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(value));
}

void ByteWriter::draw(double value) {
    const double scaled = value * kGrid;
    // Minus zero passes `value >= 0`, so its sign is tested apart; the grid form would lose it.
    // Scaling by a power of two keeps the digits, so the floor test is exact. 0.5 becomes 0x10 and
    // six zero bytes.
    if (value >= 0 && value < 1 && !std::signbit(value) && scaled == std::floor(scaled)) {
        const auto bits = static_cast<std::uint64_t>(scaled);
        for (int shift = 48; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
        return;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bytes.push_back(kExactDraw);
    for (int shift = 56; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

std::optional<std::uint8_t> ByteReader::byte() {
    if (at_ >= size_) {
        return std::nullopt;
    }
    return data_[at_++];
}

std::optional<double> ByteReader::draw() {
    if (at_ >= size_) {
        return std::nullopt;
    }
    if (data_[at_] == kExactDraw) {
        // The marker and the eight bytes of the double.
        if (left() < 9) {
            return std::nullopt;
        }
        std::uint64_t bits = 0;
        for (int i = 1; i <= 8; ++i) {
            bits = bits << 8 | data_[at_ + i];
        }
        at_ += 9;
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // NaN fails both comparisons and so is refused too.
        return value >= 0 && value < 1 ? std::optional(value) : std::nullopt;
    }
    // A first byte of 0x20 would already mean 2^53 on the grid, that is 1.0, outside the range of
    // a draw.
    if (data_[at_] >= kAboveGridDraw || left() < kShortestDraw) {
        return std::nullopt;
    }
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kShortestDraw; ++i) {
        bits = bits << 8 | data_[at_ + i];
    }
    at_ += kShortestDraw;
    return static_cast<double>(bits) / kGrid;
}

}  // namespace replay::link

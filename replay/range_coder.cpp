/*
 * Codes bytes bit by bit into a range that narrows by how likely the model holds each bit to be.
 * The model follows the varints of the records, so that a byte is predicted by the part it belongs
 * to. Encoder and decoder must make the same model steps in the same order, or all that follows
 * decodes wrongly.
 */
#include "replay/range_coder.h"

#include <utility>

namespace replay::link {

namespace {

constexpr std::uint16_t kHalf = 1024;
constexpr int kProbabilityBits = 11;
constexpr int kAdapt = 3;
constexpr std::uint32_t kTop = 1u << 24;

// A bit seen: its probability moves towards it.
void adapt(std::uint16_t& p, unsigned bit) {
    // p is the chance of a 0 in 2048ths: from 1024, a 0 gives 1152 and a 1 gives 896. Rounding
    // down stops it at 2041 and at 7, so neither bit's share of the range is ever empty.
    if (bit == 0) {
        p = static_cast<std::uint16_t>(p + (((1u << kProbabilityBits) - p) >> kAdapt));
    } else {
        p = static_cast<std::uint16_t>(p - (p >> kAdapt));
    }
}

}  // namespace

ByteModel::ByteModel() : probabilities_(kParts * 256 * 256, kHalf) {}

void ByteModel::was(std::uint8_t byte) {
    last_ = byte;
    // Shifting by 64 or more is undefined, so the bits of an overlong varint are dropped while its
    // bytes are still followed.
    if (shift_ < 64) {
        value_ |= static_cast<std::uint64_t>(byte & 0x7F) << shift_;
    }
    shift_ += 7;
    if ((byte & 0x80) != 0) {
        return;
    }
    if (part_ == kHeader) {
        // 0: count; 1: draws, time; 2: code, time; 3: time; 4: code.
        static constexpr std::uint8_t kAfter[8][2] = {
            {kCount, kHeader}, {kDraws, kTime},    {kCode, kTime},     {kTime, kHeader},
            {kCode, kHeader},  {kHeader, kHeader}, {kHeader, kHeader}, {kHeader, kHeader}};
        // The header's low three bits choose what follows: 10 & 7 is 2, so a code, then a time,
        // then the next header.
        const auto& after = kAfter[value_ & 7];
        part_ = after[0];
        then_ = after[1];
    } else {
        part_ = then_;
        then_ = kHeader;
    }
    value_ = 0;
    shift_ = 0;
}

void RangeEncoder::byte(std::uint8_t value) {
    std::uint16_t* p = model_.next();
    unsigned node = 1;
    for (int i = 7; i >= 0; --i) {
        const unsigned bit = (value >> i) & 1u;
        encode(p[node], bit);
        // The bits so far, after a leading 1, pick the next bit's probability; a whole byte ends
        // at 256 plus its value.
        node = node * 2 + bit;
    }
    model_.was(value);
}

std::vector<std::uint8_t> RangeEncoder::finish() {
    // Five shifts push out the held byte and the four still in low_; the decoder starts by reading
    // five. The coder is spent afterwards, as out_ is moved away.
    for (int i = 0; i < 5; ++i) {
        shiftLow();
    }
    return std::move(out_);
}

void RangeEncoder::encode(std::uint16_t& p, unsigned bit) {
    const std::uint32_t bound = (range_ >> kProbabilityBits) * p;
    if (bit == 0) {
        range_ = bound;
    } else {
        low_ += bound;
        range_ -= bound;
    }
    adapt(p, bit);
    // Keeps the range at 2^24 or more, so that its 2048th part is at least 8192 and the split
    // stays fine enough.
    while (range_ < kTop) {
        range_ <<= 8;
        shiftLow();
    }
}

void RangeEncoder::shiftLow() {
    // A top byte of 0xFF could still be changed by a carry, so it is only counted until that is
    // settled. With 0x12 held and two such bytes waiting, a carry writes 13 00 00, and none writes
    // 12 FF FF.
    if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
        std::uint8_t carried = cache_;
        do {
            out_.push_back(static_cast<std::uint8_t>(carried + (low_ >> 32)));
            carried = 0xFF;
        } while (--cacheSize_ != 0);
        cache_ = static_cast<std::uint8_t>(low_ >> 24);
    }
    ++cacheSize_;
    low_ = (low_ & 0x00FFFFFFu) << 8;
}

RangeDecoder::RangeDecoder(const std::uint8_t* data, std::size_t size, std::uint64_t bytes)
    : data_(data), size_(size), left_(bytes) {
    for (int i = 0; i < 5; ++i) {
        code_ = (code_ << 8) | input();
    }
}

std::optional<std::uint8_t> RangeDecoder::byte() {
    // The coded bytes have no end mark; only this count tells where the records stop.
    if (left_ == 0) {
        return std::nullopt;
    }
    --left_;
    std::uint16_t* p = model_.next();
    unsigned node = 1;
    while (node < 256) {
        node = node * 2 + decode(p[node]);
    }
    const auto value = static_cast<std::uint8_t>(node - 256);
    model_.was(value);
    return value;
}

unsigned RangeDecoder::decode(std::uint16_t& p) {
    const std::uint32_t bound = (range_ >> kProbabilityBits) * p;
    unsigned bit = 0;
    // Mirrors encode: code_ is the offset into the current range, so below the bound means a 0.
    if (code_ < bound) {
        range_ = bound;
    } else {
        code_ -= bound;
        range_ -= bound;
        bit = 1;
    }
    adapt(p, bit);
    while (range_ < kTop) {
        range_ <<= 8;
        code_ = (code_ << 8) | input();
    }
    return bit;
}

}  // namespace replay::link

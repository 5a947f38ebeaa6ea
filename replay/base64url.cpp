/*
 * Converts by shifting bits through one integer, three bytes to four characters when writing and
 * six bits a character when reading. Both directions use the one alphabet table, so they cannot
 * disagree on a digit.
 */
#include "replay/base64url.h"

#include <algorithm>
#include <array>

namespace replay::link {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

std::string base64url(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Rounds up: 1 byte takes 2 characters, 2 take 3, 3 take 4.
    text.reserve((bytes.size() * 4 + 2) / 3);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        group |= n > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0;
        group |= n > 2 ? bytes[i + 2] : 0;
        // A group of n bytes needs n + 1 characters; its missing bytes count as zero bits.
        for (std::size_t k = 0; k <= n; ++k) {
            text += kAlphabet[(group >> (18 - 6 * k)) & 0x3F];
        }
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> unbase64url(std::string_view text) {
    std::array<int, 256> value{};
    value.fill(-1);
    for (int i = 0; i < 64; ++i) {
        value[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    // One character over a multiple of four holds six bits, too few for a byte.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const int v = value[static_cast<unsigned char>(c)];
        if (v < 0) {
            return std::nullopt;
        }
        // Bytes already taken drift out at the top; only the low `bits` bits are still pending.
        group = (group << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
        }
    }
    // "QQ" gives the byte 0x41 with four zero bits left over; "QR" would give the same byte, so it
    // is refused.
    if ((group & ((1u << bits) - 1)) != 0) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace replay::link

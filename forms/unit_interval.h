#pragma once

#include <cstdint>

namespace forms {

// The top 53 bits of a 64-bit draw as a double in [0, 1): every value on a grid of 2^-53, never
// 1 itself.
constexpr double toUnitInterval(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

}  // namespace forms

// The platform's conversions between numbers and captions, and the narrowing of a sum formed in
// double precision to the single precision of element positions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/design.h"

namespace forms {

// Decimal digits, a leading "-" when negative, no leading blank.
std::string integerToText(std::int16_t value);

// The number a caption holds; a caption that does not start with a number gives 0.
double textToNumber(std::string_view text);

inline Twips single(double value) {
    return static_cast<Twips>(value);
}

}  // namespace forms

// Decimal numbers in fixed notation ("12", "-3", "0.5", ".25"), read the same on every build:
// the syntax is checked here and the digits go to the C library's correctly rounded conversion
// under the "C" locale, so neither the user's locale nor a standard library without
// floating-point std::from_chars can change what a text means.
#pragma once

#include <cstddef>
#include <string_view>

namespace forms {

struct DecimalPrefix {
    double value = 0;
    // How many characters the number took; 0 when the text does not start with one.
    std::size_t length = 0;
};

// The longest number at the start of `text`: an optional "-", then digits with at most one
// point among them, at least one digit. A number too large for a double counts as none.
DecimalPrefix readDecimal(std::string_view text);

}  // namespace forms

// Decimal numbers in fixed notation ("12", "-3", "0.5", ".25"), read and written the same on
// every build:
// the syntax is checked here and the digits go to the C library's correctly rounded conversion
// under the "C" locale, so neither the user's locale nor a standard library without
// floating-point std::from_chars can change what a text means.
#pragma once

#include <cstddef>
#include <string>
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

// The shortest text in fixed notation that readDecimal reads back as exactly `value`, which
// must be finite: "0.1", "0.30000000000000004", "1e-300" written out in full.
std::string writeDecimal(double value);

}  // namespace forms

#include "forms/decimal.h"

#include <cmath>
#include <cstdlib>
#include <string>

#ifdef __EMSCRIPTEN__
// In library_decimal.js.
extern "C" {
double lapkor_decimal_to_double(const char* number);
void lapkor_double_to_scientific(double value, int fraction, char* text, int size);
}
#else
#include <locale.h>
#include <stdlib.h>

#include <cstdio>
#endif

namespace forms {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The two conversions between binary and decimal, both correctly rounded. In WebAssembly they
// are the JavaScript engine's own: the C library's would bring its quadruple-precision
// arithmetic, a sixth of the page's module. A value exactly half way between two shortest
// texts is written rounded up there and to even here; either reads back as the same number.
#ifdef __EMSCRIPTEN__
double toDouble(const std::string& number) {
    return lapkor_decimal_to_double(number.c_str());
}

// "1.25e-7": `value` rounded to `significant` digits, whatever the form of its exponent.
std::string scientific(double value, int significant) {
    char text[64];
    lapkor_double_to_scientific(value, significant - 1, text, sizeof text);
    return text;
}
#else
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

double toDouble(const std::string& number) {
    return strtod_l(number.c_str(), nullptr, cLocale());
}

std::string scientific(double value, int significant) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", significant - 1, value);
    return text;
}
#endif

}  // namespace

DecimalPrefix readDecimal(std::string_view text) {
    std::size_t end = !text.empty() && text.front() == '-' ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; end < text.size(); ++end) {
        if (isDigit(text[end])) {
            digits = true;
        } else if (text[end] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) {
        return {};
    }
    // The checked span alone, so the conversion cannot read an exponent or a hex prefix after it.
    const std::string number(text.substr(0, end));
    const double value = toDouble(number);
    if (std::isinf(value)) {
        return {};
    }
    return {value, end};
}

namespace {

// `value` in fixed notation from its first `significant` digits, as the scientific form rounds
// them. Only the digits and the exponent are taken from that text, so a locale's decimal point
// does not matter.
std::string fixedFromScientific(double value, int significant) {
    const std::string text = scientific(value, significant);
    std::string digits;
    const char* at = text.c_str();
    const bool negative = *at == '-';
    for (at += negative ? 1 : 0; *at != 'e'; ++at) {
        if (isDigit(*at)) {
            digits += *at;
        }
    }
    const int exponent = std::atoi(at + 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string fixed = negative ? "-" : "";
    if (exponent < 0) {
        fixed.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    } else {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        digits.resize(std::max(digits.size(), whole), '0');
        fixed.append(digits, 0, whole);
        if (digits.size() > whole) {
            fixed.append(1, '.').append(digits, whole);
        }
    }
    return fixed;
}

}  // namespace

std::string writeDecimal(double value) {
    // Seventeen significant digits always read back exactly; fewer often do.
    for (int significant = 1; significant < 17; ++significant) {
        std::string fixed = fixedFromScientific(value, significant);
        if (readDecimal(fixed).value == value) {
            return fixed;
        }
    }
    return fixedFromScientific(value, 17);
}

}  // namespace forms

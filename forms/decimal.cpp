#include "forms/decimal.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <string>

namespace forms {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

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
    const double value = strtod_l(number.c_str(), nullptr, cLocale());
    if (std::isinf(value)) {
        return {};
    }
    return {value, end};
}

}  // namespace forms

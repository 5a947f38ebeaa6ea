#include "forms/convert.h"

#include <charconv>

namespace forms {

std::string integerToText(std::int16_t value) {
    return std::to_string(value);
}

double textToNumber(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return 0;
    }
    double number = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(),
                                              number, std::chars_format::fixed);
    return error == std::errc{} ? number : 0;
}

}  // namespace forms

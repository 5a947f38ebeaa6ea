/*
 * Converts between numbers and caption text, leaving the parsing to readDecimal.
 */
#include "forms/convert.h"

#include "forms/decimal.h"

namespace forms {

std::string integerToText(std::int16_t value) {
    return std::to_string(value);
}

double textToNumber(std::string_view text) {
    // Only spaces are skipped: "  12 abc" gives 12, a leading tab gives 0.
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return 0;
    }
    return readDecimal(text.substr(start)).value;
}

}  // namespace forms

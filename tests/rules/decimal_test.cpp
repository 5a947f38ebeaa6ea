// Decimal texts read the same on every build: the exact double of each text, and the shortest
// decimal of a double read back as that very double.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "forms/decimal.h"

namespace {

struct Case {
    const char* text;
    double value;
    std::size_t length;
};

TEST(Decimal, ReadsTheLongestFixedNotationNumber) {
    const Case cases[] = {
        {"0", 0.0, 1},
        {"6", 6.0, 1},
        {"-12", -12.0, 3},
        {"0.5", 0.5, 3},
        {".25", 0.25, 3},
        {"-.5", -0.5, 3},
        {"7.", 7.0, 2},
        {"007", 7.0, 3},
        {"1.5.5", 1.5, 3},
        {"12abc", 12.0, 2},
        {"3e5", 3.0, 1},
        {"0x10", 0.0, 1},
        {"1,5", 1.0, 1},
        {"", 0.0, 0},
        {"-", 0.0, 0},
        {".", 0.0, 0},
        {"-.", 0.0, 0},
        {"+1", 0.0, 0},
        {" 1", 0.0, 0},
        {"inf", 0.0, 0},
        {"nan", 0.0, 0},
        {"PAUZA", 0.0, 0},
        // Rounded to nearest, ties to even, from every digit given.
        {"9007199254740993", 9007199254740992.0, 16},
        {"9007199254740993.000000000000000000001", 9007199254740994.0, 38},
        {"0.1", 0.1, 3},
        {"0.99999999999999994", 0.99999999999999989, 19},
        {"0.99999999999999997", 1.0, 19},
    };
    for (const Case& c : cases) {
        const std::string_view text = c.text;
        const forms::DecimalPrefix read = forms::readDecimal(text);
        EXPECT_EQ(read.length, c.length) << '"' << text << '"';
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read.value), std::bit_cast<std::uint64_t>(c.value))
            << '"' << text << "\" gives " << read.value;
        // The same as the standard conversion, where the library has one.
        double standard = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), standard,
                                                  std::chars_format::fixed);
        if (c.length > 0) {
            EXPECT_EQ(error, std::errc{}) << text;
            EXPECT_EQ(end - text.data(), static_cast<std::ptrdiff_t>(c.length)) << text;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(standard), std::bit_cast<std::uint64_t>(c.value))
                << text;
        }
    }
    // Beyond the largest double there is no number.
    EXPECT_EQ(forms::readDecimal(std::string(400, '9')).length, 0u);
}

TEST(Decimal, ShortestDecimalsReadBackExactly) {
    const double awkward[] = {
        0.1,
        0.1 + 0.2,
        1.0 / 3.0,
        std::nextafter(1.0, 0.0),
        std::nextafter(0.5, 1.0),
        0x1.0p-53,
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(),
        DBL_MAX,
        -DBL_MAX,
        9007199254740991.0,
        123456789.12345679,
        2.2250738585072011e-308,
        -0.0,
    };
    for (const double value : awkward) {
        char text[400];
        const auto [end, error] =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
        ASSERT_EQ(error, std::errc{});
        const std::string_view written(text, static_cast<std::size_t>(end - text));
        const forms::DecimalPrefix read = forms::readDecimal(written);
        EXPECT_EQ(read.length, written.size()) << written;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read.value), std::bit_cast<std::uint64_t>(value))
            << written;
        // The writer of every build reads back as exactly, and below 1, where the random draws
        // lie, it gives the same shortest text as the standard library here. (Above 2^53 the
        // standard library writes a whole number's every digit, the writer zeros.)
        const std::string own = forms::writeDecimal(value);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(forms::readDecimal(own).value),
                  std::bit_cast<std::uint64_t>(value))
            << own;
        if (std::abs(value) < 1) {
            EXPECT_EQ(own, written);
        }
    }
}

}  // namespace

// The two conversions between binary and decimal of forms/decimal.cpp, the JavaScript engine's
// own, both correctly rounded.
mergeInto(LibraryManager.library, {
    // double lapkor_decimal_to_double(const char* number)
    lapkor_decimal_to_double: function(number) {
        return Number(UTF8ToString(number));
    },
    // void lapkor_double_to_scientific(double value, int fraction, char* text, int size)
    // "1.25e-7": `value` with `fraction` digits after the point, into `text` of `size` bytes.
    lapkor_double_to_scientific: function(value, fraction, text, size) {
        stringToUTF8(value.toExponential(fraction), text, size);
    },
});

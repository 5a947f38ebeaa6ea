/*
 * Quotes a word of a script for a message, walking it one character at a time. ASCII is handled
 * directly; other bytes go through `decode`, and its result decides between an escape for the
 * single byte, an escape for the code point, and a plain copy.
 */
#include "quoted.h"

#include <cstdint>
#include <cstdio>

namespace forms {

namespace {

std::string hexEscape(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point, or
// length 0 where there is none (a stray, overlong or truncated sequence, or a surrogate).
std::pair<std::size_t, char32_t> decode(std::string_view text) {
    // Read as unsigned, since a plain char may be negative and would then fail the range tests
    // below. `text` must not be empty, because byte 0 is read before the size is checked.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t point = 0, lowest = 0;
    // Leads 0xC0 and 0xC1 are left out, as they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1FU, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0FU, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07U, lowest = 0x10000;
    } else {
        return {0, 0};
    }
    if (text.size() < length) {
        return {0, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0U) != 0x80) {
            return {0, 0};
        }
        // Each continuation byte adds six bits: E2 80 AE starts as 2, becomes 0x80, then 0x202E.
        point = (point << 6) | (byte(i) & 0x3FU);
    }
    // Catches what the lead byte lets through: E0 80 80 gives 0, below 0x800, and F4 90 80 80
    // gives 0x110000.
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        return {0, 0};
    }
    return {length, point};
}

// C1 controls and the marks and overrides that change the direction in which text is shown.
bool invisible(char32_t point) {
    return (point >= 0x80 && point <= 0x9F) || point == 0x061C || point == 0x200E ||
           point == 0x200F || (point >= 0x202A && point <= 0x202E) ||
           (point >= 0x2066 && point <= 0x2069);
}

}  // namespace

std::string quotedWord(std::string_view word, std::size_t shown) {
    std::string text = "'";
    std::size_t characters = 0, at = 0;
    // `shown` counts characters of the word, not bytes or the length of their escapes; a malformed
    // byte counts as one.
    for (; at < word.size() && characters < shown; ++characters) {
        const auto byte = static_cast<std::uint8_t>(word[at]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) {
                text += hexEscape("\\x%02x", byte);
            } else if (byte == '\\') {
                // Doubled so that a backslash in the word can't be taken for the start of an
                // escape.
                text += "\\\\";
            } else {
                text += static_cast<char>(byte);
            }
            ++at;
            continue;
        }
        const auto [length, point] = decode(word.substr(at));
        if (length == 0) {
            text += hexEscape("\\x%02x", byte);
            // Skips just the one bad byte, so a good character right after it is still shown: FF
            // 41 becomes \xffA.
            ++at;
        } else {
            if (invisible(point)) {
                text += hexEscape("\\u{%04x}", static_cast<unsigned>(point));
            } else {
                text += word.substr(at, length);
            }
            at += length;
        }
    }
    text += '\'';
    if (at < word.size()) {
        text += "...";
    }
    return text;
}

}  // namespace forms

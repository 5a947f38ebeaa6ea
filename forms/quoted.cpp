#include "forms/quoted.h"

#include <cstdint>

namespace forms {

namespace {

// `value` in lower-case hexadecimal, at least `digits` (up to 8) of them, as printf's "%0*x" writes
// it; by hand, since printf would bring the C library's whole formatter into the page's module.
std::string hex(unsigned value, std::size_t digits) {
    char text[8];
    std::size_t start = sizeof text;
    do {
        text[--start] = "0123456789abcdef"[value & 0xFU];
        value >>= 4U;
    } while (value != 0 || sizeof text - start < digits);
    return {text + start, text + sizeof text};
}

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point, or
// length 0 where there is none (a stray, overlong or truncated sequence, or a surrogate).
std::pair<std::size_t, char32_t> decode(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t point = 0, lowest = 0;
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
        point = (point << 6) | (byte(i) & 0x3FU);
    }
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        return {0, 0};
    }
    return {length, point};
}

// Characters a terminal shows as nothing, or as a plain space, or that change the direction in
// which the text around them is shown: C1 controls, the other spaces, zero-width joiners and
// marks, fillers, variation selectors and tags.
constexpr std::pair<char32_t, char32_t> kInvisible[] = {
    {0x0080, 0x00A0}, {0x00AD, 0x00AD}, {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},
    {0x1680, 0x1680}, {0x17B4, 0x17B5}, {0x180B, 0x180F},   {0x2000, 0x200F},   {0x2028, 0x202F},
    {0x205F, 0x206F}, {0x3000, 0x3000}, {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0}, {0xFFF9, 0xFFFB}, {0x1D173, 0x1D17A}, {0xE0000, 0xE007F}, {0xE0100, 0xE01EF},
};

// The blocks of the scripts written right to left (Hebrew, Arabic, Syriac, Thaana, N'Ko and on,
// their presentation forms, the historic ones past U+10800, Adlam), which a terminal that sets
// text in both directions reorders, and the message's words with them.
constexpr std::pair<char32_t, char32_t> kRightToLeft[] = {
    {0x0590, 0x08FF}, {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFE}, {0x10800, 0x10FFF}, {0x1E800, 0x1EFFF},
};

template <std::size_t N>
bool within(const std::pair<char32_t, char32_t> (&ranges)[N], char32_t point) {
    for (const auto& [first, last] : ranges) {
        if (point >= first && point <= last) {
            return true;
        }
    }
    return false;
}

bool escaped(char32_t point) {
    return within(kInvisible, point) || within(kRightToLeft, point);
}

}  // namespace

std::string quotedWord(std::string_view word, std::size_t shown) {
    std::string text = "'";
    std::size_t characters = 0, at = 0;
    for (; at < word.size() && characters < shown; ++characters) {
        const auto byte = static_cast<std::uint8_t>(word[at]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) {
                text += "\\x" + hex(byte, 2);
            } else if (byte == '\\') {
                text += "\\\\";
            } else {
                text += static_cast<char>(byte);
            }
            ++at;
            continue;
        }
        const auto [length, point] = decode(word.substr(at));
        if (length == 0) {
            text += "\\x" + hex(byte, 2);
            ++at;
        } else {
            if (escaped(point)) {
                text += "\\u{" + hex(static_cast<unsigned>(point), 4) + "}";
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

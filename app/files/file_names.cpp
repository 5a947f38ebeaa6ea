/*
 * Under Emscripten, converts between raw bytes and UTF-8 text that holds one character per byte;
 * elsewhere both functions return a plain copy.
 */
#include "files/file_names.h"

#include <cstdint>

namespace files {

#ifdef __EMSCRIPTEN__

// Each character below 256 in UTF-8, as emscripten passes node's text: one byte below 0x80,
// two above.
std::string argumentBytes(std::string_view argument) {
    std::string bytes;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        const auto lead = static_cast<std::uint8_t>(argument[i]);
        // Only the leads C2 and C3 encode U+0080 to U+00FF. For C3 A9 the result is (3 << 6) |
        // 0x29 = 0xE9. Other bytes, and a lead with nothing after it, are kept as they are.
        if (lead >= 0xC2 && lead <= 0xC3 && i + 1 < argument.size()) {
            const auto next = static_cast<std::uint8_t>(argument[++i]);
            bytes += static_cast<char>(((lead & 0x03U) << 6) | (next & 0x3FU));
        } else {
            bytes += static_cast<char>(lead);
        }
    }
    return bytes;
}

std::string systemFileName(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0U | (byte >> 6));
            text += static_cast<char>(0x80U | (byte & 0x3FU));
        }
    }
    return text;
}

#else

std::string argumentBytes(std::string_view argument) {
    return std::string(argument);
}

std::string systemFileName(std::string_view bytes) {
    return std::string(bytes);
}

#endif

}  // namespace files

// Prints, once each, in UTF-8 on one line, every character a caption of the window can show: the
// letters of the design's captions and those of every number the rules write into a caption (the
// score, the level and the part uncovered, all 16-bit). The page's fonts are cut down to these.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include "forms/convert.h"
#include "window/lapkor_design.h"

namespace {

// Each character of `text` as its own UTF-8 sequence: a lead byte and its continuation bytes.
void addCharacters(std::set<std::string>& characters, std::string_view text) {
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
        characters.emplace(text.substr(start, end - start));
        start = end;
    }
}

}  // namespace

int main() {
    std::set<std::string> characters;
    for (const forms::ElementDesign& element : window::kLapkor.elements) {
        addCharacters(characters, element.caption);
    }
    for (int value = std::numeric_limits<std::int16_t>::min();
         value <= std::numeric_limits<std::int16_t>::max(); ++value) {
        addCharacters(characters, forms::integerToText(static_cast<std::int16_t>(value)));
    }
    for (const std::string& character : characters) {
        std::fputs(character.c_str(), stdout);
    }
    std::fputs("\n", stdout);
    return 0;
}

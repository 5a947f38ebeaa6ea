// The vocabulary of a form's design: what the window and each of its elements look like when
// the window is made. A design is plain constant data; the scene (scene.h) is built from it and
// the drawing back ends read the static appearance (fonts, colours, pictures) from it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace forms {

// Every position and size is in twips: 1440 per inch, 15 per pixel at 96 dots per inch.
using Twips = float;
inline constexpr int kTwipsPerPixel = 15;

// 0x00BBGGRR.
using Colour = std::uint32_t;
constexpr Colour rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Colour{red} | Colour{green} << 8 | Colour{blue} << 16;
}
constexpr std::uint8_t redOf(Colour c) {
    return c & 0xFF;
}
constexpr std::uint8_t greenOf(Colour c) {
    return (c >> 8) & 0xFF;
}
constexpr std::uint8_t blueOf(Colour c) {
    return (c >> 16) & 0xFF;
}

enum class Kind : std::uint8_t { Label, Image, Shape, Timer };
enum class Alignment : std::uint8_t { Left, Right, Centre };
enum class BorderStyle : std::uint8_t { Solid, Dotted };

struct Font {
    float points = 0;  // 0: the element draws no text
    int pixels = 0;    // the size at 96 dots per inch
    bool italic = false;
};

// One element as the designer placed it. Fields that do not apply to an element's kind keep
// their defaults.
struct ElementDesign {
    std::string_view name{};
    Kind kind = Kind::Label;
    Twips left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    // Labels.
    std::string_view caption{};
    Font font{};
    Colour foreColour = 0;
    Colour backColour = 0;
    bool opaque = true;
    Alignment alignment = Alignment::Left;
    // Images: the picture's resource name and whether it is stretched to fill the element.
    std::string_view picture{};
    bool stretch = false;
    // Element 0 of an array whose further elements are made at run time as copies of it.
    bool indexed = false;
    // Shapes: a rectangle outline.
    Colour borderColour = 0;
    BorderStyle borderStyle = BorderStyle::Solid;
    // Timers.
    std::int32_t interval = 0;
    bool enabled = true;
};

struct WindowDesign {
    std::string_view caption{};
    Twips clientWidth = 0, clientHeight = 0;
    Colour backColour = 0;
    std::string_view icon{};
    std::string_view fontFace{};
};

// Names an element of a known kind by its row in the design table, so that the rules can say
// `scene[Label5]` and get a label, never a timer.
template <Kind K>
struct ElementId {
    std::uint8_t row;
};
using LabelId = ElementId<Kind::Label>;
using ImageId = ElementId<Kind::Image>;
using TimerId = ElementId<Kind::Timer>;

// What the window tells a player who does not see it, through a screen reader: the painted
// window has no elements of its own for one to read.
struct ReadOutDesign {
    // The lines of text to read, each the captions of its labels side by side.
    std::span<const std::span<const LabelId>> lines{};
    // Labels said aloud whenever they appear, and read only while they are shown.
    std::span<const LabelId> alerts{};
    // The picture that stands for the rest of the window: its name, what it shows, and where.
    std::string_view pictureName{};
    std::string_view pictureDescription{};
    Twips pictureLeft = 0, pictureTop = 0, pictureWidth = 0, pictureHeight = 0;
};

// The elements are listed in stacking order: an element earlier in the list is drawn in front of
// a later one.
struct FormDesign {
    WindowDesign window;
    std::span<const ElementDesign> elements;
    ReadOutDesign readOut{};
};

}  // namespace forms

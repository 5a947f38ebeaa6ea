// The design of the window Lapkor: the window itself and its 31 elements, front to back, with
// every value they have when the window is made. This table is written once; the scene, the
// rules' element names and the drawing all read it.
#pragma once

#include <array>

#include "forms/design.h"

namespace window {

using forms::Alignment;
using forms::BorderStyle;
using forms::ElementDesign;
using forms::Font;
using forms::Kind;
using forms::Twips;

inline constexpr forms::Colour kWhite = forms::rgb(255, 255, 255);
inline constexpr forms::Colour kRed = forms::rgb(255, 0, 0);
inline constexpr forms::Colour kDarkGreen = forms::rgb(0, 128, 0);

inline constexpr Font kSmallItalic{8.25f, 11, true};
inline constexpr Font kLegend{9.75f, 13};
inline constexpr Font kPanel{12.0f, 16};
inline constexpr Font kPanelItalic{12.0f, 16, true};
inline constexpr Font kHeading{13.5f, 18};
inline constexpr Font kBanner{24.0f, 32};

namespace detail {

// A one-pixel white line: an opaque label without text.
constexpr ElementDesign line(std::string_view name, Twips left, Twips top, Twips width,
                             Twips height) {
    return {.name = name,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .backColour = kWhite};
}

// A transparent label that only draws its caption.
constexpr ElementDesign text(std::string_view name, Twips left, Twips top, Twips width,
                             Twips height, std::string_view caption, Font font,
                             Alignment alignment = Alignment::Left, forms::Colour colour = kWhite,
                             bool visible = true) {
    return {.name = name,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .visible = visible,
            .caption = caption,
            .font = font,
            .foreColour = colour,
            .opaque = false,
            .alignment = alignment};
}

constexpr ElementDesign banner(std::string_view name, Twips left, Twips width,
                               std::string_view caption) {
    return text(name, left, 2400, width, 615, caption, kBanner, Alignment::Left, kRed, false);
}

constexpr ElementDesign timer(std::string_view name, std::int32_t interval) {
    return {.name = name, .kind = Kind::Timer, .interval = interval, .enabled = true};
}

}  // namespace detail

// Front to back. The element names of the window are kept as the designer gave them.
inline constexpr std::array<ElementDesign, 31> kElements = {
    // The drop step: the drops fall and are caught or missed; it quickens by level.
    detail::timer("Timer2", 130),
    // Makes a new drop at the top of the field.
    detail::timer("Timer1", 1000),
    // The copyright sign.
    detail::text("Label25", 6480, 5760, 1335, 375, "©", kPanel, Alignment::Centre),
    // The banner of a paused play.
    detail::banner("Label24", 2280, 1815, "PAUZA"),
    // The line between the legend's two keys.
    detail::line("Label23", 6480, 2400, 1335, 15),
    // The resume key, "o", in the legend...
    detail::text("Label22", 6480, 2640, 375, 255, "o -", kLegend),
    // ...and what it does, in two words.
    detail::text("Label21", 6840, 2760, 735, 255, "pauzy", kLegend),
    detail::text("Label20", 6840, 2520, 855, 255, "konec", kLegend),
    // The pause key, "p"...
    detail::text("Label19", 6480, 1920, 375, 255, "p -", kLegend),
    // ...and what it does, in two words.
    detail::text("Label18", 6840, 2040, 975, 255, "obrázek", kLegend),
    detail::text("Label17", 6840, 1800, 975, 255, "pauza", kLegend),
    // The unit after the percentage.
    detail::text("Label16", 10080, 0, 1455, 375, "% obrázku", kPanel),
    // The percentage of the picture uncovered, by level.
    detail::text("Label15", 9600, 0, 615, 375, "0", kPanel),
    // The heading of the percentage.
    detail::text("Label14", 8160, 0, 1335, 375, "odkryl jsi :", kPanel),
    // The dotted frame round the picture.
    ElementDesign{.name = "Shape1",
                  .kind = Kind::Shape,
                  .left = 8040,
                  .top = 360,
                  .width = 3735,
                  .height = 6015,
                  .borderColour = kWhite,
                  .borderStyle = BorderStyle::Dotted},
    // The banner of a won play.
    detail::banner("Label13", 1680, 3015, "WELL DONE"),
    // The picture: uncovered a fifth a level above the first on a pause, whole on a win.
    ElementDesign{.name = "Image3",
                  .kind = Kind::Image,
                  .left = 8040,
                  .top = 360,
                  .width = 3750,
                  .height = 6000,
                  .visible = false,
                  .picture = "reward.jpg"},
    // The version.
    detail::text("Label12", 6480, 6120, 1335, 255, "v. 1.0", kSmallItalic, Alignment::Centre),
    // The author.
    detail::text("Label10", 6480, 5520, 1335, 255, "Vlnotrask", kPanelItalic, Alignment::Centre),
    // The line between the score and the level.
    detail::line("Label11", 6360, 600, 1575, 15),
    // The line over the author.
    detail::line("Label9", 6360, 5520, 1575, 15),
    // The side panel's right edge.
    detail::line("Label8", 7920, 0, 15, 6615),
    // The field's left border: the catcher stops here, drops start right of it.
    detail::line("Label7", 240, 0, 15, 6615),
    // The field's right border: the catcher stops short of it; the drops' columns end some way
    // short of it.
    detail::line("Label6", 6360, 0, 15, 6615),
    // The level, from 1 to 6.
    detail::text("Label5", 7560, 600, 375, 375, "1", kHeading),
    // The heading of the level.
    detail::text("Label4", 6480, 600, 975, 375, "level :", kHeading, Alignment::Right),
    // The heading of the score.
    detail::text("Label3", 6480, 240, 975, 495, "skóre :", kHeading, Alignment::Right),
    // The banner of a lost play.
    detail::banner("Label2", 1680, 3255, "GAME OVER"),
    // The score, as it stood when the last drop step began.
    detail::text("Label1", 7560, 240, 375, 375, "0", kHeading),
    // The catcher, moved with "4" and "6".
    ElementDesign{.name = "Image2",
                  .kind = Kind::Image,
                  .left = 3120,
                  .top = 6240,
                  .width = 1395,
                  .height = 210,
                  .picture = "catcher.gif"},
    // Element 0 of the drops: the hidden template every drop is copied from.
    ElementDesign{.name = "Image1",
                  .kind = Kind::Image,
                  .left = 600,
                  .top = 0,
                  .width = 255,
                  .height = 255,
                  .visible = false,
                  .picture = "drop.gif",
                  .stretch = true,
                  .indexed = true},
};

namespace detail {

constexpr std::uint8_t rowOf(std::string_view name, Kind kind) {
    for (std::size_t row = 0; row < kElements.size(); ++row) {
        if (kElements[row].name == name && kElements[row].kind == kind) {
            return static_cast<std::uint8_t>(row);
        }
    }
    throw "no such element in the design";  // a compile-time error where it is used
}

}  // namespace detail

// The names the rules and the page's live region use. `Image1` names the drop array, whose
// element 0 is the template.
#define LAPKOR_ELEMENT(Type, name, kind) \
    inline constexpr forms::Type name{detail::rowOf(#name, Kind::kind)};
LAPKOR_ELEMENT(LabelId, Label1, Label)
LAPKOR_ELEMENT(LabelId, Label2, Label)
LAPKOR_ELEMENT(LabelId, Label3, Label)
LAPKOR_ELEMENT(LabelId, Label4, Label)
LAPKOR_ELEMENT(LabelId, Label5, Label)
LAPKOR_ELEMENT(LabelId, Label6, Label)
LAPKOR_ELEMENT(LabelId, Label7, Label)
LAPKOR_ELEMENT(LabelId, Label13, Label)
LAPKOR_ELEMENT(LabelId, Label14, Label)
LAPKOR_ELEMENT(LabelId, Label15, Label)
LAPKOR_ELEMENT(LabelId, Label16, Label)
LAPKOR_ELEMENT(LabelId, Label24, Label)
LAPKOR_ELEMENT(ImageId, Image1, Image)
LAPKOR_ELEMENT(ImageId, Image2, Image)
LAPKOR_ELEMENT(ImageId, Image3, Image)
LAPKOR_ELEMENT(TimerId, Timer1, Timer)
LAPKOR_ELEMENT(TimerId, Timer2, Timer)
#undef LAPKOR_ELEMENT

namespace detail {

// The panel's readings, each with its heading: "skóre : 12", "level : 2",
// "odkryl jsi : 20 % obrázku".
inline constexpr std::array<forms::LabelId, 2> kScoreLine{Label3, Label1};
inline constexpr std::array<forms::LabelId, 2> kLevelLine{Label4, Label5};
inline constexpr std::array<forms::LabelId, 3> kShareLine{Label14, Label15, Label16};
inline constexpr std::array<std::span<const forms::LabelId>, 3> kReadLines{kScoreLine, kLevelLine,
                                                                           kShareLine};
// The banners, front to back: "PAUZA", "WELL DONE", "GAME OVER".
inline constexpr std::array<forms::LabelId, 3> kBanners{Label24, Label13, Label2};

}  // namespace detail

inline constexpr forms::FormDesign kLapkor{
    .window = {.caption = "Form1",
               .clientWidth = 11925,
               .clientHeight = 6600,
               .backColour = kDarkGreen,
               .icon = "lapkor.ico",
               .fontFace = "MS Sans Serif"},
    .elements = kElements,
    // The play field, from the window's left edge to its right border line (`Label6`).
    .readOut = {.lines = detail::kReadLines,
                .alerts = detail::kBanners,
                .pictureName = "Hrací pole",
                .pictureDescription =
                    "Shora padají pulitry a dole je lapač, kterým je chytáte: klávesa 4 ho posouvá "
                    "doleva, 6 doprava. Klávesa p hru pozastaví a ukáže odkrytou část obrázku, "
                    "klávesa o pauzu ukončí.",
                .pictureLeft = 0,
                .pictureTop = 0,
                .pictureWidth = 6375,
                .pictureHeight = 6600},
};

}  // namespace window

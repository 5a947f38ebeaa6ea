// Draws a scene onto any canvas: the window's back colour, then every element from the back to
// the front, from the live properties of the scene and the static look of its design. Every
// front end that shows the window draws it through this, so what goes where is decided here
// once and each canvas only carries the calls out.
#pragma once

#include <optional>
#include <span>

#include "forms/drawing/canvas.h"
#include "forms/drawing/geometry.h"
#include "forms/scene.h"

namespace forms::drawing {

// Another play's catcher, shown where it stands in that play at this moment: in a race, the
// friend whose drops these are. It is a faint outline drawn on the back colour under every
// element, so that it never hides the player's own catcher or a drop.
struct Ghost {
    Twips left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Ghost&) const = default;
};
// A shade of the window's light blue, darker by a third: seen when looked for, never taken for
// a thing of the player's own play.
inline constexpr Colour kGhostColour = rgb(122, 144, 161);

struct View {
    double ratio = 1;  // device pixels to a logical pixel
    // The part of the window to cover, in logical pixels: the back colour fills it and only
    // drops inside it are drawn.
    Size area;
    // The part asked for, in device pixels; an element outside it is not drawn at all, so a
    // small repaint does not lay out every caption. Empty: everything.
    Region toDraw;
};

// The font a label of the design is drawn in, at a device pixel ratio.
TextFont textFontOf(const Font& font, std::string_view face, double ratio);

// `pictureSizes` holds the natural size of the picture of every design row, in the picture's
// own pixels (nothing where the row shows none). `ghost` is another play's catcher to show, if
// any.
void drawScene(Canvas& canvas, const Scene& scene, std::span<const Size> pictureSizes,
               const View& view, const std::optional<Ghost>& ghost = std::nullopt);

}  // namespace forms::drawing

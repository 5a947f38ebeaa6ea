#pragma once

#include <QImage>

#include <string>

namespace make_assets {

// The program icon: a generic application window, a white pane under a cyan title bar drawn at
// a slant, with a grey shadow at its lower right. The black-and-white variant has a black title
// bar and a dotted shadow.
enum class IconColours { Full, BlackAndWhite };

// The icon drawn at `size` x `size` pixels in premultiplied ARGB32 with transparent
// surroundings, its horizontal edges on whole pixels. Without anti-aliasing, for small sizes and
// for the palette images, the slanted edges step by whole pixels and every pixel is either
// transparent or a colour of the standard 16-colour palette (black or white only in the
// black-and-white variant).
QImage drawIcon(int size, IconColours colours, bool antialiased);

// The icon for launchers that cut every icon to a shape of their own (a circle, a rounded
// square): opaque `background` to the edges, the design smaller in the middle, within the
// circle of 2/5 of the size that every such mask keeps.
QImage drawMaskableIcon(int size, QColor background);

// The same design as a scalable SVG document.
std::string iconSvg();

}  // namespace make_assets

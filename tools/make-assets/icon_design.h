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
// for the palette images, the slanted edges step by whole pixels and every pixel is either transparent or a colour of the standard
// 16-colour palette (black or white only in the black-and-white variant).
QImage drawIcon(int size, IconColours colours, bool antialiased);

// The same design as a scalable SVG document.
std::string iconSvg();

}  // namespace make_assets

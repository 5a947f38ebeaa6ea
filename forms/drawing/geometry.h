// Plain rectangles and regions in whole pixels, the units every front end draws in.
#pragma once

#include <vector>

namespace forms::drawing {

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;

    bool empty() const { return width <= 0 || height <= 0; }
    bool intersects(const Rect& other) const {
        return !empty() && !other.empty() && x < other.x + other.width && other.x < x + width &&
               y < other.y + other.height && other.y < y + height;
    }
};

// A union of rectangles, which may overlap. The regions drawn here are a few rectangles: the
// squares of the drops that moved, the labels an event rewrote.
class Region {
  public:
    void add(const Rect& rect) {
        if (!rect.empty()) {
            rects_.push_back(rect);
        }
    }
    bool empty() const { return rects_.empty(); }
    bool intersects(const Rect& rect) const {
        for (const Rect& part : rects_) {
            if (part.intersects(rect)) {
                return true;
            }
        }
        return false;
    }
    const std::vector<Rect>& rects() const { return rects_; }

  private:
    std::vector<Rect> rects_;
};

}  // namespace forms::drawing

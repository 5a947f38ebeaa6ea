/*
 * Passes the drawing calls on to the page's JavaScript as plain numbers and pointers, and keeps a
 * copy of the sizes the page reports. The constructor opens the canvas first, then reads its
 * device size and registers the pictures by design row. Later the page calls back when the canvas
 * is resized or a picture arrives; each callback refreshes the stored size before it asks for a
 * redraw.
 */
#include "forms/web/canvas_target.h"

#include <utility>

#include "forms/drawing/device_grid.h"
#include "forms/web/page_callback.h"

// In library_canvas_target.js.
extern "C" {
void lapkor_canvas_open(int width, int height, forms::web::PageCallback resized, void* target);
void lapkor_canvas_device_size(int* size);
void lapkor_canvas_add_picture(int row, const char* name, int length,
                               forms::web::PageCallback arrived, void* target);
void lapkor_canvas_picture_size(int row, int* size);
void lapkor_canvas_fill(int x, int y, int width, int height, int colour);
void lapkor_canvas_text(int x, int y, int width, int height, const char* text, int length,
                        int pixels, int italic, int colour, int alignment);
void lapkor_canvas_picture(int row, int x, int y, int width, int height, int sourceX, int sourceY,
                           int sourceWidth, int sourceHeight);
void lapkor_clip_begin();
void lapkor_clip_rect(int x, int y, int width, int height);
void lapkor_clip_end();
void lapkor_unclip();
void lapkor_canvas_show();
}

namespace forms::web {

static_assert(static_cast<int>(Alignment::Left) == 0 && static_cast<int>(Alignment::Right) == 1 &&
                  static_cast<int>(Alignment::Centre) == 2,
              "the order of the text alignments in lapkor_canvas_text");

// The sizes get one entry per design row, with or without a picture, so a row number indexes them
// directly. The page is given `this` as the context of its callbacks, so the target must stay at
// the same address while they can still come.
CanvasTarget::CanvasTarget(const FormDesign& design, std::function<void()> redraw)
    : pictureSizes_(design.elements.size()),
      client_(drawing::clientSize(design)),
      redraw_(std::move(redraw)) {
    lapkor_canvas_open(client_.width, client_.height, &CanvasTarget::onResized, this);
    readDeviceSize();
    for (std::size_t row = 0; row < design.elements.size(); ++row) {
        const std::string_view picture = design.elements[row].picture;
        if (picture.empty()) {
            continue;
        }
        // The name goes with its length because a string_view need not end in a zero byte.
        lapkor_canvas_add_picture(static_cast<int>(row), picture.data(),
                                  static_cast<int>(picture.size()), &CanvasTarget::onPictureArrived,
                                  this);
        // A picture that is already there gets its size now; one still to come stays at 0 × 0
        // until onPictureArrived() reads it again.
        readPictureSize(row);
    }
}

// Only the first call reaches the page, so it can be made after every whole frame.
void CanvasTarget::drawnWhole() {
    if (!shown_) {
        shown_ = true;
        lapkor_canvas_show();
    }
}

int CanvasTarget::onResized(void* target, int) {
    auto& self = *static_cast<CanvasTarget*>(target);
    // The size is read first because the redraw takes its scale from ratio(): a client width of
    // 400 on 600 device pixels gives 1.5.
    self.readDeviceSize();
    self.redraw_();
    return 0;
}

// `row` is the design row given when the picture was added, so it finds the right entry however
// late or out of order pictures arrive.
int CanvasTarget::onPictureArrived(void* target, int row) {
    auto& self = *static_cast<CanvasTarget*>(target);
    self.readPictureSize(static_cast<std::size_t>(row));
    self.redraw_();
    return 0;
}

void CanvasTarget::readPictureSize(std::size_t row) {
    int size[2] = {0, 0};
    lapkor_canvas_picture_size(static_cast<int>(row), size);
    pictureSizes_[row] = {size[0], size[1]};
}

void CanvasTarget::readDeviceSize() {
    int size[2] = {0, 0};
    lapkor_canvas_device_size(size);
    device_ = {size[0], size[1]};
}

// The rectangles are handed over one by one between begin and end, so that they make up a single
// clip. Each clip() is paired with an unclip() before the next whole frame.
void CanvasTarget::clip(const drawing::Region& region) {
    lapkor_clip_begin();
    for (const drawing::Rect& rect : region.rects()) {
        lapkor_clip_rect(rect.x, rect.y, rect.width, rect.height);
    }
    lapkor_clip_end();
}

void CanvasTarget::unclip() {
    lapkor_unclip();
}

void CanvasTarget::fillRect(const drawing::Rect& rect, Colour colour) {
    lapkor_canvas_fill(rect.x, rect.y, rect.width, rect.height, static_cast<int>(colour));
}

void CanvasTarget::drawText(const drawing::Rect& rect, std::string_view text,
                            const drawing::TextFont& font, Colour colour, Alignment alignment) {
    // The length counts UTF-8 bytes, not characters, and the alignment goes as its number, so
    // Centre arrives as 2.
    lapkor_canvas_text(rect.x, rect.y, rect.width, rect.height, text.data(),
                       static_cast<int>(text.size()), font.pixels, font.italic ? 1 : 0,
                       static_cast<int>(colour), static_cast<int>(alignment));
}

void CanvasTarget::drawPicture(std::size_t row, const drawing::Rect& destination,
                               const drawing::Rect& source) {
    lapkor_canvas_picture(static_cast<int>(row), destination.x, destination.y, destination.width,
                          destination.height, source.x, source.y, source.width, source.height);
}

}  // namespace forms::web

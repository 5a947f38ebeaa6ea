// The scene: the live properties of the window and its elements, made from a design and then
// read and written by the rules. A read gives the value last written, else the design value.
// Every write that changes something marks the scene as changed, so a back end that draws
// knows when to draw again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/design.h"
#include "forms/timers.h"

namespace forms {

class Scene;

namespace detail {

// A write to a field of the scene: it marks the scene changed only when the value differs.
template <typename T>
void change(T& field, T value, bool& changed) {
    if (field != value) {
        field = value;
        changed = true;
    }
}

}  // namespace detail

// A label, an image or a shape.
class Element {
  public:
    Twips left() const { return left_; }
    Twips top() const { return top_; }
    Twips width() const { return width_; }
    Twips height() const { return height_; }
    bool visible() const { return visible_; }
    const std::string& caption() const { return caption_; }

    void setLeft(Twips left) { detail::change(left_, left, *changed_); }
    void setTop(Twips top) { detail::change(top_, top, *changed_); }
    void setHeight(Twips height) { detail::change(height_, height, *changed_); }
    void setVisible(bool visible) { detail::change(visible_, visible, *changed_); }
    void setCaption(std::string_view caption);

  private:
    friend class Scene;
    Element(const ElementDesign& design, bool& changed);

    Twips left_, top_, width_, height_;
    bool visible_;
    std::string caption_;
    bool* changed_;
};

// Elements 1 and up of an image array, each made as a hidden copy of element 0 and drawn with
// element 0's picture, size and stretching. Kept as flat columns: a play makes tens of
// thousands of them and the drop step visits every one on every tick.
class ImageArray {
  public:
    // The most elements a 16-bit index can reach.
    static constexpr std::int16_t kMaxIndex = 32767;

    // The highest index in use; elements 1 to count() exist.
    std::int16_t count() const { return static_cast<std::int16_t>(top_.size()); }
    // Makes element n, which must be the next free index, as a hidden copy of element 0.
    void create(std::int16_t n);

    Twips left(std::int16_t n) const { return left_[slot(n)]; }
    Twips top(std::int16_t n) const { return top_[slot(n)]; }
    bool visible(std::int16_t n) const { return visible_[slot(n)] != 0; }
    void setLeft(std::int16_t n, Twips left) { detail::change(left_[slot(n)], left, *changed_); }
    void setTop(std::int16_t n, Twips top);
    void setVisible(std::int16_t n, bool visible) {
        detail::change(visible_[slot(n)], static_cast<std::uint8_t>(visible), *changed_);
    }

    // Moves the tops of elements 1 to n, each to `moved(top)`, in one pass that the compiler
    // can vectorise. `moved` must move no top up and none past another, as a fall by the same
    // distance for every element does, so that the order of the tops stays as it was.
    template <typename Move>
    void moveTops(std::int16_t n, Move&& moved) {
        for (Twips& top : std::span(top_).first(static_cast<std::size_t>(n))) {
            top = moved(top);
        }
        *changed_ = true;
    }

    // The slots (index - 1) of the only elements whose tops can pass both `reached`, a test
    // that every top below (greater than) one that passes passes too, and `notPast`, which
    // every top above one that passes passes too. While each element stands at or below every
    // later one, as drops made one after another at the same top and moved alike do, those are
    // one run found by halving; otherwise the run is every slot.
    template <typename Reached, typename NotPast>
    std::pair<std::size_t, std::size_t> slotsWithTopsBetween(Reached&& reached,
                                                             NotPast&& notPast) const {
        if (!descending_) {
            return {0, top_.size()};
        }
        const auto begin = std::partition_point(top_.begin(), top_.end(),
                                                [&](Twips top) { return !notPast(top); });
        const auto end = std::partition_point(begin, top_.end(), reached);
        return {static_cast<std::size_t>(begin - top_.begin()),
                static_cast<std::size_t>(end - top_.begin())};
    }

    std::span<const Twips> tops() const { return top_; }
    std::span<const Twips> lefts() const { return left_; }
    std::span<const std::uint8_t> visibles() const { return visible_; }

  private:
    friend class Scene;
    ImageArray(const Element& element0, bool& changed);
    static std::size_t slot(std::int16_t n) { return static_cast<std::size_t>(n - 1); }

    // Whether the element of `slot` stands at or above the one before it; true at either end of
    // the column, and false next to a NaN, which is in no order.
    bool descendsAt(std::size_t slot) const;

    const Element* element0_;
    std::vector<Twips> left_, top_;
    std::vector<std::uint8_t> visible_;
    bool* changed_;
    // Whether each element stands at or below every later one, kept at every write.
    bool descending_ = true;
};

struct WindowState {
    // The outer width, frame included; the rules only ever use it in differences.
    Twips width = 0;
    Colour backColour = 0;
};

class Scene {
  public:
    explicit Scene(const FormDesign& design);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const FormDesign& design() const { return design_; }

    WindowState& window() { return window_; }
    const WindowState& window() const { return window_; }
    void setBackColour(Colour colour);

    Element& operator[](LabelId id) { return elements_[id.row]; }
    Element& operator[](ImageId id) { return elements_[id.row]; }
    const Element& operator[](LabelId id) const { return elements_[id.row]; }
    const Element& operator[](ImageId id) const { return elements_[id.row]; }
    Timer& operator[](TimerId id) { return timers_[id]; }
    const Timer& operator[](TimerId id) const { return timers_[id]; }

    // Elements 1 and up of the image array whose element 0 is `id`.
    ImageArray& array(ImageId id);
    const ImageArray& array(ImageId id) const;

    // Every element by its row in the design, for drawing and inspection; timers are not
    // drawn and have no entry here that means anything.
    const Element& element(std::size_t row) const { return elements_[row]; }

    TimerSchedule& timers() { return timers_; }
    const TimerSchedule& timers() const { return timers_; }

    // Whether anything has been written since the last call.
    bool takeChanged();

  private:
    const FormDesign& design_;
    bool changed_ = true;
    WindowState window_;
    std::vector<Element> elements_;
    std::vector<std::pair<std::uint8_t, ImageArray>> arrays_;
    TimerSchedule timers_;
};

}  // namespace forms

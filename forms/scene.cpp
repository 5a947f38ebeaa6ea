/*
 * Builds the live elements and image arrays from a design and carries out the writes that need
 * more than a plain assignment. Elements, arrays and the scene share one flag, `changed_`: writes
 * set it through a pointer or directly, and `takeChanged` reads and clears it.
 */
#include "forms/scene.h"

#include <stdexcept>

namespace forms {

Element::Element(const ElementDesign& design, bool& changed)
    : left_(design.left),
      top_(design.top),
      width_(design.width),
      height_(design.height),
      visible_(design.visible),
      caption_(design.caption),
      changed_(&changed) {}

void Element::setCaption(std::string_view caption) {
    if (caption_ != caption) {
        caption_.assign(caption);
        *changed_ = true;
    }
}

ImageArray::ImageArray(const Element& element0, bool& changed)
    : element0_(&element0), changed_(&changed) {
    // Reserved up front so that the columns never move or double while a play runs.
    left_.reserve(kMaxIndex);
    top_.reserve(kMaxIndex);
    visible_.reserve(kMaxIndex);
}

void ImageArray::create(std::int16_t n) {
    // Compared as int: with 32767 elements the next index is 32768, which no 16-bit `n` equals, so
    // a full array throws here too.
    if (n != count() + 1) {
        throw std::invalid_argument("image array elements are made in index order");
    }
    left_.push_back(element0_->left());
    top_.push_back(element0_->top());
    visible_.push_back(0);
    // Only the new last slot needs testing, as the earlier pairs were tested when written. Once
    // false, the flag stays false.
    descending_ = descending_ && descendsAt(top_.size() - 1);
    *changed_ = true;
}

void ImageArray::setTop(std::int16_t n, Twips top) {
    detail::change(top_[slot(n)], top, *changed_);
    // A new top can break the order with either neighbour. With tops 500, 300, 100, setting
    // element 2 to 50 passes against 500 but fails against 100, and searches then cover every
    // slot.
    descending_ = descending_ && descendsAt(slot(n)) && descendsAt(slot(n) + 1);
}

bool ImageArray::descendsAt(std::size_t slot) const {
    return slot == 0 || slot == top_.size() || top_[slot - 1] >= top_[slot];
}

Scene::Scene(const FormDesign& design)
    : design_(design),
      window_{design.window.clientWidth, design.window.backColour},
      timers_(design) {
    elements_.reserve(design.elements.size());
    for (const ElementDesign& element : design.elements) {
        elements_.push_back(Element(element, changed_));
    }
    // A second pass, once `elements_` has stopped growing, because each array keeps a pointer to
    // its element 0 there.
    for (std::size_t row = 0; row < design.elements.size(); ++row) {
        if (design.elements[row].indexed) {
            arrays_.emplace_back(static_cast<std::uint8_t>(row),
                                 ImageArray(elements_[row], changed_));
        }
    }
}

void Scene::setBackColour(Colour colour) {
    if (window_.backColour != colour) {
        window_.backColour = colour;
        changed_ = true;
    }
}

ImageArray& Scene::array(ImageId id) {
    for (auto& [row, array] : arrays_) {
        if (row == id.row) {
            return array;
        }
    }
    throw std::out_of_range("that image is not element 0 of an array");
}

const ImageArray& Scene::array(ImageId id) const {
    // The cast only shares the search; `array` itself writes nothing, and the result is const
    // again.
    return const_cast<Scene*>(this)->array(id);
}

// The flag starts out true, so the first call reports a change even before any write.
bool Scene::takeChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

}  // namespace forms

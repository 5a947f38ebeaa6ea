/*
 * Tells a window what to repaint by comparing the scene and the ghost with what was last drawn.
 * drawnWhole sets that baseline; takeDamage answers from it and moves it forward, so a region it
 * returns must really be drawn.
 */
#include "forms/drawing/shown_form.h"

#include <algorithm>
#include <utility>

#include "forms/drawing/device_grid.h"

namespace forms::drawing {

ShownForm::ShownForm(Form& form, WakeUps& wakeUps, Typed typed)
    : form_(form),
      wakeUps_(wakeUps),
      typed_(std::move(typed)),
      damage_(form.scene(), clientSize(form.scene().design())) {}

ShownForm ShownForm::play(Form& form, std::span<const std::int16_t> commandKeys) {
    // The lambda keeps a reference to the form and a view of the keys, so both must outlive the
    // result. Every character reaches the form; the search only decides the return value.
    return {form, form, [&form, commandKeys](std::int16_t character) {
                form.keyPress(character);
                return std::find(commandKeys.begin(), commandKeys.end(), character) !=
                       commandKeys.end();
            }};
}

void ShownForm::drawnWhole(Size area) {
    form_.scene().takeChanged();
    damage_.take(form_.scene(), area);
    ghostDrawn_ = ghost();
}

std::optional<Region> ShownForm::takeDamage(Size area) {
    const bool changed = form_.scene().takeChanged();
    const std::optional<Ghost> ghostNow = ghost();
    if (!changed && ghostNow == ghostDrawn_) {
        return std::nullopt;
    }
    Region damage = changed ? damage_.take(form_.scene(), area) : Region{};
    // The ghost is drawn under everything, so where it was and where it is are drawn whole.
    if (ghostNow != ghostDrawn_) {
        // A ghost that has just appeared adds only its new rectangle, one that has gone only its
        // old.
        for (const std::optional<Ghost>& ghost : {ghostDrawn_, ghostNow}) {
            if (ghost) {
                damage.add(pixelsOf(ghost->left, ghost->top, ghost->width, ghost->height));
            }
        }
    }
    ghostDrawn_ = ghostNow;
    return damage;
}

}  // namespace forms::drawing

/*
 * Ties a form's scene to the record of what was last drawn, which drawnWhole and takeDamage both
 * bring up to date.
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
    // The lambda copies the span, not the keys, so their array must outlive the ShownForm.
    return {form, form, [&form, commandKeys](std::int16_t character) {
                form.keyPress(character);
                return std::find(commandKeys.begin(), commandKeys.end(), character) !=
                       commandKeys.end();
            }};
}

void ShownForm::drawnWhole(Size area) {
    // Clears the change mark, so that the next takeDamage does not answer for what was just drawn.
    form_.scene().takeChanged();
    damage_.take(form_.scene(), area);
}

std::optional<Region> ShownForm::takeDamage(Size area) {
    if (!form_.scene().takeChanged()) {
        return std::nullopt;
    }
    return damage_.take(form_.scene(), area);
}

}  // namespace forms::drawing

// The window of a form: shows the scene, turns typed characters into KeyPress events and
// runs the timers; or, watching a recording, shows its scene and hands what is typed to the
// watching. It makes no element of its own, so no child ever takes the focus.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "forms/drawing/scene_damage.h"
#include "forms/form.h"
#include "forms/qt/pictures.h"
#include "forms/qt/timer_driver.h"

namespace forms::qt {

class FormWindow final : public QWidget {
  public:
    // The form has raised Load already; the timers start now.
    FormWindow(Form& form, const Clock& clock, const Pictures& pictures);

    // Where the characters typed in the window go.
    using Typed = std::function<void(std::int16_t character)>;
    // Shows `form`'s scene, sleeps for `wakeUps` and hands every typed character to `typed`.
    FormWindow(Form& form, WakeUps& wakeUps, Typed typed, const Clock& clock,
               const Pictures& pictures);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Draws again what the event changed, and follows any change of the timers.
    void afterEvent();

    Form& form_;
    Typed typed_;
    const Pictures& pictures_;
    drawing::SceneDamage damage_;
    TimerDriver timers_;
};

}  // namespace forms::qt

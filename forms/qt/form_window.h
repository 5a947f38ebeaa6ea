// The window of a form: shows the scene of what it is given (the play, or a recording being
// watched), hands it every character typed and runs what it wakes for. It makes no element of
// its own, so no child ever takes the focus; a screen reader reads it through its read-out.
#pragma once

#include <QWidget>

#include "forms/drawing/shown_form.h"
#include "forms/form.h"
#include "forms/qt/pictures.h"
#include "forms/qt/timer_driver.h"
#include "forms/qt/window_read_out.h"

namespace forms::qt {

class FormWindow final : public QWidget {
  public:
    // The shown form has raised Load already; what it wakes for runs from now on.
    FormWindow(drawing::ShownForm shown, const Clock& clock, const Pictures& pictures);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Follows the scale of the screen the window is on; see matchScreenScale.
    void followScreen(QScreen* screen);
    // Makes the window's buffers anew at its screen's scale where Qt left them at the old one.
    void matchScreenScale();
    // Draws again what the event changed, and follows any change of the timers.
    void afterEvent();

    drawing::ShownForm shown_;
    const Pictures& pictures_;
    TimerDriver timers_;
    WindowReadOut readOut_;
    QMetaObject::Connection screenGeometry_;
    QMetaObject::Connection screenDpi_;
};

}  // namespace forms::qt

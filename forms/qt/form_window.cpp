#include "forms/qt/form_window.h"

#include <QKeyEvent>
#include <QPainter>
#include <utility>

#include "forms/drawing/device_grid.h"
#include "forms/qt/event_loop.h"
#include "forms/qt/qgeometry.h"
#include "forms/qt/qstring.h"
#include "forms/qt/scene_painter.h"

namespace forms::qt {

FormWindow::FormWindow(Form& form, const Clock& clock, const Pictures& pictures)
    : FormWindow(
          form, form, [&form](std::int16_t character) { form.keyPress(character); }, clock,
          pictures) {}

FormWindow::FormWindow(Form& form, WakeUps& wakeUps, Typed typed, const Clock& clock,
                       const Pictures& pictures)
    : form_(form),
      typed_(std::move(typed)),
      pictures_(pictures),
      damage_(form.scene(), drawing::clientSize(form.scene().design())),
      timers_(wakeUps, clock, [this] { afterEvent(); }) {
    const FormDesign& design = form.scene().design();
    setWindowTitle(toQString(design.window.caption));
    setWindowIcon(pictures.icon);
    // Opened at the client area's size; resizing later moves and scales nothing.
    resize(toQSize(drawing::clientSize(design)));
    // The painter covers every pixel, so Qt need not clear the window first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    afterEvent();
}

void FormWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, form_.scene(), pictures_, size());
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    // One KeyPress per character typed, auto-repeat included: "4" comes as the same text from
    // the main row and from the keypad with Num Lock on.
    const QString text = event->text();
    if (text.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    runHandler([&] {
        for (const QChar character : text) {
            typed_(static_cast<std::int16_t>(character.unicode()));
            afterEvent();
        }
    });
}

void FormWindow::afterEvent() {
    if (form_.scene().takeChanged()) {
        update(toQRegion(damage_.take(form_.scene(), fromQSize(size()))));
    }
    timers_.rearm();
}

}  // namespace forms::qt

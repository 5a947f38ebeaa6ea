/*
 * Filters the events of the whole application and moves the catcher whenever a timer event passes.
 */
#include "live_steering.h"

#include <QCoreApplication>
#include <QEvent>

#include "autoplayer.h"

namespace long_play {

LiveSteering::LiveSteering(forms::Form& form, const logic::Lapkor& rules, QObject* parent)
    : QObject(parent), form_(form), rules_(rules) {
    // The application object must exist before this constructor runs.
    QCoreApplication::instance()->installEventFilter(this);
}

bool LiveSteering::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Timer) {
        steerCatcher(form_, rules_.module1().Score);
    }
    // The base class returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

}  // namespace long_play

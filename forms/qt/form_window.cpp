#include "forms/qt/form_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <utility>

#include "forms/drawing/device_grid.h"
#include "forms/qt/event_loop.h"
#include "forms/qt/qgeometry.h"
#include "forms/qt/qstring.h"
#include "forms/qt/scene_painter.h"

namespace forms::qt {

FormWindow::FormWindow(drawing::ShownForm shown, const Clock& clock, const Pictures& pictures)
    : shown_(std::move(shown)),
      pictures_(pictures),
      timers_(shown_.wakeUps(), clock, [this] { afterEvent(); }),
      readOut_(*this, shown_.form().scene()) {
    const FormDesign& design = shown_.form().scene().design();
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
    paint(painter, shown_.form().scene(), pictures_, size(), shown_.ghost());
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
            shown_.type(static_cast<std::int16_t>(character.unicode()));
            afterEvent();
        }
    });
}

void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWindow* window = windowHandle();
    if (!screenGeometry_ && window != nullptr) {
        connect(window, &QWindow::screenChanged, this, &FormWindow::followScreen,
                Qt::UniqueConnection);
        followScreen(window->screen());
    }
}

void FormWindow::followScreen(QScreen* screen) {
    disconnect(screenGeometry_);
    disconnect(screenDpi_);
    if (screen == nullptr) {
        return;
    }
    // A Wayland output's new scale comes with its new logical size, or new dots per inch.
    screenGeometry_ = connect(screen, &QScreen::geometryChanged, this,
                              &FormWindow::matchScreenScale, Qt::QueuedConnection);
    screenDpi_ = connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                         &FormWindow::matchScreenScale, Qt::QueuedConnection);
    matchScreenScale();
}

void FormWindow::matchScreenScale() {
    QWindow* window = windowHandle();
    if (window == nullptr || window->handle() == nullptr || !isVisible() ||
        window->devicePixelRatio() == window->screen()->devicePixelRatio() ||
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return;
    }
    // Qt 6.4's Wayland window takes its buffer scale when it is made and changes it only when it
    // enters another output, so an output's live change of scale would leave it enlarged, blurred:
    // it is made anew.
    hide();
    window->destroy();
    show();
}

void FormWindow::afterEvent() {
    if (const auto damage = shown_.takeDamage(fromQSize(size()))) {
        // Drawn and sent at once, within the wake-up: update() would post the repaint for later,
        // and the event loop would go round once more for it at every step (waking itself
        // through its event file descriptor and polling again). The handler has ended, so the
        // scene drawn is the one it left.
        repaint(toQRegion(*damage));
        readOut_.follow();
    }
    timers_.rearm();
}

}  // namespace forms::qt

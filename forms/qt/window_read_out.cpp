/*
 * Answers an accessibility reader's questions about a window that paints its own contents, and
 * announces changes to it. A factory registered with Qt gives one interface to a window that has a
 * read-out and one to each of its parts. Questions run from those interfaces back into the
 * read-out, which works out names, rectangles and visibility from the scene each time, so no text
 * or position is stored here. Announcements go the other way: after an event, follow() has told_
 * pick out what changed and sends Qt an event for each such part.
 */
#include "forms/qt/window_read_out.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QWidget>
#include <algorithm>

#include "forms/drawing/device_grid.h"
#include "forms/qt/qgeometry.h"
#include "forms/qt/qstring.h"

namespace forms::qt {

namespace {

using Part = WindowReadOut::Part;

// The window's own read-out, while it has one.
const WindowReadOut* readOutOf(const QObject* object) {
    // The factory below casts the object to QWidget once a read-out is found, and this test is
    // what makes that cast valid.
    if (!object->isWidgetType()) {
        return nullptr;
    }
    // The read-out is among the children because its constructor passes the window to QObject as
    // the parent.
    for (const QObject* child : object->children()) {
        if (const auto* readOut = dynamic_cast<const WindowReadOut*>(child)) {
            return readOut;
        }
    }
    return nullptr;
}

// The window that has a read-out: its children are the read-out's parts. The read-out goes
// before the window does, so it is looked up at every question, never held.
class WindowAccessible final : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(parts().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto shown = parts();
        if (index < 0 || index >= static_cast<int>(shown.size())) {
            return nullptr;
        }
        // Qt keeps the interface it makes for an object and returns it again, so asking twice for
        // a part gives the same one. The const_cast is there because Qt takes a plain QObject
        // pointer; the part is not changed.
        return QAccessible::queryAccessibleInterface(const_cast<Part*>(shown[index]));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // An index is a place in the list of parts shown now, not the part's own index(); a hidden
        // alert gives -1.
        const auto shown = parts();
        const auto found = std::find(shown.begin(), shown.end(), child->object());
        return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
    }
    // The alerts lie over the picture, so the last part found there is the one in front.
    QAccessibleInterface* childAt(int x, int y) const override {
        const auto shown = parts();
        const auto found = std::find_if(shown.rbegin(), shown.rend(), [&](const Part* part) {
            return part->readOut().screenRect(*part).contains(x, y);
        });
        // Turns the reverse iterator back into a forward index: with three parts and the last one
        // hit, rend - found is 3 and the index is 2.
        return found == shown.rend() ? nullptr : child(static_cast<int>(shown.rend() - found - 1));
    }

  private:
    std::vector<const Part*> parts() const {
        const WindowReadOut* readOut = readOutOf(object());
        // With the read-out gone the window has no children, so the questions above answer 0, null
        // or -1.
        return readOut != nullptr ? readOut->shownParts() : std::vector<const Part*>{};
    }
};

// A line of text, an alert or the picture, read from the scene whenever it is asked.
class PartAccessible final : public QAccessibleObject {
  public:
    explicit PartAccessible(Part* part) : QAccessibleObject(part), part_(*part) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(&part_.readOut().window());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QWindow* window() const override { return part_.readOut().window().windowHandle(); }
    QRect rect() const override { return part_.readOut().screenRect(part_); }
    QString text(QAccessible::Text text) const override {
        switch (text) {
            case QAccessible::Name:
                return part_.readOut().name(part_);
            case QAccessible::Description:
                return part_.readOut().description(part_);
            default:
                return {};
        }
    }
    QAccessible::Role role() const override {
        switch (part_.kind()) {
            case Part::Kind::Line:
                return QAccessible::StaticText;
            // A notification, as browsers expose a page's alert to AT-SPI: Orca speaks one as it
            // shows, where it takes an alert for a dialog box of its own.
            case Part::Kind::Alert:
                return QAccessible::Notification;
            case Part::Kind::Picture:
                return QAccessible::Graphic;
        }
        return QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

  private:
    const Part& part_;
};

// Qt may ask this about any object, and null leaves the object to Qt's other factories. Parts are
// told by dynamic_cast, since Part declares no meta-object of its own and its class name would not
// tell it apart. Qt owns the interface returned.
QAccessibleInterface* readOutAccessible(const QString&, QObject* object) {
    if (auto* part = dynamic_cast<Part*>(object)) {
        return new PartAccessible(part);
    }
    if (readOutOf(object) != nullptr) {
        return new WindowAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

void tell(QObject* part, QAccessible::Event what) {
    QAccessibleEvent event(part, what);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

// `index` counts within the design's lines or alerts, according to `kind`; the picture passes 0,
// which is not used.
WindowReadOut::Part::Part(WindowReadOut& readOut, Kind kind, std::size_t index)
    : readOut_(readOut), kind_(kind), index_(index) {}

WindowReadOut::WindowReadOut(QWidget& window, const Scene& scene)
    : QObject(&window), window_(window), scene_(scene), told_(scene) {
    // A static initializer runs once in the process, so further windows share the one factory.
    static const bool installed = [] {
        QAccessible::installFactory(readOutAccessible);
        return true;
    }();
    static_cast<void>(installed);
    const ReadOutDesign& design = scene.design().readOut;
    // A design with no picture name has no picture part, and picture_ stays null.
    if (!design.pictureName.empty()) {
        picture_ = std::make_unique<Part>(*this, Part::Kind::Picture, 0);
    }
    for (std::size_t line = 0; line < design.lines.size(); ++line) {
        lines_.push_back(std::make_unique<Part>(*this, Part::Kind::Line, line));
    }
    for (std::size_t alert = 0; alert < design.alerts.size(); ++alert) {
        // Alerts hidden at the start get a part too, so that place in alerts_ equals place in the
        // design, which follow() and alertShown() rely on.
        alerts_.push_back(std::make_unique<Part>(*this, Part::Kind::Alert, alert));
    }
}

void WindowReadOut::follow() {
    // told_ is not consulted while no reader is active.
    if (!QAccessible::isActive()) {
        return;
    }
    told_.tell([this](std::size_t line) { tell(lines_[line].get(), QAccessible::NameChanged); },
               [this](std::size_t alert, bool shown) {
                   QObject* part = alerts_[alert].get();
                   if (shown) {
                       // A new child of the window, now showing, which AT-SPI's screen readers
                       // speak; the alert event is what other platforms' readers wait for.
                       tell(part, QAccessible::ObjectCreated);
                       tell(part, QAccessible::ObjectShow);
                       tell(part, QAccessible::Alert);
                   } else {
                       // The reverse of the order used for showing. Only the reader is told of a
                       // destruction: the Part stays in alerts_ for the next time the alert shows.
                       tell(part, QAccessible::ObjectHide);
                       tell(part, QAccessible::ObjectDestroyed);
                   }
               });
}

// Alerts come last, so one that comes or goes never shifts the index of the picture or a line.
// With a picture, two lines and only the second alert shown, that alert is child 3.
std::vector<const WindowReadOut::Part*> WindowReadOut::shownParts() const {
    std::vector<const Part*> parts;
    if (picture_) {
        parts.push_back(picture_.get());
    }
    for (const auto& line : lines_) {
        parts.push_back(line.get());
    }
    for (std::size_t alert = 0; alert < alerts_.size(); ++alert) {
        if (alertShown(alert)) {
            parts.push_back(alerts_[alert].get());
        }
    }
    return parts;
}

QString WindowReadOut::name(const Part& part) const {
    const ReadOutDesign& design = scene_.design().readOut;
    switch (part.kind()) {
        case Part::Kind::Line:
            return toQString(readOutLine(scene_, design.lines[part.index()]));
        case Part::Kind::Alert:
            return toQString(scene_[design.alerts[part.index()]].caption());
        case Part::Kind::Picture:
            return toQString(design.pictureName);
    }
    return {};
}

QString WindowReadOut::description(const Part& part) const {
    return part.kind() == Part::Kind::Picture
               ? toQString(scene_.design().readOut.pictureDescription)
               : QString();
}

QRect WindowReadOut::screenRect(const Part& part) const {
    const ReadOutDesign& design = scene_.design().readOut;
    // A ratio of 1 keeps the rectangles in logical pixels, the unit mapToGlobal works in below.
    const drawing::DeviceGrid logical(1.0);
    const auto rectOf = [&](LabelId label) {
        const Element& element = scene_[label];
        return toQRect(
            logical.rect(element.left(), element.top(), element.width(), element.height()));
    };
    QRect rect;
    switch (part.kind()) {
        case Part::Kind::Line:
            for (const LabelId label : design.lines[part.index()]) {
                // Uniting with a null rectangle gives the other one, so the first label sets the
                // start and the window's corner is not drawn in. Labels at x 10 to 30 and 40 to 70
                // give one rectangle from 10 to 70, gap included.
                rect |= rectOf(label);
            }
            break;
        case Part::Kind::Alert:
            rect = rectOf(design.alerts[part.index()]);
            break;
        case Part::Kind::Picture:
            rect = toQRect(logical.rect(design.pictureLeft, design.pictureTop, design.pictureWidth,
                                        design.pictureHeight));
            break;
    }
    // The window's place is asked for each time, so the answer stays right after the window has
    // moved.
    return rect.translated(window_.mapToGlobal(QPoint(0, 0)));
}

bool WindowReadOut::alertShown(std::size_t alert) const {
    return scene_[scene_.design().readOut.alerts[alert]].visible();
}

}  // namespace forms::qt

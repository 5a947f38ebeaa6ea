// The window as a screen reader finds it, through Qt's accessibility (AT-SPI on Linux). The
// window paints its scene itself, so Qt sees no element inside it: this gives the window the
// parts its design's read-out names (lines of text made of captions, the alerts while they are
// shown, a picture for the rest), each read from the scene when asked, and tells the reader
// when what it reads changes. It draws nothing and writes nothing to the scene.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

#include "forms/read_out.h"
#include "forms/scene.h"

class QWidget;

namespace forms::qt {

class WindowReadOut final : public QObject {
  public:
    // One part of the window: a line, an alert or the picture.
    class Part final : public QObject {
      public:
        enum class Kind { Line, Alert, Picture };
        Part(WindowReadOut& readOut, Kind kind, std::size_t index);
        const WindowReadOut& readOut() const { return readOut_; }
        Kind kind() const { return kind_; }
        std::size_t index() const { return index_; }

      private:
        WindowReadOut& readOut_;
        Kind kind_;
        std::size_t index_;
    };

    // Reads `scene` on behalf of `window`, which must outlive it; nothing is asked of Qt's
    // accessibility until a reader asks.
    WindowReadOut(QWidget& window, const Scene& scene);

    // After an event that changed the scene: tells the reader of every line whose text changed
    // and every alert that came or went. Returns at once while no reader is active.
    void follow();

    QWidget& window() const { return window_; }
    // The parts the reader finds now, in reading order: the picture, the lines, the alerts shown.
    std::vector<const Part*> shownParts() const;
    QString name(const Part& part) const;
    QString description(const Part& part) const;
    // Where the part is on the screen.
    QRect screenRect(const Part& part) const;

  private:
    bool alertShown(std::size_t alert) const;

    QWidget& window_;
    const Scene& scene_;
    std::unique_ptr<Part> picture_;
    std::vector<std::unique_ptr<Part>> lines_;
    std::vector<std::unique_ptr<Part>> alerts_;
    ToldReadOut told_;
};

}  // namespace forms::qt

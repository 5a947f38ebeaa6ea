// The design's read-out of a scene (design.h's ReadOutDesign) as a screen reader is told it:
// each line's text, and what changed since the reader was last told. Every back end that
// speaks to a reader can follow a play with it; it writes nothing to the scene.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "forms/scene.h"

namespace forms {

// The captions of `labels` side by side: "skóre : 12".
std::string readOutLine(const Scene& scene, std::span<const LabelId> labels);

class ToldReadOut {
  public:
    // The reader has been told the scene as it stands now.
    explicit ToldReadOut(const Scene& scene);

    // Calls `lineChanged(line)` for each line whose captions changed since it was last told, and
    // `alertChanged(alert, shown)` for each alert that came or went; all are told now. Nothing
    // is made or copied while nothing changed.
    template <typename LineChanged, typename AlertChanged>
    void tell(LineChanged&& lineChanged, AlertChanged&& alertChanged) {
        const ReadOutDesign& design = scene_.design().readOut;
        for (std::size_t line = 0; line < design.lines.size(); ++line) {
            if (tellLine(line)) {
                lineChanged(line);
            }
        }
        for (std::size_t alert = 0; alert < design.alerts.size(); ++alert) {
            const bool shown = scene_[design.alerts[alert]].visible();
            if (shown != shown_[alert]) {
                shown_[alert] = shown;
                alertChanged(alert, shown);
            }
        }
    }

  private:
    // Whether the line's captions differ from those told, which then become them.
    bool tellLine(std::size_t line);

    const Scene& scene_;
    std::vector<std::vector<std::string>> captions_;
    std::vector<bool> shown_;
};

}  // namespace forms

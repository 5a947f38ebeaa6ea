/*
 * Builds the spoken text of a read-out line and keeps the copy of captions and alert states that a
 * reader was last told. The constructor fills that copy from the scene, and each later tellLine()
 * compares one line with it and brings it up to date.
 */
#include "forms/read_out.h"

namespace forms {

std::string readOutLine(const Scene& scene, std::span<const LabelId> labels) {
    std::string text;
    for (const LabelId label : labels) {
        // The space depends on the text so far, so empty captions at the start add none: "", "12"
        // gives "12".
        text += (text.empty() ? "" : " ") + scene[label].caption();
    }
    return text;
}

ToldReadOut::ToldReadOut(const Scene& scene) : scene_(scene) {
    const ReadOutDesign& design = scene.design().readOut;
    for (std::size_t line = 0; line < design.lines.size(); ++line) {
        // The row of empty strings must exist before tellLine() indexes it; its answer is dropped,
        // as this first filling is no change to report.
        captions_.emplace_back(design.lines[line].size());
        tellLine(line);
    }
    for (const LabelId alert : design.alerts) {
        shown_.push_back(scene[alert].visible());
    }
}

bool ToldReadOut::tellLine(std::size_t line) {
    const auto labels = scene_.design().readOut.lines[line];
    bool changed = false;
    // The loop goes on past the first difference, or a later caption changed at the same time
    // would be reported again next time.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string& caption = scene_[labels[i]].caption();
        if (captions_[line][i] != caption) {
            captions_[line][i] = caption;
            changed = true;
        }
    }
    return changed;
}

}  // namespace forms

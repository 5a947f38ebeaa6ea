/*
 * Builds a recording's text by appending to the caller's string, with the command made separately
 * and passed in.
 */
#include "replay/event_lines.h"

#include "forms/decimal.h"

namespace replay {

std::string eventCommand(const forms::FormDesign& design, const RecordedEvent::Event& event) {
    if (std::holds_alternative<script::Load>(event)) {
        return "load";
    }
    if (const auto* key = std::get_if<script::Key>(&event)) {
        return "key " + std::to_string(key->code);
    }
    // Load and Key are ruled out above, so the event must be a Tick here; `std::get` would throw
    // otherwise.
    return timerCommand(design, std::get<script::Tick>(event).timer);
}

void appendEventLines(std::string& text, forms::Millis time, std::span<const double> draws,
                      std::string_view command) {
    if (time != RecordedEvent::kNoTime) {
        text += timeComment(time);
        text += '\n';
    }
    // The draws come before the command whose handler uses them, in the order they were made.
    for (const double draw : draws) {
        text += "random ";
        text += forms::writeDecimal(draw);
        text += '\n';
    }
    text += command;
    text += '\n';
}

}  // namespace replay

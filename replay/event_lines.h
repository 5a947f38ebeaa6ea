// The lines of one event of a recording, written alike by the recorder as the play goes and by
// a link as it is decoded, so that a link's text is the very text the recorder wrote.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "forms/design.h"
#include "replay/recording.h"

namespace replay {

// "load", "key 52", "timer1".
std::string eventCommand(const forms::FormDesign& design, const RecordedEvent::Event& event);

// Appends the clock's comment ("# 130 ms", none for RecordedEvent::kNoTime), a "random" line for
// each draw the event's handler made, then the event's command.
void appendEventLines(std::string& text, forms::Millis time, std::span<const double> draws,
                      std::string_view command);

}  // namespace replay

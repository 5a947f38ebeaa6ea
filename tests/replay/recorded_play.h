// A scripted play with the recorder between the form and the rules, its recording kept in
// memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "replay/recorder.h"
#include "replay/scripted_play.h"

namespace replay_test {

// Keeps what it is given, and fails from its `failFrom`th append on.
struct MemorySink final : replay::ScriptSink {
    std::optional<std::string> append(std::string_view lines) override {
        ++appends;
        if (failFrom && appends >= *failFrom) {
            return "no room left";
        }
        text += lines;
        return std::nullopt;
    }
    std::string text;
    int appends = 0;
    std::optional<int> failFrom;
};

// The scripted play with the recorder between the form and the rules.
struct RecordedPlay {
    forms::Scene scene{window::kLapkor};
    replay::UnseenMessageBox messageBox;
    replay::ScriptedRandom random;
    replay::DrawLog recordingRandom{random};
    logic::Lapkor rules{scene, {messageBox, recordingRandom}};
    MemorySink sink;
    std::vector<std::string> failures;
    replay::Recorder recorder{rules, recordingRandom, scene, sink,
                              [this](std::string_view problem) { failures.emplace_back(problem); }};
    replay::VirtualClock clock;
    forms::Form form{scene, recorder, clock};

    void advance(forms::Millis by) {
        clock.advance(by);
        form.runDueTimers();
    }
    void key(char c) { form.keyPress(static_cast<std::int16_t>(c)); }
};

}  // namespace replay_test

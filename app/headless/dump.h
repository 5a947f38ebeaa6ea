// The scene of a headless play as one line of JSON.
#pragma once

#include <string>

#include "headless_play.h"

namespace headless {

// The scene, `Module1` and the message boxes shown, of any play on the headless message box.
std::string dump(const forms::Scene& scene, const logic::Lapkor& rules,
                 const forms::headless::RecordingMessageBox& messageBox);

inline std::string dump(const HeadlessPlay& play) {
    return dump(play.scene, play.rules, play.messageBox);
}

}  // namespace headless

// The scene of a scripted play as one line of JSON.
#pragma once

#include <string>

#include "replay/scripted_play.h"

namespace replay_tool {

// The scene, `Module1` and the message boxes shown, of any scripted play.
std::string dump(const forms::Scene& scene, const logic::Lapkor& rules,
                 const replay::UnseenMessageBox& messageBox);

inline std::string dump(const replay::ScriptedPlay& play) {
    return dump(play.scene, play.rules, play.messageBox);
}

}  // namespace replay_tool

// A play of the player's own, on the front end's clock, its box and its random numbers: the
// scene of the window Lapkor and its rules, written to a sink as it goes where one is given, so
// that the desktop's `--record` and the page's recording are the same recorder on the same play.
#pragma once

#include <optional>

#include "forms/form.h"
#include "forms/scene.h"
#include "forms/services.h"
#include "logic/lapkor.h"
#include "replay/recorder.h"
#include "window/lapkor_design.h"

namespace replay {

class LivePlay {
  public:
    // Records into `sink` unless it is null; `failed` hears of the sink's first failure.
    LivePlay(forms::MessageBox& messageBox, forms::Random& random, const forms::Clock& clock,
             ScriptSink* sink, Recorder::Failed failed);
    LivePlay(const LivePlay&) = delete;
    LivePlay& operator=(const LivePlay&) = delete;

    forms::Form& form() { return form_; }
    const forms::Scene& scene() const { return scene_; }
    const logic::Lapkor& rules() const { return rules_; }

  private:
    forms::Scene scene_{window::kLapkor};
    DrawLog draws_;
    logic::Lapkor rules_;
    std::optional<Recorder> recorder_;
    forms::Form form_;
};

}  // namespace replay

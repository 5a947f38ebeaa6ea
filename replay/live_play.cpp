/*
 * Wires one play together, putting the recorder between the form and the rules only when there is
 * a sink.
 */
#include "replay/live_play.h"

#include <utility>

namespace replay {

// With a sink the rules draw through draws_, which the recorder also holds; otherwise straight
// from random.
LivePlay::LivePlay(forms::MessageBox& messageBox, forms::Random& random, const forms::Clock& clock,
                   ScriptSink* sink, Recorder::Failed failed)
    : draws_(random),
      rules_(scene_, {messageBox, sink != nullptr ? draws_ : random}),
      recorder_(sink != nullptr ? std::optional<Recorder>(std::in_place, rules_, draws_, scene_,
                                                          *sink, std::move(failed))
                                : std::nullopt),
      form_(scene_, recorder_ ? static_cast<forms::FormEvents&>(*recorder_) : rules_, clock) {}

}  // namespace replay

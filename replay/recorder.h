// Records a play as it is played, in the replay language, so that the replay reproduces that
// very play: every event the rules are given, in order, and before each event the random draws
// its handler made (the replay queues draws ahead of the event that takes them). The log holds
// what the schedule decided, never how much time passed, so it replays the same whatever the
// clock did. Any front end can record: the lines go to a sink of its own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"
#include "forms/scene.h"
#include "forms/services.h"
#include "replay/recording.h"

namespace replay {

// Where a recording goes: a file, a browser's storage.
class ScriptSink {
  public:
    virtual ~ScriptSink() = default;
    // Appends whole lines and hands them on at once, so that a play killed later keeps them. On
    // failure nothing of them stays, and it says what went wrong.
    virtual std::optional<std::string> append(std::string_view lines) = 0;
};

// The random service of a recorded play: passes every draw on and keeps it for the recorder.
class DrawLog final : public forms::Random {
  public:
    explicit DrawLog(forms::Random& random) : random_(random) {}
    void reseed() override { random_.reseed(); }
    double next() override;
    // The draws made since the last call.
    std::vector<double> takeDraws();

  private:
    forms::Random& random_;
    std::vector<double> draws_;
};

class Recorder final : public forms::FormEvents {
  public:
    using Failed = std::function<void(std::string_view problem)>;

    // The rules must draw through `random`. After the sink's first failure the play goes on
    // unrecorded, so that what was written stays the play up to then; `failed` hears of it once.
    Recorder(forms::FormEvents& events, DrawLog& random, const forms::Scene& scene,
             ScriptSink& sink, Failed failed);

    void Load() override;
    void KeyPress(std::int16_t keyAscii) override;
    void Timer(forms::TimerId timer) override;

  private:
    // Writes the clock as a comment, the draws of the event just handled, then the event.
    void write(forms::Millis time, const RecordedEvent::Event& event);

    forms::FormEvents& events_;
    DrawLog& random_;
    const forms::Scene& scene_;
    ScriptSink& sink_;
    Failed failed_;
    bool stopped_ = false;
};

}  // namespace replay

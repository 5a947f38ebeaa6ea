// A scripted play whose events pass through a tap on their way to the rules, so that a test
// can look at the scene before and after every single event, ticks inside `advance` included.
#pragma once

#include <cstdint>
#include <functional>

#include "replay/scripted_play.h"

namespace reliability {

enum class Event { Load, KeyPress, Timer1, Timer2 };

class EventTap final : public forms::FormEvents {
  public:
    explicit EventTap(forms::FormEvents& rules) : rules_(rules) {}

    std::function<void(Event)> before = [](Event) {};
    std::function<void(Event)> after = [](Event) {};

    void Load() override {
        pass(Event::Load, [&] { rules_.Load(); });
    }
    void KeyPress(std::int16_t keyAscii) override {
        pass(Event::KeyPress, [&] { rules_.KeyPress(keyAscii); });
    }
    void Timer(forms::TimerId timer) override {
        pass(timer.row == window::Timer1.row ? Event::Timer1 : Event::Timer2,
             [&] { rules_.Timer(timer); });
    }

  private:
    template <typename Handler>
    void pass(Event event, Handler&& handler) {
        before(event);
        handler();
        after(event);
    }

    forms::FormEvents& rules_;
};

// The platform's middle holds no state of the play, so a second one over the same scene and
// clock, raising into the tap, drives the play exactly as the first would.
struct ObservedPlay {
    replay::ScriptedPlay play;
    EventTap tap{play.rules};
    forms::Form form{play.scene, tap, play.clock};

    forms::Scene& scene() { return play.scene; }
    forms::ImageArray& drops() { return play.scene.array(window::Image1); }
    logic::Module1& module1() { return play.rules.module1(); }

    void advance(forms::Millis by) {
        play.clock.advance(by);
        form.runDueTimers();
    }
};

}  // namespace reliability

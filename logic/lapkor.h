// The rules of the play: the event handlers of the window Lapkor. They read and write the
// scene and the two variables of Module1, and nothing else: no clock, no drawing, no toolkit.
#pragma once

#include <array>
#include <cstdint>

#include "forms/form.h"
#include "forms/scene.h"
#include "forms/services.h"
#include "logic/module1.h"

namespace logic {

class Lapkor final : public forms::FormEvents {
  public:
    // The characters KeyPress acts on; every other one does nothing.
    static constexpr std::int16_t kLeft = 52;     // "4"
    static constexpr std::int16_t kRight = 54;    // "6"
    static constexpr std::int16_t kPause = 112;   // "p"
    static constexpr std::int16_t kResume = 111;  // "o"
    static constexpr std::array<std::int16_t, 4> kCommandKeys{kLeft, kRight, kPause, kResume};

    Lapkor(forms::Scene& scene, forms::Services services);

    void Load() override;                           // startup.cpp
    void KeyPress(std::int16_t KeyAscii) override;  // keyboard.cpp
    void Timer(forms::TimerId timer) override;

    Module1& module1() { return module1_; }
    const Module1& module1() const { return module1_; }

  private:
    void Timer1_Timer();  // drop_spawning.cpp
    void Timer2_Timer();  // drop_step.cpp
    void settleDrop(std::int16_t i);
    void endTest();     // levels.cpp
    void levelTable();  // levels.cpp

    void moveLeft(std::int16_t KeyAscii);  // keyboard.cpp
    void moveRight(std::int16_t KeyAscii);
    void pause(std::int16_t KeyAscii);
    void resume(std::int16_t KeyAscii);

    forms::Scene& scene_;
    forms::Services services_;
    Module1 module1_;
};

}  // namespace logic

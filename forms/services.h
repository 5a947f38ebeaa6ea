// What the platform offers the rules beside the scene: the modal message box and the random
// generator. Each back end supplies its own.
#pragma once

#include <string_view>

namespace forms {

// Buttons and icon of a message box.
inline constexpr int kOkOnlyInformation = 64;
// The answer of a box closed with its OK button.
inline constexpr int kAnswerOk = 1;

class MessageBox {
  public:
    virtual ~MessageBox() = default;
    // Modal: returns once the user has closed the box, with the code of the button pressed.
    virtual int show(std::string_view prompt, int style, std::string_view title) = 0;
};

class Random {
  public:
    virtual ~Random() = default;
    // Restarts the sequence from the system clock.
    virtual void reseed() = 0;
    // Uniform in [0, 1).
    virtual double next() = 0;
};

struct Services {
    MessageBox& messageBox;
    Random& random;
};

}  // namespace forms

// What the platform offers the rules beside the scene: the modal message box and the random
// generator. Each back end supplies its own.
#pragma once

#include <string_view>

namespace forms {

// The buttons and icon of a message box. The one offered is an OK button with the information
// icon; its number is the code the box is known by, and a dump of a play writes it.
enum class MessageBoxStyle { Information = 64 };

class MessageBox {
  public:
    virtual ~MessageBox() = default;
    // Modal: returns once the user has closed the box. Its one button is OK, so there is no
    // answer to give.
    virtual void show(std::string_view prompt, MessageBoxStyle style, std::string_view title) = 0;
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

// The message box of a real play: a modal Qt message box.
#pragma once

#include "forms/services.h"

namespace forms::qt {

class QtMessageBox final : public MessageBox {
  public:
    // Only the style the rules use is known: one OK button and the information icon.
    int show(std::string_view prompt, int style, std::string_view title) override;
};

}  // namespace forms::qt

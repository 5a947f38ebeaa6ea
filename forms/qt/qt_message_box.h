// The message box of a real play: a modal Qt message box.
#pragma once

#include "forms/services.h"

namespace forms::qt {

class QtMessageBox final : public MessageBox {
  public:
    void show(std::string_view prompt, MessageBoxStyle style, std::string_view title) override;
};

}  // namespace forms::qt

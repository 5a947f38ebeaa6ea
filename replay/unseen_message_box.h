// A message box that nobody sees: it keeps every box it was asked to show.
#pragma once

#include <string>
#include <vector>

#include "forms/services.h"

namespace replay {

struct ShownMessageBox {
    std::string prompt;
    std::string title;
    forms::MessageBoxStyle style{};
};

class UnseenMessageBox final : public forms::MessageBox {
  public:
    void show(std::string_view prompt, forms::MessageBoxStyle style,
              std::string_view title) override {
        shown_.push_back({std::string(prompt), std::string(title), style});
    }
    const std::vector<ShownMessageBox>& shown() const { return shown_; }

  private:
    std::vector<ShownMessageBox> shown_;
};

}  // namespace replay

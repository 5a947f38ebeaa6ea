// A message box that nobody sees: it keeps every box it was asked to show and answers OK.
#pragma once

#include <string>
#include <vector>

#include "forms/services.h"

namespace replay {

struct ShownMessageBox {
    std::string prompt;
    std::string title;
    int style = 0;
};

class UnseenMessageBox final : public forms::MessageBox {
  public:
    int show(std::string_view prompt, int style, std::string_view title) override {
        shown_.push_back({std::string(prompt), std::string(title), style});
        return forms::kAnswerOk;
    }
    const std::vector<ShownMessageBox>& shown() const { return shown_; }

  private:
    std::vector<ShownMessageBox> shown_;
};

}  // namespace replay

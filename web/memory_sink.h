// Where a play on the page is recorded: in memory, one append per event, until the player
// saves it as a file. Nothing of it leaves the browser but through that file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "replay/recorder.h"

namespace page {

class MemorySink final : public replay::ScriptSink {
  public:
    std::optional<std::string> append(std::string_view lines) override {
        text_ += lines;
        return std::nullopt;
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace page

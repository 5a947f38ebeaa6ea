// The result of a race on the desktop: a box beside the window, the two plays side by side.
#pragma once

#include <QMessageBox>
#include <memory>

#include "replay/race_result.h"

namespace app {

class RaceBox {
  public:
    // Shows `result`, in place of any shown before.
    void show(const replay::RaceResult& result);

  private:
    std::unique_ptr<QMessageBox> box_;
};

}  // namespace app

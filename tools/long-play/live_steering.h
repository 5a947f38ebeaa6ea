// The player goes on steering once the window runs on the real clock: just before Qt delivers
// any timer event, the moment the window's timers wake up, as the fast-forward steers before
// each wake-up. It adds no timer of its own, so the wake-ups counted are the game's.
#pragma once

#include <QObject>

#include "forms/form.h"
#include "logic/lapkor.h"

namespace long_play {

class LiveSteering final : public QObject {
  public:
    LiveSteering(forms::Form& form, const logic::Lapkor& rules, QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    forms::Form& form_;
    const logic::Lapkor& rules_;
};

}  // namespace long_play

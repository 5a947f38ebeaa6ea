/*
 * Passes a timer event to the handler of its design row; a timer of any other row does nothing.
 */
#include "logic/lapkor.h"

#include "window/lapkor_design.h"

namespace logic {

Lapkor::Lapkor(forms::Scene& scene, forms::Services services)
    : scene_(scene), services_(services) {}

void Lapkor::Timer(forms::TimerId timer) {
    if (timer.row == window::Timer1.row) {
        Timer1_Timer();
    } else if (timer.row == window::Timer2.row) {
        Timer2_Timer();
    }
}

}  // namespace logic

/*
 * Shows the player the controls, then colours the window and zeroes the score.
 */
#include <string_view>

#include "logic/lapkor.h"
#include "window/lapkor_design.h"

namespace logic {

namespace {
constexpr std::string_view kPrompt =
    "Úkolem hry je chytat padající pulitry. Numerická klávesnice : 4 - DOLEVA, 6 - DOPRAVA";
constexpr std::string_view kTitle = "Ovládání hry";
constexpr forms::Colour kLightBlue = forms::rgb(183, 216, 241);
}  // namespace

void Lapkor::Load() {
    // The page's box returns at once, so the lines below run while it is still open.
    services_.messageBox.show(kPrompt, forms::MessageBoxStyle::Information, kTitle);
    scene_.setBackColour(kLightBlue);
    module1_.Score = 0;
}

}  // namespace logic

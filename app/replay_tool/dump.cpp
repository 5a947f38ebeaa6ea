/*
 * Gathers the state of a play into one JSON object and returns it as a single line. Small helpers
 * give timers, labels and numbers one form throughout, and the lists of drops and message boxes
 * are built first, then moved into the whole. The ordered JSON type keeps keys in the order
 * written here, so equal states give equal text. The play is only read.
 */
#include "replay_tool/dump.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace replay_tool {

using nlohmann::ordered_json;
using namespace window;

namespace {

// Whole numbers are written without a decimal point.
ordered_json number(double value) {
    // Below 2^62 in magnitude the cast to a 64-bit integer cannot overflow: 120.0 becomes 120,
    // while 48.5 stays as it is. NaN fails the equality and an infinity the bound, so neither
    // reaches the cast.
    if (std::trunc(value) == value && std::abs(value) < 0x1.0p62) {
        return static_cast<std::int64_t>(value);
    }
    return value;
}

ordered_json timer(const forms::Timer& timer) {
    return {{"enabled", timer.enabled()}, {"interval", timer.interval()}};
}

ordered_json label(const forms::Element& label) {
    return {{"caption", label.caption()}, {"visible", label.visible()}};
}

}  // namespace

std::string dump(const forms::Scene& scene, const logic::Lapkor& rules,
                 const replay::UnseenMessageBox& messageBox) {
    const forms::ImageArray& drops = scene.array(Image1);
    ordered_json dropList = ordered_json::array();
    // Elements run from 1 to count() inclusive. An int counter can step past 32767 and end the
    // loop, where a 16-bit one could not.
    for (int n = 1; n <= drops.count(); ++n) {
        const auto i = static_cast<std::int16_t>(n);
        dropList.push_back({number(drops.left(i)), number(drops.top(i)), drops.visible(i)});
    }
    ordered_json boxes = ordered_json::array();
    for (const auto& box : messageBox.shown()) {
        boxes.push_back({{"prompt", box.prompt}, {"title", box.title}, {"style", box.style}});
    }
    // An empty DropCount is written as null, which keeps it apart from a count of 0.
    const auto& dropCount = rules.module1().DropCount;
    const forms::Element& catcher = scene[Image2];
    const ordered_json json = {
        {"score", rules.module1().Score},
        {"dropCount", dropCount ? ordered_json(*dropCount) : ordered_json(nullptr)},
        {"backColor", scene.window().backColour},
        {"timers", {{"Timer1", timer(scene[Timer1])}, {"Timer2", timer(scene[Timer2])}}},
        {"labels",
         {{"Label1", label(scene[Label1])},
          {"Label2", label(scene[Label2])},
          {"Label5", label(scene[Label5])},
          {"Label13", label(scene[Label13])},
          {"Label15", label(scene[Label15])},
          {"Label24", label(scene[Label24])}}},
        {"catcher",
         {{"left", number(catcher.left())},
          {"top", number(catcher.top())},
          {"width", number(catcher.width())},
          {"height", number(catcher.height())}}},
        {"reward",
         {{"height", number(scene[Image3].height())}, {"visible", scene[Image3].visible()}}},
        {"template",
         {{"left", number(scene[Image1].left())},
          {"top", number(scene[Image1].top())},
          {"visible", scene[Image1].visible()}}},
        {"drops", std::move(dropList)},
        {"messageBoxes", std::move(boxes)},
    };
    return json.dump();
}

}  // namespace replay_tool

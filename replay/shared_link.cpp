#include "replay/shared_link.h"

#include <cstring>
#include <utility>

#include "forms/day_random.h"

namespace replay {

namespace {

constexpr std::string_view kDayMark = ".d";

// Whether `draws` are the first of the day's own, bit for bit.
bool drawsOfDay(const std::vector<double>& draws, std::int64_t day) {
    forms::DayRandom random(day);
    for (const double draw : draws) {
        const double own = random.next();
        if (std::memcmp(&draw, &own, sizeof draw) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string dayLink(std::string_view fragment, std::int64_t day) {
    return std::string(fragment) + std::string(kDayMark) + forms::dateOfDay(day);
}

DayOfLink splitDay(std::string_view link) {
    // The blanks a paste leaves after a link are no part of its date.
    const std::string_view pasted = link.substr(0, link.find_last_not_of(" \t\r\n") + 1);
    // The play's part ends at the last '.', which is its own form's mark where there is no day.
    if (const std::size_t mark = pasted.rfind(kDayMark); mark != std::string_view::npos) {
        if (const auto day = forms::dayOfDate(pasted.substr(mark + kDayMark.size()))) {
            return {link.substr(0, mark), day};
        }
    }
    return {link, std::nullopt};
}

std::optional<LinkError> wrongDay(const Recording& recording, std::optional<std::int64_t> day) {
    if (!day || drawsOfDay(recording.draws, *day)) {
        return std::nullopt;
    }
    return LinkError{LinkError::Kind::Damaged,
                     "its drops are not those of the challenge of " + forms::dateOfDay(*day)};
}

std::variant<SharedPlay, LinkError, RecordingError> readSharedLink(const forms::FormDesign& design,
                                                                   std::string_view link) {
    const auto [play, day] = splitDay(link);
    auto decoded = decodeLink(design, play);
    if (auto* error = std::get_if<LinkError>(&decoded)) {
        return std::move(*error);
    }
    auto read = readRecording(design, std::get<std::string>(decoded));
    if (auto* error = std::get_if<RecordingError>(&read)) {
        return std::move(*error);
    }
    SharedPlay shared{std::get<Recording>(std::move(read)), day};
    if (auto wrong = wrongDay(shared.recording, day)) {
        return std::move(*wrong);
    }
    return shared;
}

}  // namespace replay

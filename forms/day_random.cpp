/*
 * Turns a day number into a repeatable sequence of draws and converts that number to and from its
 * written date. The draws depend on one 64-bit state, stepped and then mixed at each call, so two
 * generators started from the same day agree as long as they have made equally many draws. The
 * clock and the date parser both give the day count that the constructor takes.
 */
#include "forms/day_random.h"

#include <charconv>
#include <chrono>

#include "forms/unit_interval.h"

namespace forms {

double DayRandom::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return toUnitInterval(z ^ (z >> 31));
}

std::int64_t today() {
    const auto now = std::chrono::system_clock::now();
    // Rounds down to whole days, so the number changes at midnight UTC.
    return std::chrono::floor<std::chrono::days>(now).time_since_epoch().count();
}

std::optional<std::int64_t> dayOfDate(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') {
        return std::nullopt;
    }
    const auto number = [date](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* end = date.data() + at + length;
        const auto [stop, error] = std::from_chars(date.data() + at, end, value);
        // The whole field must be consumed: "1a" parses as 1 but stops a character early, and is
        // refused.
        return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    const std::chrono::year_month_day civil{std::chrono::year(*year),
                                            std::chrono::month(static_cast<unsigned>(*month)),
                                            std::chrono::day(static_cast<unsigned>(*day))};
    // Catches fields that are numbers but no calendar day, such as 2023-02-29.
    if (!civil.ok()) {
        return std::nullopt;
    }
    return std::chrono::sys_days(civil).time_since_epoch().count();
}

std::string dateOfDay(std::int64_t day) {
    const std::chrono::year_month_day civil{std::chrono::sys_days(std::chrono::days(day))};
    const auto digits = [](unsigned value, std::size_t width) {
        std::string text = std::to_string(value);
        // The comparison comes first because the unsigned subtraction would wrap for a text longer
        // than `width`; 5 at width 2 becomes "05".
        return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
    };
    return digits(static_cast<unsigned>(static_cast<int>(civil.year())), 4) + '-' +
           digits(static_cast<unsigned>(civil.month()), 2) + '-' +
           digits(static_cast<unsigned>(civil.day()), 2);
}

}  // namespace forms

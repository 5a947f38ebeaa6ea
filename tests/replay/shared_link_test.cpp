// A shared play's link read whole: a plain link is a play of no day, a day's link says its day
// and is believed only with that day's drops, and a damaged day is refused as a damaged link.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <variant>

#include "forms/day_random.h"
#include "recorded_play.h"
#include "replay/shared_link.h"

namespace {

using replay::LinkError;

// Half a minute of a play whose numbers come from `random` once its queue is empty.
std::string playOn(forms::Random* random) {
    replay_test::RecordedPlay play;
    if (random != nullptr) {
        play.random.drawFrom(*random);
    }
    play.form.load();
    for (int t = 0; t < 30'000; t += 10) {
        play.advance(10);
        if (t % 500 == 0) {
            play.key(t % 3000 < 1500 ? '4' : '6');
        }
    }
    return play.sink.text;
}

std::string fragmentOf(const std::string& text) {
    return std::get<std::string>(replay::encodeLink(window::kLapkor, text));
}

TEST(SharedLink, ADaysLinkSaysItsDayAndIsBelievedOnlyWithItsDrops) {
    const std::int64_t day = *forms::dayOfDate("2027-01-03");
    forms::DayRandom ofTheDay(day);
    const std::string dayPlay = playOn(&ofTheDay);
    const std::string plain = fragmentOf(dayPlay);
    const std::string ofDay = replay::dayLink(plain, day);
    std::cout << "a link of " << plain.size() << " characters; of the day, " << ofDay.size()
              << "\n";
    EXPECT_EQ(ofDay, plain + ".d2027-01-03");

    for (const std::string& link :
         {ofDay, "#" + ofDay, "https://lapkor.example/hra/#" + ofDay, ofDay + " \n"}) {
        auto read = replay::readSharedLink(window::kLapkor, link);
        ASSERT_TRUE(std::holds_alternative<replay::SharedPlay>(read)) << link;
        const auto& shared = std::get<replay::SharedPlay>(read);
        EXPECT_EQ(shared.day, day);
        EXPECT_GT(shared.recording.draws.size(), 10u);
    }
    // The plain link of the same play is a play of no day.
    auto read = replay::readSharedLink(window::kLapkor, plain);
    ASSERT_TRUE(std::holds_alternative<replay::SharedPlay>(read));
    EXPECT_FALSE(std::get<replay::SharedPlay>(read).day);

    const struct {
        const char* name;
        std::string link;
    } refused[] = {
        {"another day's", replay::dayLink(plain, day + 1)},
        {"a play of no day", replay::dayLink(fragmentOf(playOn(nullptr)), day)},
        {"a date that is none", plain + ".d2027-02-30"},
        {"a mark cut short", plain + ".d2027-01"},
    };
    for (const auto& c : refused) {
        auto wrong = replay::readSharedLink(window::kLapkor, c.link);
        ASSERT_TRUE(std::holds_alternative<LinkError>(wrong)) << c.name;
        EXPECT_EQ(std::get<LinkError>(wrong).kind, LinkError::Kind::Damaged) << c.name;
    }
}

}  // namespace

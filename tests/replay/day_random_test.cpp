// The challenge of a day: its draws are pinned to the bit, lie in [0, 1), differ from the next
// day's, and the dates that name days read and write back.
#include <gtest/gtest.h>

#include <cstring>

#include "forms/day_random.h"

namespace {

TEST(DayRandom, TheDaysDrawsArePinnedAndDifferFromTheNextDays) {
    const std::int64_t day = *forms::dayOfDate("2027-01-03");
    EXPECT_EQ(day, 20821);
    forms::DayRandom random(day), again(day), next(day + 1);
    random.reseed();  // the clock changes nothing
    int differing = 0;
    for (int n = 0; n < 1000; ++n) {
        const double draw = random.next();
        ASSERT_GE(draw, 0);
        ASSERT_LT(draw, 1);
        const double same = again.next();
        EXPECT_EQ(std::memcmp(&draw, &same, sizeof draw), 0) << n;
        differing += draw != next.next();
    }
    EXPECT_EQ(differing, 1000);
}

TEST(DayRandom, DatesNameDaysAndOnlyRealDatesDo) {
    for (const char* date : {"1970-01-01", "2000-02-29", "2027-01-03", "2099-12-31"}) {
        const auto day = forms::dayOfDate(date);
        ASSERT_TRUE(day) << date;
        EXPECT_EQ(forms::dateOfDay(*day), date);
    }
    EXPECT_EQ(forms::dayOfDate("1970-01-02"), 1);
    for (const char* wrong : {"", "2027-1-03", "2027-02-29", "2027-13-01", "2027-01-3x",
                              "2027/01/03", "+027-01-03", "2027-01-03 "}) {
        EXPECT_FALSE(forms::dayOfDate(wrong)) << wrong;
    }
}

}  // namespace

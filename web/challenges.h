// The page's races, in web/challenges.js: "Zahrát si stejnou hru" races the play being watched
// (offered beside the watching's controls, and in a notice when the page opened with a link),
// "Výzva dne" plays today's challenge, a button hides and shows the ghost, and the result of a
// race is shown beside the window with "Sdílet výzvu" under it.
#pragma once

#include <functional>

#include "replay/race_result.h"

namespace page {

class Challenges {
  public:
    // `race` races the play being watched; `day` starts today's challenge.
    struct Actions {
        std::function<void()> race;
        std::function<void()> day;
    };
    explicit Challenges(Actions actions);
    Challenges(const Challenges&) = delete;
    Challenges& operator=(const Challenges&) = delete;

    // A recording is watched that can be raced; `fromLink`: the page opened with it.
    void offerRace(bool fromLink);
    // A race is on, its ghost shown or hidden.
    void racing(bool ghostShown);
    void showResult(const replay::RaceResult& result);

  private:
    static int race(void* challenges, int);
    static int day(void* challenges, int);

    Actions actions_;
};

}  // namespace page

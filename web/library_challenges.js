// Challenges on the page: the races' buttons and result are `page.challenges`, made by
// web/challenges.js.
mergeInto(LibraryManager.library, {
    // void lapkor_connect_challenges(PageCallback race, PageCallback day, void* challenges)
    // The buttons work from now on: `race` is called when the player races the play watched,
    // `day` when they start the challenge of the day.
    lapkor_connect_challenges__deps: ["$lapkorCall"],
    lapkor_connect_challenges: function(race, day, challenges) {
        Module["page"]["challenges"].connect({
            race: () => lapkorCall(race, challenges, 0),
            day: () => lapkorCall(day, challenges, 0),
        });
    },
    // void lapkor_offer_race(int fromLink)
    lapkor_offer_race: function(fromLink) {
        Module["page"]["challenges"].offerRace(fromLink !== 0);
    },
    // void lapkor_show_racing(int ghostShown)
    lapkor_show_racing: function(ghostShown) {
        Module["page"]["challenges"].racing(ghostShown !== 0);
    },
    // void lapkor_show_race_result(const char* table)
    // The rows a line each, cells apart by tabs, then the verdict.
    lapkor_show_race_result: function(table) {
        const lines = UTF8ToString(table).split("\n");
        const verdict = lines.pop();
        Module["page"]["challenges"].showResult(lines.map((line) => line.split("\t")), verdict);
    },
});

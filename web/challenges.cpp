#include "web/challenges.h"

#include <string>
#include <utility>

#include "forms/web/page_callback.h"

// In library_challenges.js.
extern "C" {
void lapkor_connect_challenges(forms::web::PageCallback race, forms::web::PageCallback day,
                               void* challenges);
void lapkor_offer_race(int fromLink);
void lapkor_show_racing(int ghostShown);
void lapkor_show_race_result(const char* table);
}

namespace page {

Challenges::Challenges(Actions actions) : actions_(std::move(actions)) {
    lapkor_connect_challenges(&Challenges::race, &Challenges::day, this);
}

void Challenges::offerRace(bool fromLink) {
    lapkor_offer_race(fromLink ? 1 : 0);
}

void Challenges::racing(bool ghostShown) {
    lapkor_show_racing(ghostShown ? 1 : 0);
}

// The rows a line each, their cells apart by tabs, and the verdict on the last line: no cell
// holds either.
void Challenges::showResult(const replay::RaceResult& result) {
    std::string table;
    for (const auto& row : result.rows) {
        table += row[0] + '\t' + row[1] + '\t' + row[2] + '\n';
    }
    lapkor_show_race_result((table + result.verdict).c_str());
}

int Challenges::race(void* challenges, int) {
    static_cast<Challenges*>(challenges)->actions_.race();
    return 0;
}

int Challenges::day(void* challenges, int) {
    static_cast<Challenges*>(challenges)->actions_.day();
    return 0;
}

}  // namespace page

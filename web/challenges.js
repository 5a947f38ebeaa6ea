"use strict";
// The page's races: "Zahrát si stejnou hru" beside the watching's controls (and in a notice when
// the page opened with a link) starts a play on the same drops as the one watched, with the
// friend's catcher beside the player's as a ghost that a button hides and shows; "Výzva dne"
// gives everyone today's drops; when either play of a race ends, the result is shown beside the
// window, with "Sdílet výzvu" to send the new play back as a link. Its buttons are the
// recordings' kind (watch.js, `recordings`); page.js hands what this makes to the module as
// `page.challenges`.
/* exported makeLapkorChallenges */
function makeLapkorChallenges(recordings) {
    const element = (id) => document.getElementById(id);
    const {button, type} = recordings;
    return {
        connect(actions) {
            button("race-shared", () => actions.race());
            button("race-notice-start", () => actions.race());
            button("day-challenge", () => actions.day());
            // The ghost's key of the race.
            button("ghost-toggle", () => type("d"));
            button("share-challenge", () => element("share-recording").click());
            // A note over the window on a small screen: a tap on the table puts it away.
            element("race-table").addEventListener("click", () => { element("race-result").hidden = true; });
            element("day-challenge").disabled = false;
        },
        offerRace(fromLink) {
            element("race-shared").hidden = false;
            element("race-notice").hidden = !fromLink;
        },
        // A race is a play of the player's own: the watching's controls give way to the play's.
        racing(ghostShown) {
            element("race-notice").hidden = true;
            element("race-shared").hidden = true;
            recordings.showPlaying();
            const toggle = element("ghost-toggle");
            toggle.hidden = false;
            toggle.setAttribute("aria-pressed", ghostShown ? "false" : "true");
            toggle.textContent = ghostShown ? "Skrýt soupeře" : "Ukázat soupeře";
        },
        // `rows`: a heading row, then one row a measure, each the measure's name and the two
        // plays' values.
        showResult(rows, verdict) {
            const table = element("race-table");
            table.replaceChildren(...rows.map((row, index) => {
                const line = document.createElement("tr");
                row.forEach((cell, column) => {
                    const part = document.createElement(index === 0 || column === 0 ? "th" : "td");
                    part.textContent = cell;
                    line.append(part);
                });
                return line;
            }));
            element("race-verdict").textContent = verdict;
            element("race-result").hidden = false;
        },
    };
}

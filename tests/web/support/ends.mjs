// The two ends of a play, as the page's whole plays reach them: the banner's rectangle (logical
// pixels), whether the player steers under the drops or away from them, how long it may take
// (virtual milliseconds), a replay script that ends the same way on the desktop, and the
// captions the two must share.
export const ends = [
    {
        name: "WELL DONE",
        banner: [112, 160, 201, 41],
        toward: true,
        limit: 180_000,
        // Fifty catches; the score caption is written before the last step's catch.
        desktop: ["load", ...Array(60).fill("random 0.55"), "advance 200000"],
        captions: ["WELL DONE", "49", "6", "100"],
    },
    {
        name: "GAME OVER",
        banner: [112, 160, 217, 41],
        toward: false,
        limit: 30_000,
        desktop: ["load", "random 0", "advance 30000"],
        captions: ["GAME OVER", "0", "1"],
    },
];

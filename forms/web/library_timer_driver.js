// The one timeout of each TimerDriver. Its id stays in the page: a browser's timer ids are only
// said to be positive integers, and one that does not fit the 32 bits of emscripten's could
// never be cleared (a page clock that stands in for setTimeout, as the tests' does, counts them
// from 10^12).
mergeInto(LibraryManager.library, {
    // The armed timeouts by driver.
    $lapkorTimeouts: "new Map()",

    // void lapkor_arm_timeout(PageCallback wake, void* driver, double wait)
    // `wake` is called with the driver once `wait` milliseconds have passed.
    lapkor_arm_timeout__deps: ["$lapkorTimeouts", "$lapkorCall"],
    lapkor_arm_timeout: function(wake, driver, wait) {
        lapkorTimeouts.set(driver, setTimeout(() => {
            lapkorTimeouts.delete(driver);
            lapkorCall(wake, driver, 0);
        }, wait));
    },

    // void lapkor_clear_timeout(void* driver)
    lapkor_clear_timeout__deps: ["$lapkorTimeouts"],
    lapkor_clear_timeout: function(driver) {
        clearTimeout(lapkorTimeouts.get(driver));
        lapkorTimeouts.delete(driver);
    },
});

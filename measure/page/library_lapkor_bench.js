// What only the measuring build of the page needs.
mergeInto(LibraryManager.library, {
    // void lapkor_bench_flush()
    // Reading one pixel back waits until the canvas has carried out every call made so far, so
    // the time taken is that of the whole frame, not of queueing it.
    lapkor_bench_flush: function() {
        Module["page"]["canvas"]["drawingSurface"].getContext("2d").getImageData(0, 0, 1, 1);
    },
});

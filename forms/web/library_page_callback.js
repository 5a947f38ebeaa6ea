// The page calls into the module through the function table, for every part of the back end
// and of the page alike: the C++ side has one shape for such calls, forms::web::PageCallback.
mergeInto(LibraryManager.library, {
    // int (*)(void* context, int value), called with `context` and `value`.
    $lapkorCall: function(callback, context, value) {
        return wasmTable.get(callback)(context, value);
    },
});

// The project's JavaScript, linted from the top of the source tree (npm run lint, and the test
// web_lint): each kind of script with the globals it really has.
import js from "@eslint/js";
import globals from "globals";

export default [
    {ignores: ["build*/**", "**/node_modules/**"]},
    js.configs.recommended,
    // The emscripten libraries of the web back end and of the page: each function is copied
    // into the module's script on its own, where the runtime's names and the libraries' own
    // helpers (their names without the "$") are in scope.
    {
        files: ["**/library_*.js"],
        languageOptions: {
            sourceType: "script",
            globals: {
                ...globals.browser,
                mergeInto: "readonly", LibraryManager: "readonly", Module: "readonly",
                HEAP16: "readonly", HEAP32: "readonly", HEAPU8: "readonly",
                UTF8ToString: "readonly", stringToUTF8: "readonly", wasmTable: "readonly",
                lengthBytesUTF8: "readonly",
                lapkorCall: "readonly", lapkorCanvas: "readonly", lapkorColour: "readonly",
                lapkorTimeouts: "readonly",
            },
        },
    },
    // The page's own scripts and the measuring build's: classic scripts sharing the module's
    // factory and the functions of resources.js and watch.js.
    {
        files: ["web/*.js", "measure/page/*.js"],
        ignores: ["**/library_*.js", "web/sw.js", "web/replay_under_node.js"],
        languageOptions: {sourceType: "script", globals: globals.browser},
    },
    {
        files: ["web/page.js"],
        languageOptions: {
            globals: {
                createLapkor: "readonly", loadLapkorResources: "readonly",
                makeLapkorRecordings: "readonly",
                makeLapkorChallenges: "readonly",
            },
        },
    },
    {
        files: ["measure/page/bench.js"],
        languageOptions: {
            globals: {createLapkorBench: "readonly", loadLapkorResources: "readonly"},
        },
    },
    // The worker, after the line the build writes in front of it.
    {
        files: ["web/sw.js"],
        languageOptions: {
            sourceType: "script",
            globals: {...globals.serviceworker, build: "readonly"},
        },
    },
    // Run before the replay's module under node, in its scope.
    {
        files: ["web/replay_under_node.js"],
        languageOptions: {
            sourceType: "script",
            globals: {...globals.node, Module: "readonly"},
        },
    },
    // Put first into the page by the tests' server, before the page's own scripts.
    {
        files: ["tests/web/support/test_clock.js"],
        languageOptions: {sourceType: "script", globals: globals.browser},
    },
    // The page's server for tools/web.sh and the tests, under node.
    {
        files: ["web/server/*.mjs"],
        languageOptions: {sourceType: "module", globals: globals.node},
    },
    // The tests, and the programs that measure the page or picture it, run under node and hand
    // functions to the page, which run there.
    {
        files: ["tests/web/**/*.mjs", "measure/page/*.mjs", "tools/*.mjs"],
        languageOptions: {
            sourceType: "module",
            globals: {...globals.node, ...globals.browser},
        },
    },
];

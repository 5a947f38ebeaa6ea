#!/usr/bin/env bash
# Checks the formatting and the scripts (tools/lint.sh), builds the page and everything else, and
# runs every test: once in an optimised build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Warnings are errors. Every phase runs even when an earlier one
# fails, so that one run tells every failure; a summary of the phases closes the run, and it
# exits non-zero when any phase failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tools/install-deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" \
    "${WEB_TEST_PACKAGES[@]}"

summary=()
failed=0
# phase NAME COMMAND...: runs one phase and notes how it ended, with the failing tests' names
# where the phase ran CTest (failed_tests_of sets them).
phase() {
    local name=$1
    shift
    echo "== $name"
    failing=
    local start=$SECONDS
    if "$@"; then
        summary+=("$name: passed ($((SECONDS - start)) s)")
    else
        summary+=("$name: FAILED ($((SECONDS - start)) s)${failing:+: $failing}")
        failed=1
    fi
}

web_site=
page() {
    tools/web.sh --build || return
    # The page's tests drive Chromium, Firefox and WebKitGTK with the playwright-core,
    # puppeteer-core and selenium-webdriver pinned in their lockfile (none of them downloads a
    # browser), and lint the JavaScript with its ESLint: installed again whenever the lockfile
    # is newer than the install.
    [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund ||
        return
    web_site=$PWD/build/web
}

jobs=$(nproc)
# build_and_test DIR CMAKE_OPTIONS...: configures, builds and runs the tests of one build tree.
build_and_test() {
    local dir=$1
    shift
    if ! cmake -S . -B "$dir" -G Ninja -DLAPKOR_WERROR=ON -DLAPKOR_ASSET_TOOLS=ON "$@" >/dev/null ||
        ! cmake --build "$dir" -j "$jobs"; then
        failing="the build"
        return 1
    fi
    rm -f "$dir/Testing/Temporary/LastTestsFailed.log"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" && return
    # Its lines are "number:name".
    failing=$(cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | paste -sd ' ')
    return 1
}

# The optimised build lays the install out as the .deb does, so lintian checks that package;
# it runs the page's tests too, when the page was built. The sanitizer build keeps the program
# in bin/, as a source install has it; the page's tests check no native code, so they run once.
optimised() {
    build_and_test build/test -DCMAKE_BUILD_TYPE=Release -DLAPKOR_BENCH=ON \
        -DCMAKE_INSTALL_BINDIR=games -DLAPKOR_WEB_DIR="$web_site"
}
sanitizers() {
    build_and_test build/sanitize -DCMAKE_BUILD_TYPE=Debug -DLAPKOR_SANITIZE=ON -DLAPKOR_WEB_DIR=
}

phase lint tools/lint.sh
phase "the page in the browser (build)" page
[ -n "$web_site" ] || summary+=("  (the page's tests do not run without the page)")
phase "optimised build" optimised
phase "sanitizers (address, undefined)" sanitizers

echo "== summary"
printf '%s\n' "${summary[@]}"
exit "$failed"

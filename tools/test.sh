#!/usr/bin/env bash
# Checks the formatting and the shell scripts (tools/lint.sh), then builds everything and runs
# every test: once in an optimised build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tools/install-deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" \
    "${WEB_TEST_PACKAGES[@]}"

# Seconds long, so a badly formatted file or a script's warning fails the run before the builds.
tools/lint.sh

echo "== the game in the browser"
tools/web.sh --build
# The page's tests drive Chromium, Firefox and WebKitGTK with the playwright-core, puppeteer-core
# and selenium-webdriver pinned in their lockfile (none of them downloads a browser), and lint the
# JavaScript with its ESLint: installed again whenever the lockfile is newer than the install.
[ tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ] ||
    (cd tests/web && npm ci --no-audit --no-fund)

jobs=$(nproc)
run() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DLAPKOR_WERROR=ON -DLAPKOR_ASSET_TOOLS=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

# The optimised build lays the install out as the .deb does, so lintian checks that package;
# the sanitizer build keeps the program in bin/, as a source install has it.
echo "== optimised build"
run build/test -DCMAKE_BUILD_TYPE=Release -DLAPKOR_BENCH=ON -DCMAKE_INSTALL_BINDIR=games \
    -DLAPKOR_WEB_DIR="$PWD/build/web"
echo "== sanitizers (address, undefined)"
# The web tests check no native code, so they run once, above.
run build/sanitize -DCMAKE_BUILD_TYPE=Debug -DLAPKOR_SANITIZE=ON -DLAPKOR_WEB_DIR=

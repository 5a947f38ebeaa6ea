# The Debian packages the project needs, sourced by play.sh, web.sh, test.sh and lint.sh.
# shellcheck shell=bash disable=SC2034 # the lists are read by the scripts that source this file
BUILD_PACKAGES=(g++ cmake ninja-build pkgconf qt6-base-dev qt6-qpa-plugins libgl-dev
    nlohmann-json3-dev fonts-liberation2 libxcb1-dev libwayland-dev
    qt6-wayland)
# The checks of tools/lint.sh, which tools/test.sh runs first.
LINT_PACKAGES=(clang-format shellcheck pyflakes3)
# The tests' libraries and tools; a screen reader's view of the window is read through the AT-SPI
# registry (at-spi2-core, python3-pyatspi) on a session bus of the test's own (dbus-daemon).
TEST_PACKAGES=("${LINT_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
    xdotool x11-utils clang libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file groff-base
    libgif-dev libjpeg-dev libpng-dev qemu-user lintian sway grim wtype diffoscope-minimal
    dbus-daemon at-spi2-core python3-pyatspi)
# The Debian source package's checks beyond its Build-Depends, which `apt-get build-dep ./`
# installs (docs/packaging.md).
PACKAGING_PACKAGES=(autopkgtest lintian)
# The game in the browser: the WebAssembly build, the fonts cut down to WOFF2 and the
# precompressed copies (python3-fonttools, python3-brotli), and the server of tools/web.sh
# (nginx with its module that sends the Brotli copies).
WEB_PACKAGES=(emscripten nodejs cmake ninja-build nlohmann-json3-dev fonts-liberation2 python3
    python3-fonttools python3-brotli nginx-light libnginx-mod-http-brotli-static)
# The page's tests drive Debian's Chromium, Firefox ESR and WebKitGTK (its WebDriver and
# MiniBrowser) from node.
WEB_TEST_PACKAGES=(chromium firefox-esr webkit2gtk-driver)
# Debian's npm, unless the node installed brings its own (NodeSource's package conflicts with it).
command -v npm >/dev/null || WEB_TEST_PACKAGES+=(npm)

# The Debian packages the project needs, sourced by play.sh and test.sh.
# shellcheck shell=bash
BUILD_PACKAGES=(g++ cmake ninja-build pkgconf qt6-base-dev qt6-qpa-plugins libgl-dev
    nlohmann-json3-dev fonts-liberation2 libxcb1-dev)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils
    clang libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file groff-base
    libgif-dev libjpeg-dev libpng-dev lintian)

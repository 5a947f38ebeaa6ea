#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tools/install-deps.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DLAPKOR_TESTS=OFF >/dev/null
cmake --build build/play
exec build/play/app/lapkor "$@"

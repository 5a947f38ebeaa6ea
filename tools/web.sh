#!/usr/bin/env bash
# The game in the browser: installs what is missing, builds the page into build/web/site and
# serves it through Debian's nginx (web/server/serve.mjs, its configuration in web/server, its
# logs in build/web/server/PORT) on http://127.0.0.1:8000/ until Ctrl+C. --port N serves on
# another port (0: any free one), --build only builds.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8000
serve=true
while [ $# -gt 0 ]; do
    case $1 in
        --build) serve=false ;;
        --port)
            # Refused before anything is built, as is a number no port can have.
            if ! [[ ${2-} =~ ^[0-9]{1,5}$ ]] || [ "$((10#$2))" -gt 65535 ]; then
                echo "tools/web.sh: --port needs a number from 0 to 65535, not '${2-}'" >&2
                exit 2
            fi
            port=$((10#$2))
            shift
            ;;
        *) echo "usage: tools/web.sh [--build] [--port N]" >&2; exit 2 ;;
    esac
    shift
done

source tools/packages.sh
tools/install-deps.sh "${WEB_PACKAGES[@]}"

# emscripten's own JavaScript tools find their modules (acorn) only among Debian's node
# packages, and the node on PATH may not be Debian's.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DLAPKOR_WINDOW=OFF \
    -DLAPKOR_TESTS=OFF -DLAPKOR_WERROR=ON >/dev/null
cmake --build build/web

$serve || exit 0
exec node web/server/serve.mjs "$port" build/web/site build/web/server

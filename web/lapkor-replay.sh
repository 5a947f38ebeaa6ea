#!/bin/sh
# lapkor-replay compiled to WebAssembly, run by node: the same script protocol as the native one.
# node would quietly put /dev/null in place of a closed standard output, which the native
# replay refuses.
if ! [ -e /dev/fd/1 ]; then
    echo "lapkor-replay: cannot write standard output: Bad file descriptor" >&2
    exit 2
fi
exec node "$(dirname "$0")/lapkor-replay.js" "$@"

#!/bin/sh
# lapkor-replay compiled to WebAssembly, run by node: the same script protocol as the native one.
exec node "$(dirname "$0")/lapkor-replay.js" "$@"

#!/usr/bin/env bash
# Runs a command on an X server of its own. Xvfb picks a free display itself (-displayfd), so
# tests running at the same time never race for one, as they can with `xvfb-run -a`.
set -euo pipefail
scratch=$(mktemp -d)
# -noreset: the server must not reset (and refuse connections meanwhile) whenever its last
# client leaves, as it does between the tests of one program.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 200); do
    [ -s "$scratch/display" ] && break
    sleep 0.05
done
[ -s "$scratch/display" ] || { echo "with-xvfb: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$scratch/display")" "$@"

#!/usr/bin/env bash
# The installed game as a player meets it, on the X server the test runs on: it says its
# version, starts from its desktop entry with the start-up box and then the play window, records
# a play, and watches the recording back to its end.
# Usage: with-xvfb.sh smoke_test.sh PREFIX BINDIR VERSION
# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$(dirname "$0")/checks.sh"
prefix=$1 bindir=$2 version=$3
make_scratch
[ -n "${DISPLAY:-}" ] || fail "no X server: run under tests/support/with-xvfb.sh"
# The X platform, as on a player's desktop, whatever the test environment asks of Qt; and the
# program found as the menu finds it, on the PATH.
export QT_QPA_PLATFORM=xcb PATH=$prefix/$bindir:$PATH
# A desktop session gives every program a runtime folder, which a bare test machine lacks.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$scratch/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

said=$(lapkor --version | head -n 1)
[ "$said" = "lapkor $version" ] || fail "--version says '$said', not 'lapkor $version'"

game=
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; rm -rf "$scratch"' EXIT
# wait_for_window SEARCH_ARGS...: the first visible window of the game that matches.
wait_for_window() {
    local _ found
    for _ in $(seq 150); do
        kill -0 "$game" 2>/dev/null || fail "the game ended before it showed a window '$*'"
        found=$(xdotool search --onlyvisible --pid "$game" "$@" 2>/dev/null | head -1) &&
            echo "$found" && return
        sleep 0.2
    done
    fail "the game showed no window matching '$*' within 30 s"
}
# wait_for_lines COUNT PATTERN: until the recording holds COUNT lines that match PATTERN.
wait_for_lines() {
    local _
    for _ in $(seq 150); do
        [ "$(grep -c -- "$2" "$scratch/play.txt" 2>/dev/null)" -ge "$1" ] && return
        sleep 0.2
    done
    fail "the recording holds no $1 lines '$2' within 30 s: $(cat "$scratch/play.txt")"
}

# Started the way the menu starts it: the command of the desktop entry.
desktop=$prefix/share/applications/$app_id.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
# shellcheck disable=SC2086 # the Exec line is a command and its arguments
$exec_line --record "$scratch/play.txt" &
game=$!
# First the message box with the keys; once it is answered, the play window.
message_box=$(wait_for_window)
xdotool windowfocus --sync "$message_box" key Return
window=$(wait_for_window --name '^Form1$')
# Docks and task bars tie the window to its menu entry, and so to its icon, by the window class.
wm_class=$(xprop -id "$window" WM_CLASS)
grep -Fq "\"$(sed -n 's/^StartupWMClass=//p' "$desktop")\"" <<<"$wm_class" ||
    fail "the window's class does not match StartupWMClass: $wm_class"
xdotool windowfocus --sync "$window" key 4 key 4 key 6
wait_for_lines 3 '^key '
wait_for_lines 2 '^timer1$'
kill "$game"
wait "$game" || true

# The recording, watched to its end: the title then says so.
lapkor --watch "$scratch/play.txt" >/dev/null &
game=$!
window=$(wait_for_window --name ' — konec$')
xdotool windowfocus --sync "$window" key Escape
status=0
wait "$game" || status=$?
game=
[ "$status" -eq 0 ] || fail "the watching ended with status $status"
echo "the installed game: its version, its windows, a play recorded and watched: OK"

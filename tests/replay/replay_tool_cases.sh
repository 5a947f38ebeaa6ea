#!/bin/sh
# The replay tool given as $1, native or WebAssembly, where its output or input fails, its
# input is far too large or its file is named with bytes that are not UTF-8: each case must
# end with its status and exactly its one line on standard error (or none), the same on both
# builds, and in moments.
set -u
replay=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/files"
printf 'load\ndump\n' >"$scratch/files/$(printf 'rec\377.txt')"
failed=0

# check STATUS ERROR COMMAND: COMMAND is run by sh in $scratch, with $replay as "$R".
check() {
    (cd "$scratch/files" && R=$replay sh -c "$3") 2>"$scratch/err"
    status=$?
    printf '%s' "$2" >"$scratch/expected"
    [ -n "$2" ] && echo >>"$scratch/expected"
    if [ "$status" -ne "$1" ] || ! cmp -s "$scratch/err" "$scratch/expected"; then
        echo "FAILED: $3"
        echo "  status $status, expected $1; standard error:"
        sed 's/^/    /' "$scratch/err"
        failed=1
    fi
}

check 2 "lapkor-replay: cannot write standard output: No space left on device" \
    'printf "load\ndump\n" | "$R" >/dev/full'
check 2 "lapkor-replay: cannot write standard output: Bad file descriptor" \
    'printf "load\ndump\n" | "$R" >&-'
check 2 "lapkor-replay: cannot write standard output: No space left on device" \
    '"$R" --help >/dev/full'
check 2 "lapkor-replay: cannot write standard output: Broken pipe" \
    '{ yes dump | head -n 2000 | "$R"; echo $? >status; } | head -c 1 >/dev/null; exit $(cat status)'
check 2 "lapkor-replay: cannot read standard input: Is a directory" '"$R" </ >/dev/null'
check 2 "lapkor-replay: cannot read standard input: Bad file descriptor" '"$R" <&- >/dev/null'
check 2 "line 1: longer than 1000000 bytes" \
    'yes a | head -n 2000000 | tr "\n" " " | "$R" >/dev/null'
check 2 "line 10001: more than 10000 message boxes shown" \
    'yes load | head -n 20000 | "$R" >/dev/null'
check 2 "line 100001: more than 100000 random numbers waiting to be drawn" \
    'yes "random 0.5" | head -n 200000 | "$R" >/dev/null'
# As some editors save a script.
check 0 "" 'printf "\357\273\277load\ndump\n" | "$R" | grep -q "\"score\":0"'
# Named with the bytes given, not with what UTF-8 text would make of them.
check 0 "" '"$R" "$(printf "rec\377.txt")" | grep -q "\"score\":0"'
check 2 "lapkor-replay: cannot read 'rec\\xfe.txt': No such file or directory" \
    '"$R" "$(printf "rec\376.txt")"'
check 2 "lapkor-replay: cannot read '': No such file or directory" '"$R" ""'
exit $failed

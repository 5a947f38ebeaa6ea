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
# Names too long for the system, as it says, however long: even twice as long as the system
# passes to a program, and never the file whose name is their first 255 bytes.
long=$(head -c 60000 /dev/zero | tr '\0' a)
printf 'load\ndump\n' >"$scratch/files/$(printf '%.255s' "$long")"
check 2 "lapkor-replay: cannot read '$(printf '%.256s' "$long")': File name too long" \
    '"$R" "$(head -c 256 /dev/zero | tr "\0" a)"'
check 2 "lapkor-replay: cannot read '$(printf '%.256s' "$long")/rec\xff.txt': File name too long" \
    '"$R" "$(head -c 256 /dev/zero | tr "\0" a)/$(printf "rec\377.txt")"'
check 2 "lapkor-replay: cannot read '$(printf '%.4096s' "$long")'...: File name too long" \
    '"$R" "$(head -c 43000 /dev/zero | tr "\0" a)"'
check 2 "lapkor-replay: cannot read '$(printf '%.4096s' "$long")'...: File name too long" \
    '"$R" "$(head -c 60000 /dev/zero | tr "\0" a)"'
check 2 "lapkor-replay: cannot read '$(printf '%.4096s' "$long")'...: File name too long" \
    '"$R" "$(head -c 131000 /dev/zero | tr "\0" a)"'
# The system's reasons in the words of the native C library.
ln -s loop "$scratch/files/loop"
check 2 "lapkor-replay: cannot read 'loop': Too many levels of symbolic links" '"$R" loop'
check 2 "lapkor-replay: cannot read 'loop: I/O error': No such file or directory" \
    '"$R" "loop: I/O error"'
# SIGUSR1 ends the replay, as the system does by default, while it waits for more of its script
# (under node it would open an inspector that anyone here could run code through). Its dumps
# have begun: it is running.
check 138 "" 'mkfifo usr1.in usr1.out
    "$R" <usr1.in >usr1.out & replay=$!
    exec 3>usr1.in 4<usr1.out
    rm usr1.in usr1.out
    { echo load; yes dump | head -n 2000; } >&3
    read -r dump <&4
    cat <&4 >/dev/null 3>&- &
    kill -USR1 $replay
    exec 3>&-
    wait $replay 2>/dev/null'
exit $failed

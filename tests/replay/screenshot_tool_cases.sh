#!/bin/sh
# The screenshot tool given as $1, where its script cannot be read or is wrong, or where its
# picture cannot be written: each case must end with its status and exactly its one line on
# standard error (or none), saying why.
set -u
screenshot=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/files" "$scratch/runtime" "$scratch/files/shots" "$scratch/files/shots.png"
chmod 700 "$scratch/runtime"
# Else Qt says where it puts its runtime files instead.
export XDG_RUNTIME_DIR="$scratch/runtime"
printf 'load\ndump\n' >"$scratch/files/play.txt"
printf 'load\nrandom 1\n' >"$scratch/files/bad.txt"
failed=0

# check STATUS ERROR COMMAND: COMMAND is run by sh in $scratch/files, with the tool as "$S".
check() {
    (cd "$scratch/files" && S=$screenshot sh -c "$3") 2>"$scratch/err"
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

# The script.
check 1 "lapkor-screenshot: cannot read 'shots': Is a directory" \
    '"$S" out.png shots; status=$?; ! [ -e out.png ] && exit $status'
check 1 "lapkor-screenshot: cannot read 'missing.txt': No such file or directory" \
    '"$S" out.png missing.txt'
check 2 "lapkor-screenshot: 'bad.txt': line 2: random number '1' is not in [0, 1)" \
    '"$S" out.png bad.txt'
# The picture: where it cannot go, the system's reason, and in a format Qt writes.
check 1 "lapkor-screenshot: cannot write 'shots': Is a directory" '"$S" shots play.txt'
check 1 "lapkor-screenshot: cannot write 'shots.png': Is a directory" '"$S" shots.png'
check 1 "lapkor-screenshot: cannot write 'missing/out.png': No such file or directory" \
    '"$S" missing/out.png play.txt'
check 1 "lapkor-screenshot: cannot write 'play.txt/out.png': Not a directory" \
    '"$S" play.txt/out.png'
check 1 "lapkor-screenshot: cannot write 'rec\\xff/out.png': No such file or directory" \
    '"$S" "$(printf "rec\377")/out.png"'
check 1 "lapkor-screenshot: cannot write '/dev/full': No space left on device" '"$S" /dev/full'
check 1 "lapkor-screenshot: cannot write 'out.txt': unknown picture format 'txt'" \
    '"$S" out.txt play.txt; status=$?; ! [ -e out.txt ] && exit $status'
# Written whole, as PNG when the name ends in no format (a device, a pipe).
check 0 "" '"$S" out.png play.txt && [ "$(head -c 4 out.png | tail -c 3)" = PNG ]'
check 0 "" '"$S" OUT.PNG && [ "$(head -c 4 OUT.PNG | tail -c 3)" = PNG ]'
check 0 "" '[ "$("$S" /dev/stdout play.txt | head -c 4 | tail -c 3)" = PNG ]'
exit $failed

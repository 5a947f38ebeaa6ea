#!/usr/bin/env bash
# Two builds of the same source in two folders, its files dated differently, and no
# SOURCE_DATE_EPOCH given: the programs and the .debs are the same bytes.
# Usage: reproducible_test.sh SOURCE_DIR BUILD_DIR CMAKE CPACK CXX
# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$(dirname "$0")/checks.sh"
source_dir=$1 build_dir=$2 cmake=$3 cpack=$4 cxx=$5
make_scratch
# The plain build that anyone makes, whatever the build around the test is given: a package
# build's -g records the folders, and its own -ffile-prefix-map covers only its own.
unset SOURCE_DATE_EPOCH CFLAGS CXXFLAGS CPPFLAGS LDFLAGS

# The files of the tree as they stand, committed or not, and without git, so that the dates
# come from debian/changelog. A tree out of git, as a source package unpacks, is taken whole
# but for the build being tested.
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    files=$(cd "$source_dir" && git ls-files --cached --others --exclude-standard | sort -u)
else
    files=$(cd "$source_dir" && find . -path "./$(realpath --relative-to=. "$build_dir")" -prune \
        -o -type f -print)
fi
for tree in one two; do
    mkdir -p "$scratch/$tree/source"
    (cd "$source_dir" && while read -r file; do
        [ -f "$file" ] && echo "$file"
    done <<<"$files" | tar -cf - -T -) | tar -xf - -C "$scratch/$tree/source" --touch
done
# Each checkout dates its files at its own time.
find "$scratch/two/source" -type f -exec touch -d '2001-02-03 04:05:06' {} +

for tree in one two; do
    "$cmake" -S "$scratch/$tree/source" -B "$scratch/$tree/build" -G Ninja \
        -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release -DLAPKOR_TESTS=OFF \
        -DCMAKE_INSTALL_BINDIR=games >/dev/null
    "$cmake" --build "$scratch/$tree/build" -j 3 >/dev/null
    (cd "$scratch/$tree/build" && "$cpack" -G DEB >/dev/null)
done

# compare NAME: the file NAME of the first build, the same in the second.
compare() {
    local one=$scratch/one/build/$1 two=$scratch/two/build/$1
    [ -f "$one" ] || fail "the build made no $1: $(ls "$scratch/one/build")"
    cmp "$one" "$two" && return
    if command -v diffoscope >/dev/null; then
        diffoscope --text - "$one" "$two" | head -n 60 >&2 || true
    fi
    fail "two builds of one source differ in $1"
}
compare app/lapkor
deb=$(cd "$scratch/one/build" && ls lapkor_*.deb)
compare "$deb"
echo "two builds, the same bytes: $deb"

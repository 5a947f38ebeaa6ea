#!/usr/bin/env bash
# Builds a fuzzer with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) straight
# from the project's sources, then runs it for a short while over its seeds kept in the
# repository. New inputs it finds go to OUT/found, a failing one to OUT/crash-*.
#   replay: the replay driver's input (replay_fuzz.cpp), from tests/reliability/fuzz_corpus;
#   link:   a link's decoding and a recording's reading (link_fuzz.cpp), from the frozen links
#           in tests/replay/links and the texts they decode to.
# Usage: run_fuzz.sh replay|link OUT [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
target=$1
out=$(mkdir -p "$2" && cd "$2" && pwd)
seconds=${3:-45}
cxx=${CXX_FUZZ:-clang++}
case $target in
    replay) seeds=$root/tests/reliability/fuzz_corpus ;;
    link)
        seeds=$out/seeds
        mkdir -p "$seeds"
        cp "$root"/tests/replay/links/*.link "$root"/tests/replay/links/*.txt "$seeds"/
        ;;
    *) echo "usage: run_fuzz.sh replay|link OUT [SECONDS]" >&2; exit 2 ;;
esac

# The scripted play only: no toolkit in forms/, logic/, replay/ or app/replay_tool/. The fuzzer
# feeds the script itself, so the program's command line around it is left out.
# The Qt and web back ends are all forms/ holds beside that; the drawing, which has no toolkit
# either, comes for the race's shown form.
mapfile -t sources < <(find "$root/forms" "$root/logic" "$root/replay" -name '*.cpp' \
    -not -path "$root/forms/qt/*" -not -path "$root/forms/web/*" | sort)
sources+=("$root/tests/reliability/fuzz/${target}_fuzz.cpp")
for source in "$root"/app/replay_tool/*.cpp; do
    [ "$source" = "$root/app/replay_tool/replay_program.cpp" ] || sources+=("$source")
done
{
    echo "flags = -std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined" \
        "-fno-sanitize-recover=all -fno-omit-frame-pointer -I$root -I$root/app"
    echo "rule cxx"
    echo "  command = $cxx \$flags -MMD -MF \$out.d -c \$in -o \$out"
    echo "  depfile = \$out.d"
    echo "  deps = gcc"
    echo "rule link"
    echo "  command = $cxx -fsanitize=fuzzer,address,undefined \$in -o \$out"
    objects=()
    for source in "${sources[@]}"; do
        object="obj/${source#"$root"/}.o"
        objects+=("$object")
        echo "build $object: cxx $source"
    done
    echo "build ${target}_fuzz: link ${objects[*]}"
} >"$out/build.ninja.new"
mv "$out/build.ninja.new" "$out/build.ninja"
ninja -C "$out" --quiet "${target}_fuzz"

mkdir -p "$out/found"
exec "$out/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -dict="$root/tests/reliability/fuzz/$target.dict" -print_final_stats=1 \
    -artifact_prefix="$out/" "$out/found" "$seeds"

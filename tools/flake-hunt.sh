#!/usr/bin/env bash
# Hunts flaky tests: runs the tests that start a browser, an X server or a compositor (CTest's
# label "display") over and over, on two cores with the other cores kept busy, as a small CI
# machine that shares its host runs them, and reports each test's failures out of its runs.
# The builds are those of tools/test.sh, which must have run first.
#
#     tools/flake-hunt.sh [--runs N] [--cores LIST] [--no-load] [BUILD...]
#     tools/flake-hunt.sh --report
#
# --runs N       runs of each test in each build (20 unless given)
# --cores LIST   the cores that the tests may use, as taskset takes them (0,1 unless given)
# --no-load      leaves the other cores alone, for hunts that run side by side on other cores
# BUILD...       build trees (build/test and build/sanitize unless given)
# --report       tallies every run kept in build/flake-hunt, of this hunt and of others beside it
#
# Each run's CTest report is kept, with the output of every failing test, in
# build/flake-hunt/<build>/<cores>/run-<n>.xml.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/flake-hunt

# The table: each test's failures out of its runs, worst first, over the kept reports. Fields
# go tab-separated, since a test's name may hold blanks.
report() {
    [ -d "$out" ] || { echo "tools/flake-hunt.sh: no runs kept in $out" >&2; exit 1; }
    find "$out" -name 'run-*.xml' -print0 | while IFS= read -r -d '' file; do
        build=${file#"$out"/}
        build=${build%%/*}
        grep -o '<testcase name="[^"]*" [^>]*status="[a-z]*"' "$file" |
            sed -E "s|<testcase name=\"([^\"]*)\".*status=\"([a-z]*)\"|$build\t\1\t\2|"
    done | awk -F '\t' '
        $3 != "notrun" && $3 != "disabled" { runs[$1 "\t" $2]++; if ($3 == "fail") failed[$1 "\t" $2]++ }
        END { for (t in runs) printf "%d\t%d\t%s\n", failed[t], runs[t], t }' |
        sort -t "$(printf '\t')" -k1,1nr -k4 | awk -F '\t' '
        BEGIN { printf "%-10s %-8s %-6s %s\n", "failures", "runs", "build", "test" }
        { printf "%-10d %-8d %-6s %s\n", $1, $2, $3, $4; total += $1 }
        END { print (total ? total " failures" : "no failure") }'
}

runs=20
cores=0,1
load=true
builds=()
while [ $# -gt 0 ]; do
    case $1 in
        --report) report; exit ;;
        --runs) runs=${2:?--runs needs a number}; shift ;;
        --cores) cores=${2:?--cores needs a list}; shift ;;
        --no-load) load=false ;;
        -*) echo "usage: tools/flake-hunt.sh [--runs N] [--cores LIST] [--no-load] [BUILD...]" >&2
            exit 2 ;;
        *) builds+=("$1") ;;
    esac
    shift
done
[ ${#builds[@]} -gt 0 ] || builds=(build/test build/sanitize)
for build in "${builds[@]}"; do
    [ -f "$build/CTestTestfile.cmake" ] ||
        { echo "tools/flake-hunt.sh: no build in $build (run tools/test.sh first)" >&2; exit 1; }
done

# The cores the tests may use, one a line, as the kernel reads the list.
mapfile -t ours < <(taskset -c "$cores" grep Cpus_allowed_list /proc/self/status |
    awk '{print $2}' | tr ',' '\n' | awk -F- '{for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c}')
[ ${#ours[@]} -gt 0 ] || { echo "tools/flake-hunt.sh: no such cores: $cores" >&2; exit 2; }

# One busy loop on each other core, ended with the hunt.
busy=()
stop_load() { [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null || true; }
trap stop_load EXIT
if $load; then
    for core in $(seq 0 $(($(nproc --all) - 1))); do
        if ! printf '%s\n' "${ours[@]}" | grep -qx "$core"; then
            taskset -c "$core" sh -c 'while :; do :; done' &
            busy+=($!)
        fi
    done
fi

jobs=${#ours[@]}
for build in "${builds[@]}"; do
    kept="$out/$(basename "$build")/${cores//,/_}"
    rm -rf "$kept"
    mkdir -p "$kept"
    for run in $(seq "$runs"); do
        echo "== $build, run $run of $runs, on cores $cores"
        taskset -c "$cores" ctest --test-dir "$build" -L display -j "$jobs" \
            --output-junit "$PWD/$kept/run-$run.xml" >/dev/null || true
    done
done
report

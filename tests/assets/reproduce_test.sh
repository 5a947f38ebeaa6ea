#!/usr/bin/env bash
# Runs the picture generator into scratch folders and compares with the committed assets: as it
# runs on this processor, and on emulated processors with fewer SIMD features, where Qt's
# drawing takes other code paths. A file that would come out differently on another machine
# fails here too.
#
# reproduce_test.sh GENERATOR COMMITTED-ASSETS [CPU-MODEL...]: the models for qemu-x86_64.
set -euo pipefail
generator=$1 committed=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$generator" "$scratch/native"
diff -r "$committed" "$scratch/native"

for cpu in "$@"; do
    qemu-x86_64 -cpu "$cpu" "$generator" "$scratch/$cpu"
    diff -r "$committed" "$scratch/$cpu"
done

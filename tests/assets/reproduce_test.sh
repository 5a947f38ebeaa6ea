#!/usr/bin/env bash
# Runs the picture generator into a scratch folder and compares with the committed assets.
set -euo pipefail
generator=$1 committed=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$generator" "$scratch"
diff -r "$committed" "$scratch"

#!/usr/bin/env bash
# cmake --install into a scratch prefix puts every file in place, and the validators accept them.
# Usage: install_test.sh CMAKE BUILD_DIR BINDIR
source "$(dirname "$0")/checks.sh"
cmake=$1 build=$2 bindir=$3
make_scratch

"$cmake" --install "$build" --prefix "$scratch/prefix" >/dev/null
check_installed "$scratch/prefix"

# Nothing beyond the list: a stray file would land on every player's machine unnoticed.
extra=$(comm -13 <(expected_files | sort) <(cd "$scratch/prefix" && find . -type f | sed 's|^\./||' | sort))
[ -z "$extra" ] || fail "unexpected installed files: $extra"
echo "install into a prefix: OK"

#!/usr/bin/env bash
# cmake --install into a scratch prefix puts every file in place, and the validators accept them.
# Usage: install_test.sh CMAKE BUILD_DIR BINDIR
# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$(dirname "$0")/checks.sh"
cmake=$1 build=$2 bindir=$3
make_scratch

"$cmake" --install "$build" --prefix "$scratch/prefix" >/dev/null
check_installed "$scratch/prefix" "$bindir"

# Nothing beyond the list: a stray file would land on every player's machine unnoticed.
installed=$(cd "$scratch/prefix" && find . -type f | sed 's|^\./||' | sort)
extra=$(comm -13 <(expected_files "$bindir" | sort) <(echo "$installed"))
[ -z "$extra" ] || fail "unexpected installed files: $extra"
echo "install into a prefix: OK"

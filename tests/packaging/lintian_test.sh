#!/usr/bin/env bash
# Debian's own check of the .deb, at its strictest: any tag, down to the informational and the
# pedantic ones, fails. The package overrides none; a tag that had to stay would be overridden
# in the package itself, with its reason, where a reviewer of the package sees it.
# Usage: lintian_test.sh DEB_DIR VERSION
# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$(dirname "$0")/checks.sh"
deb=$(deb_file "$1" "$2")
command -v lintian >/dev/null || fail "lintian is not installed (tools/packages.sh lists it)"

status=0
tags=$(lintian --pedantic -I "$deb" 2> >(grep -v '^running with root privileges' >&2)) ||
    status=$?
[ -z "$tags" ] || fail "lintian names: $tags"
[ "$status" -eq 0 ] || fail "lintian ended with status $status"
echo "lintian --pedantic -I: no tags"

#!/usr/bin/env bash
# The .deb that cpack made carries the files and Debian's package names as dependencies;
# unpacked into a scratch root, the game starts from its desktop entry and plays.
# Usage: with-xvfb.sh deb_test.sh DEB_DIR VERSION BINDIR
# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$(dirname "$0")/checks.sh"
version=$2 bindir=$3
deb=$(deb_file "$1" "$version")
make_scratch

info=$(dpkg-deb --info "$deb")
for field in "Package: lapkor" "Version: $version" "Section: games" "Priority: optional" \
    "Maintainer: Lapkor developers <dev@lapkor.invalid>"; do
    grep -qx " $field" <<<"$info" || fail "the control file lacks '$field': $info"
done
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
# The libraries come from dpkg-shlibdeps with version bounds; the plugin and the font by hand.
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libxcb1 \
    libwayland-client0 qt6-qpa-plugins fonts-liberation2; do
    grep -Fqx "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
grep -Eq "libqt6widgets6 \(>= 6" <<<"$depends" || fail "Depends sets no Qt version bound: $depends"
# The Wayland plugin is recommended: the window opens natively on a Wayland desktop.
recommends=$(sed -n 's/^ Recommends: //p' <<<"$info")
[ "$recommends" = qt6-wayland ] || fail "Recommends is '$recommends', not qt6-wayland"

contents=$(dpkg-deb --contents "$deb")
while read -r file; do
    grep -Eq " \./usr/$file$" <<<"$contents" || fail "the package lacks /usr/$file"
done < <(expected_files "$bindir")
# Owned by root, directories and the program 755, everything else 644.
odd=$(awk -v program="./usr/$bindir/lapkor" '
    { want = $1 ~ /^d/ ? "drwxr-xr-x" : $NF == program ? "-rwxr-xr-x" : "-rw-r--r--" }
    $2 != "root/root" || $1 != want' <<<"$contents")
[ -z "$odd" ] || fail "odd owners or modes: $odd"

dpkg-deb -x "$deb" "$scratch/root"
check_installed "$scratch/root/usr" "$bindir"
file -b "$scratch/root/usr/$bindir/lapkor" | grep -q ', stripped' ||
    fail "the program is not stripped"

# The game from the unpacked package, as a player meets it (with-xvfb.sh gives the X server).
"$here/smoke_test.sh" "$scratch/root/usr" "$bindir" "$version"
echo "the .deb: OK; Depends: $depends"

# Checks shared by the install and the .deb tests, sourced by both.
# shellcheck shell=bash
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
app_id=org.lapkor.Lapkor

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# expected_files BINDIR: the files, relative to the prefix, one a line; the program in BINDIR.
expected_files() {
    grep -v '^#' "$here/installed_files.txt" | sed "s|^bin/|$1/|"
}

# deb_file DIR VERSION: the lapkor_<version>_<architecture>.deb that cpack made in DIR.
deb_file() {
    local deb
    deb=$1/lapkor_$2_$(dpkg --print-architecture).deb
    [ -f "$deb" ] || fail "cpack made no $(basename "$deb"): $(ls "$1")"
    echo "$deb"
}

# A scratch directory removed when the test ends, whatever way it ends.
make_scratch() {
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
}

# check_installed PREFIX BINDIR: every file is there, and what the desktop and the software
# centres read from them is valid and points at files that exist.
check_installed() {
    local prefix=$1 bindir=$2 file
    while read -r file; do
        [ -f "$prefix/$file" ] || fail "$file is not installed"
    done < <(expected_files "$bindir")
    [ -x "$prefix/$bindir/lapkor" ] || fail "$bindir/lapkor is not executable"

    local desktop=$prefix/share/applications/$app_id.desktop
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
    appstreamcli validate --no-net --explain "$prefix/share/metainfo/$app_id.metainfo.xml" ||
        fail "appstreamcli rejects the metainfo file"

    grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry does not name the icon $app_id"
    # The launcher's busy pointer ends when the window shows, which Qt tells the desktop.
    grep -qx "StartupNotify=true" "$desktop" || fail "the desktop entry asks for no startup notice"
    local size
    for size in 16 32 48 64 128; do
        file -b "$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png" |
            grep -q "^PNG image data, $size x $size," ||
            fail "the ${size}x$size icon is not a PNG of that size"
    done
    file -b "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" | grep -q '^SVG' ||
        fail "the scalable icon is not SVG"

    local warnings
    warnings=$(zcat "$prefix/share/man/man6/lapkor.6.gz" | groff -man -ww -z -Tutf8 2>&1)
    [ -z "$warnings" ] || fail "the manual page draws warnings: $warnings"
}

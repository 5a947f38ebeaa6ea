#!/usr/bin/env bash
# Checks that every C++ file is formatted as .clang-format says, that shellcheck finds no
# warning in any shell script and that pyflakes finds nothing in any Python script. Changes
# nothing; exits with 1 on any finding. Runs in seconds, so tools/test.sh runs it before the
# builds.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tools/install-deps.sh "${LINT_PACKAGES[@]}"

# The files of the tree: in a clone, the tracked ones and the new ones git does not ignore;
# elsewhere (an unpacked archive), all but the builds and node's packages.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' listed < <(git ls-files -z --cached --others --exclude-standard)
else
    mapfile -d '' listed < <(find . \( -name .git -o -name 'build*' -o -name node_modules \
        -o -name .cache \) -prune -o -type f -printf '%P\0')
fi
files=()
for file in "${listed[@]}"; do
    # A tracked file deleted in the work tree is not there to check.
    [ -f "$file" ] && files+=("$file")
done

sources=() scripts=() pythons=()
for file in "${files[@]}"; do
    case $file in
    *.cpp | *.h) sources+=("$file") ;;
    *.sh) scripts+=("$file") ;;
    *.py) pythons+=("$file") ;;
    esac
done
# Scripts without the .sh ending (.ci/run) are known by their first line.
mapfile -t shebang < <(printf '%s\0' "${files[@]}" | grep -zv '\.sh$' |
    xargs -0 -r awk 'FNR == 1 { if ($0 ~ /^#! *[^ ]*\/(env +)?(ba)?sh( |$)/) print FILENAME
                             nextfile }')
scripts+=("${shebang[@]}")

status=0
echo "== lint: $(clang-format --version | sed 's/.*version /clang-format /') on" \
    "${#sources[@]} C++ files"
clang-format --dry-run -Werror "${sources[@]}" || status=1
echo "== lint: $(shellcheck --version | sed -n 's/^version: /shellcheck /p') on" \
    "${#scripts[@]} shell scripts"
shellcheck -x -S warning "${scripts[@]}" || status=1
echo "== lint: pyflakes $(pyflakes3 --version | cut -d' ' -f1) on ${#pythons[@]} Python scripts"
pyflakes3 "${pythons[@]}" || status=1
if [ "$status" -eq 0 ]; then
    echo "== lint: clean"
else
    echo "== lint: the findings above are to be fixed" >&2
fi
exit "$status"

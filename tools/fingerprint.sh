#!/usr/bin/env bash
# The behaviour's fingerprint: seeded autoplays of a build, headless, each on a fresh data folder,
# with a digest of everything they leave (saves, analytics, host calls, printed output, the last
# frame, the number of frames). A change that is not meant to alter behaviour prints the same lines before and after.
#   tools/fingerprint.sh [GAME]     (default: build/release/desktop/tivok)
# Each line: <run> <file> <sha256>. Compare two builds with diff.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-"$root/build/release/desktop/tivok"}
[[ -x "$game" ]] || { echo "fingerprint: no game at $game (build the release preset)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | arguments. The clocks: 1 January 2026 00:00 UTC, and 15 March 2026 12:00 UTC.
runs=(
    "turns40-seed7|--autoplay 40 --seed 7 --clock 1767225600"
    "turns150-seed3|--autoplay 150 --seed 3 --clock 1773576000"
    "turns400-seed11|--autoplay 400 --seed 11 --clock 1773576000"
    "frames900-menu|--frames 900 --seed 5 --clock 1773576000"
)

for run in "${runs[@]}"; do
    name=${run%%|*}
    read -r -a args <<<"${run#*|}"
    data="$work/$name"
    mkdir -p "$data"
    TZ=UTC LANG=en_US.UTF-8 "$game" --headless "${args[@]}" --data-dir "$data" \
        --screenshot "$work/$name.png" --frame-times "$work/$name.times" >"$work/$name.out" 2>&1 ||
        echo "$name exit $?"
    (cd "$data" && find . -type f ! -name '*.lock' | sort | while read -r f; do
        echo "$name $f $(sha256sum <"$f" | cut -c1-16)"
    done)
    echo "$name stdout $(sha256sum <"$work/$name.out" | cut -c1-16)"
    echo "$name frames $(wc -l <"$work/$name.times")"
    echo "$name screenshot $(sha256sum <"$work/$name.png" | cut -c1-16)"
done

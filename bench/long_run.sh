#!/usr/bin/env bash
# A long autoplayed run of the release game, headless, as a player's machine runs it: the peak
# memory after the first turn and over the whole run, and its slowest frames.
#   bench/long_run.sh [TURNS] [SEED]      (defaults: 1000 turns, seed 7)
# The saves are synced to disk at every turn end, so a slow sync shows as a slow frame; the data
# folder goes below $TIVOK_BENCH_DIR when set (TIVOK_BENCH_DIR=/dev/shm leaves the disk out).
# Needs the release build (cmake --preset release && cmake --build --preset release) and GNU time
# (the Debian package "time").
set -euo pipefail

turns=${1:-1000}
seed=${2:-7}
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/release/desktop/tivok"
[[ -x "$game" ]] || { echo "long_run: build the release preset first ($game)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "long_run: needs GNU time (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d -p "${TIVOK_BENCH_DIR:-${TMPDIR:-/tmp}}")
trap 'rm -rf "$work"' EXIT

# Peak resident memory, in MB, of a fresh run of the given number of turns.
peak_mb() {
    mkdir -p "$work/data-$1"
    /usr/bin/time -f "%M" -o "$work/rss-$1" "$game" --headless --autoplay "$1" --seed "$seed" \
        --clock 1767225600 --data-dir "$work/data-$1" >/dev/null 2>&1
    awk '{ printf "%.1f", $1 / 1024 }' "$work/rss-$1"
}

echo "memory after the first turn: $(peak_mb 1) MB"
echo "peak memory over $turns turns: $(peak_mb "$turns") MB"
# The frame times come from a run of their own: recording them visits the scene every frame.
times="$work/times"
mkdir -p "$work/data-times"
"$game" --headless --autoplay "$turns" --seed "$seed" --clock 1767225600 --data-dir "$work/data-times" \
    --frame-times "$times" >/dev/null 2>&1
echo "frames: $(wc -l <"$times"), over 8 ms: $(awk '$2 > 8000' "$times" | wc -l)"
echo "slowest frames (frame, microseconds):"
sort -k2 -n -r "$times" | head -5

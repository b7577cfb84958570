#!/usr/bin/env bash
# Peak memory and time of `tarvinex-cli generate --tree` end to end, on generated tree files.
# Usage: bench/measure_cli.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for nodes in 10000 1000000; do
    "$build/bin/tarvinex_make_tree" "$nodes" "$work/tree.txt"
    size=$(stat -c %s "$work/tree.txt")
    /usr/bin/time -f "%e %M" -o "$work/time" \
        "$build/bin/tarvinex-cli" generate --tree "$work/tree.txt" -o "$work/out.htm"
    read -r seconds peak_kib < "$work/time"
    awk -v n="$nodes" -v size="$size" -v s="$seconds" -v kib="$peak_kib" 'BEGIN {
        mb = size / 1e6
        printf "%8d nodes  file %7.1f MB  %6.2f s  %7.1f MB/s  peak %7.1f MB (%.2f x file)\n",
               n, mb, s, (s > 0 ? mb / s : 0), kib * 1024 / 1e6, kib * 1024 / size }'
done

#!/usr/bin/env bash
# Time and peak memory of `tarvinex-cli generate --tree FILE -o OUT` end to end (process start,
# reading, generating, writing the page safely), on generated tree files. Median of 5 runs.
# Usage: bench/measure_cli.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for nodes in 10000 1000000; do
    "$build/bin/tarvinex_make_tree" "$nodes" "$work/tree.txt"
    size=$(stat -c %s "$work/tree.txt")
    : > "$work/runs"
    for _ in 1 2 3 4 5; do
        /usr/bin/time -f "%e %M" -a -o "$work/runs" \
            "$build/bin/tarvinex-cli" generate --tree "$work/tree.txt" -o "$work/out.htm"
    done
    sort -n "$work/runs" | awk -v n="$nodes" -v size="$size" '
        { s[NR] = $1; if ($2 > kib) kib = $2 }
        END {
            mb = size / 1e6; med = s[3]
            printf "%8d nodes  file %7.1f MB  median %6.3f s (%.3f..%.3f)  %7.1f MB/s  peak %7.1f MB (%.2f x file)\n",
                   n, mb, med, s[1], s[5], (med > 0 ? mb / med : 0), kib * 1024 / 1e6, kib * 1024 / size }'
done

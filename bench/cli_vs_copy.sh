#!/usr/bin/env bash
# `tarvinex-cli generate --defaults --tree FILE -o OUT` side by side with a durable copy of the
# same bytes (`dd if=FILE of=COPY bs=1M conv=fsync`), on three 1 000 000-node tree files: short
# lines like a real menu's (about 28 bytes), long lines (20 to 80 bytes of text) and rich ones
# (both labels of 20 to 60 characters, links with query strings, targets, pictures on the top
# level, levels to 12, separators; about 138 bytes). The two run in turn, and the ratio is taken
# pair by pair, so it holds while the machine's speed drifts. Prints per file: median wall time
# of both, the median ratio and the range of the ratios, ns per node and the CLI's peak memory
# against the file's size.
# Usage: bench/cli_vs_copy.sh [BUILD_DIR] [PAIRS] [SHAPES]
#        (default build/release, 11 pairs, "short long rich")
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
pairs="${2:-11}"
shapes="${3:-short long rich}"
nodes=1000000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wall seconds of one command (bash's microsecond clock); its peak KiB goes to $work/kib. What
# it says on standard error (the CLI's contrast warning) is shown only when it fails.
timed() {
    local t0 t1
    t0=$EPOCHREALTIME
    /usr/bin/time -f %M -o "$work/kib" "$@" 2>"$work/err" || { cat "$work/err" >&2; return 1; }
    t1=$EPOCHREALTIME
    echo "$t0 $t1" | awk '{ printf "%.6f\n", $2 - $1 }'
}

for shape in $shapes; do
    tree="$work/$shape.txt"
    "$build/bin/tarvinex_make_tree" "$nodes" "$tree" "$shape"
    size=$(stat -c %s "$tree")
    : > "$work/pairs"
    # One warm-up of each, not counted.
    "$build/bin/tarvinex-cli" generate --defaults --tree "$tree" -o "$work/out.htm" 2>/dev/null
    dd if="$tree" of="$work/copy" bs=1M conv=fsync status=none
    for _ in $(seq "$pairs"); do
        a=$(timed "$build/bin/tarvinex-cli" generate --defaults --tree "$tree" -o "$work/out.htm")
        kib=$(cat "$work/kib")
        b=$(timed dd if="$tree" of="$work/copy" bs=1M conv=fsync status=none)
        echo "$a $b $kib" >> "$work/pairs"
    done
    awk -v shape="$shape" -v n="$nodes" -v size="$size" '
        function median(v, k,   i, j, t) {
            for (i = 2; i <= k; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
            return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
        }
        { a[NR] = $1; b[NR] = $2; r[NR] = $1 / $2; if ($3 > kib) kib = $3 }
        END {
            # median() sorts what it is given: r[1] and r[NR] are then the extremes.
            ma = median(a, NR); mb = median(b, NR); mr = median(r, NR)
            printf "%-5s lines: %7.1f MB  cli %.3f s  durable copy %.3f s  ratio %.2f (%.2f to %.2f)  %5.0f ns/node  peak %6.1f MB (%.3f x file)\n",
                   shape, size / 1e6, ma, mb, mr, r[1], r[NR], ma * 1e9 / n, kib * 1024 / 1e6, kib * 1024 / size }' "$work/pairs"
done

#!/usr/bin/env bash
# Builds the libFuzzer targets of the core (preset "fuzz": clang, ASan + UBSan) and runs each for
# a bounded time from its seed corpus in fuzz/corpus/. The corpus is copied to a temporary folder
# first, so runs never write into the repository; a failing input is kept in that folder and its
# path printed, and the script exits non-zero.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvinex-fuzz.XXXXXX")
failed=()
for corpus in fuzz/corpus/*/; do
    name=$(basename "$corpus")
    target="build/fuzz/bin/fuzz_$name"
    mkdir -p "$work/$name/corpus" "$work/$name/crashes"
    cp -r "$corpus". "$work/$name/corpus/"
    echo "== fuzz_$name, ${seconds} s"
    # A target's dictionary of the tokens its inputs are made of, where it has one.
    dict=()
    if [ -f "fuzz/dict/$name.dict" ]; then
        dict=(-dict="fuzz/dict/$name.dict")
    fi
    if ! "$target" "${dict[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/$name/crashes/" "$work/$name/corpus" >"$work/$name/log" 2>&1; then
        failed+=("$name")
        tail -n 40 "$work/$name/log"
        echo "fuzz_$name failed; inputs in $work/$name/crashes/"
    else
        grep -E '^stat::number_of_executed_units|^Done' "$work/$name/log" || true
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz targets that failed: ${failed[*]}"
    exit 1
fi
rm -rf "$work"
echo "all fuzz targets ran ${seconds} s without a finding"

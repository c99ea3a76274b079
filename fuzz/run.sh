#!/usr/bin/env bash
# Builds the decoders' fuzz targets with CMake (LUMETRA_FUZZ=ON, which finds
# clang), replays every committed input once, then fuzzes each target for a
# bounded time from a copy of its seeds and regression inputs, within the
# memory limits that fuzz/CMakeLists.txt sets. Fails if any target crashes,
# leaks or passes a limit.
#
# Usage: fuzz/run.sh [build folder, default build-fuzz] [seconds per target, default 30] [formats, default all]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-build-fuzz}"
seconds="${2:-30}"
shift $(( $# < 2 ? $# : 2 ))
formats=("$@")
(( ${#formats[@]} > 0 )) || formats=(bmp wmf ico cur)

cmake -S "$root" -B "$out" -DLUMETRA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j"${LUMETRA_JOBS:-4}"
out="$(cd "$out" && pwd)"
read -r -a limits <"$out/fuzz/limits"

# As for the replays (fuzz/CMakeLists.txt): a quarantine that stays within the memory limit.
export ASAN_OPTIONS="quarantine_size_mb=32:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

echo "== replaying the committed inputs"
ctest --test-dir "$out" --output-on-failure

status=0
for format in "${formats[@]}"; do
    # The fuzzer adds what it finds to its corpus: work on a copy, so the
    # committed inputs stay small and reviewed.
    corpus="$out/corpus/$format"
    rm -rf "$corpus"
    mkdir -p "$corpus" "$out/crashes/$format"
    cp "$root/fuzz/corpus/$format/"* "$corpus/"
    if [[ -d "$root/fuzz/regressions/$format" ]]; then
        cp "$root/fuzz/regressions/$format/"* "$corpus/"
    fi

    echo "== $format: fuzzing for ${seconds} s"
    log="$out/fuzz_$format.log"
    if ! "$out/fuzz/fuzz_$format" "${limits[@]}" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$out/crashes/$format/" "$corpus" >"$log" 2>&1; then
        echo "== $format: FOUND A FAULT, see $log and $out/crashes/$format" >&2
        tail -n 40 "$log" >&2
        status=1
    else
        grep -E '^#[0-9]+.*cov:' "$log" | tail -n 1 || true
        grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$log" || true
    fi
done
exit "$status"

#!/usr/bin/env bash
# Builds one fuzzer per picture format with clang's libFuzzer and the address
# and undefined-behaviour sanitizers, then runs each for a bounded time from a
# copy of the committed seed corpus. Fails if any target finds a crash.
#
# Usage: fuzz/run.sh [build folder, default build-fuzz] [seconds per target, default 30]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-build-fuzz}"
seconds="${2:-30}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

cxx="${CXX_FUZZ:-clang++-14}"
flags=(-std=c++2b -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g -O1 -I"$root")
decoders=("$root"/platform/decode/*.cpp)

status=0
for format in bmp wmf ico cur; do
    echo "== $format: building"
    "$cxx" "${flags[@]}" "$root/fuzz/fuzz_$format.cpp" "${decoders[@]}" -o "$out/fuzz_$format"

    # The fuzzer adds what it finds to its corpus: work on a copy, so the
    # committed seeds stay small and reviewed.
    corpus="$out/corpus/$format"
    rm -rf "$corpus"
    mkdir -p "$corpus" "$out/crashes/$format"
    cp "$root/fuzz/corpus/$format/"* "$corpus/"

    echo "== $format: running for ${seconds} s"
    if ! (cd "$out/crashes/$format" && "$out/fuzz_$format" -max_total_time="$seconds" -max_len=4096 \
        -rss_limit_mb=2048 -print_final_stats=1 "$corpus" >"$out/fuzz_$format.log" 2>&1); then
        echo "== $format: FOUND A CRASH, see $out/fuzz_$format.log and $out/crashes/$format" >&2
        tail -n 40 "$out/fuzz_$format.log" >&2
        status=1
    else
        grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$out/fuzz_$format.log" || true
    fi
done
exit "$status"

#!/usr/bin/env bash
# Builds and runs every test: the Release build with the unit tests, the
# picture check and the real-window tests under Xvfb; the Debian package,
# checked by lintian and installed and removed with apt-get; the Windows executable,
# cross-built, with its tests under Wine; the same suite built
# with AddressSanitizer and UndefinedBehaviorSanitizer; then the decoders'
# fuzz targets for a bounded time. Exits non-zero when anything fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

source tools/packages.sh
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

jobs="${LUMETRA_JOBS:-$(nproc)}" # a shared machine may ask for fewer
started=$SECONDS

echo "== Release build (build/)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLUMETRA_TESTS=ON -DLUMETRA_BENCH=ON -DLUMETRA_SANITIZE=OFF
cmake --build build -j"$jobs"
echo "== Release tests"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== Debian package (build/deb/), installed and removed again where root or sudo without a password allows"
bash packaging/check_deb.sh build

echo "== Windows build (build-windows/Lumetra.exe)"
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DLUMETRA_TESTS=ON -DLUMETRA_REFERENCE_PROGRAM="$root/build/lumetra"
cmake --build build-windows -j"$jobs"
echo "== Windows tests (under Wine)"
ctest --test-dir build-windows --output-on-failure

echo "== Sanitizer build (build-asan/)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLUMETRA_TESTS=ON -DLUMETRA_BENCH=OFF -DLUMETRA_SANITIZE=ON
cmake --build build-asan -j"$jobs"
echo "== Sanitizer tests (without the real-window ones)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE xvfb

if [[ -f fuzz/run.sh ]]; then
    echo "== Fuzz targets"
    bash fuzz/run.sh build-fuzz 20
fi

echo "== All tests passed in $(( SECONDS - started )) s"

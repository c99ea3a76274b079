#!/usr/bin/env bash
# The program's shared libraries, as the loader reads them from the file: the
# X libraries of the real window, the C and C++ runtimes and the loader (which
# the C++ runtime names once linked in), nothing more. Each library costs
# start-up time and memory; a font, picture or sound library
# creeping in through a link (FreeType once came with libpng, libbrotli and
# zlib) fails here until it is a decision.
set -uo pipefail
PROGRAM="${1:?usage: $0 path/to/lumetra}"
TEST_NAME="$(basename "$0" .sh)"
fail() { echo "FAIL [$TEST_NAME]: $*" >&2; exit 1; }
command -v readelf >/dev/null || fail "readelf is missing (binutils)"

# The sanitizer build adds its run-time libraries.
allowed=" ld-linux-x86-64.so.2 libX11.so.6 libXext.so.6 libXcursor.so.1 libXrandr.so.2 libstdc++.so.6 libm.so.6 libgcc_s.so.1 libc.so.6 libasan.so.8 libubsan.so.1 "
needed="$(readelf -d "$PROGRAM" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p')"
[[ -n "$needed" ]] || fail "no NEEDED entries could be read from $PROGRAM"
for library in $needed; do
    [[ "$allowed" == *" $library "* ]] || fail "the program needs $library, beyond the X libraries and the C and C++ runtimes"
done
grep -q libX11 <<<"$needed" || fail "the program does not need libX11: not the Linux program?"
echo "PASS [$TEST_NAME]: $(tr '\n' ' ' <<<"$needed")"

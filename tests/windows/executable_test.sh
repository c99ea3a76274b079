#!/usr/bin/env bash
# The Windows executable as Windows sees it, read from Linux: it imports
# nothing but Windows' own DLLs, its icon group holds the program icon's six
# images in order, and its version record holds every value it must.
set -uo pipefail
EXE="${1:?usage: $0 path/to/Lumetra.exe}"
TEST_NAME="$(basename "$0" .sh)"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/lumetra-${TEST_NAME}.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

fail() { echo "FAIL [$TEST_NAME]: $*" >&2; exit 1; }
for tool in x86_64-w64-mingw32-objdump wrestool icotool iconv od; do
    command -v "$tool" >/dev/null || fail "$tool is missing (binutils-mingw-w64-x86-64, icoutils)"
done

# Imports: only DLLs that every Windows has.
system_dlls=" kernel32.dll user32.dll gdi32.dll shell32.dll ole32.dll winmm.dll msvcrt.dll advapi32.dll "
imports="$(x86_64-w64-mingw32-objdump -p "$EXE" | awk '/DLL Name:/ { print tolower($3) }' | sort -u)"
[[ -n "$imports" ]] || fail "no imports could be read"
for dll in $imports; do
    [[ "$system_dlls" == *" $dll "* || "$dll" == api-ms-win-* ]] || fail "imports $dll, which Windows does not carry"
done
[[ "$(x86_64-w64-mingw32-objdump -f "$EXE" | awk '/file format/ { print $NF }')" == pei-x86-64 ]] || fail "not a 64-bit Windows executable"
[[ "$(x86_64-w64-mingw32-objdump -p "$EXE" | grep '^Subsystem')" == *"(Windows GUI)"* ]] || fail "not a windowed program (subsystem is not Windows GUI)"

# The icon group: the six images of the program icon, in their order.
wrestool -x --type=14 "$EXE" -o "$WORK/icon.ico" 2>/dev/null && [[ -s "$WORK/icon.ico" ]] || fail "no icon group"
images="$(icotool -l "$WORK/icon.ico" | sed -E 's/.*--width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+).*/\1x\2x\3/' | tr '\n' ' ')"
[[ "$images" == "48x48x8 32x32x8 16x16x8 48x48x32 32x32x32 16x16x32 " ]] || fail "icon images: $images"
# wrestool may pad the last image; the icon itself must be the program icon byte for byte.
program_icon="$(dirname "$0")/../../assets/shell/lumetra.ico"
cmp -s -n "$(stat -c %s "$program_icon")" "$WORK/icon.ico" "$program_icon" || fail "the icon differs from the program icon"

# The version record.
wrestool -x --raw --type=16 "$EXE" -o "$WORK/version.bin" 2>/dev/null && [[ -s "$WORK/version.bin" ]] || fail "no version record"
words="$(od -An -v -tx4 -w4 "$WORK/version.bin" | tr -d ' ')"
fixed="$(grep -n -m1 '^feef04bd$' <<<"$words" | cut -d: -f1)"
[[ -n "$fixed" ]] || fail "the version record has no fixed part"
# signature, struct version, file MS/LS, product MS/LS, flags mask, flags, OS, type, subtype, date
read -r -a f <<<"$(sed -n "${fixed},$(( fixed + 12 ))p" <<<"$words" | tr '\n' ' ')"
[[ "${f[2]}${f[3]}" == 0001000000000001 ]] || fail "file version words ${f[2]} ${f[3]}, expected 1.0.0.1"
[[ "${f[4]}${f[5]}" == 0001000000000001 ]] || fail "product version words ${f[4]} ${f[5]}, expected 1.0.0.1"
[[ "${f[7]}" == 00000000 ]] || fail "flags ${f[7]}, expected none"
[[ "${f[8]}" == 00000004 ]] || fail "operating system ${f[8]}, expected 32-bit Windows (4)"
[[ "${f[9]}" == 00000001 ]] || fail "file type ${f[9]}, expected an application (1)"

# The texts, UTF-16 in the record. Each key ends a line (the lengths before
# it read as characters) and its value is the next line.
iconv -f UTF-16LE -t UTF-8 "$WORK/version.bin" 2>/dev/null | tr '\0' '\n' | tr -d '\001-\010\013-\037' |
    grep -a -v '^[[:space:]]*$' >"$WORK/strings"
value_of() { grep -a -A1 "$1\$" "$WORK/strings" | sed -n 2p; }
expect_value() {
    [[ "$(value_of "$1")" == "$2" ]] || fail "$1 is \"$(value_of "$1")\", expected \"$2\""
}
grep -a -q '040904B0$' "$WORK/strings" || fail "no string table 040904B0 (0x0409, 1200)"
expect_value CompanyName kestrova.example
expect_value ProductName Lumetra
expect_value FileVersion 1.00.0001
expect_value ProductVersion 1.00.0001
expect_value InternalName Lumetra
expect_value OriginalFilename Lumetra.exe
# Translation: 0x0409, 1200 as two 16-bit words right after its key.
record_hex="$(od -An -v -tx1 "$WORK/version.bin" | tr -d ' \n')"
[[ "$record_hex" =~ 5400720061006e0073006c006100740069006f006e000000(0000)?0904b004 ]] || fail "no translation 0x0409, 1200"
echo "PASS [$TEST_NAME]"

#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there: the
# program, stripped, answering --version; the desktop entry and the AppStream
# description, both valid; the icons, each the very pixels of the program
# icon's 32-bit image of its size; the manual page, clean under mandoc's
# lint and groff's warnings; the licences. Then installs again with one built
# file missing, which must stop before anything is copied.
# Usage: check_install.sh build-folder source-folder
set -uo pipefail
build="$1"
source_dir="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/lumetra-install.XXXXXX")"
app_id=example.kestrova.Lumetra
icon_48="$build/packaging/icons/48x48/apps/$app_id.png"
cleanup() {
    [[ -f "$scratch/icon_48.png" ]] && mv "$scratch/icon_48.png" "$icon_48"
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL [install_tree]: $*" >&2; exit 1; }

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

program="$prefix/bin/lumetra"
[[ -x "$program" ]] || fail "bin/lumetra is missing or not executable"
readelf -S --wide "$program" | grep -q '\.symtab' && fail "bin/lumetra is not stripped"
[[ "$(env -u DISPLAY "$program" --version)" == "Lumetra 1.00.0001" ]] || fail "bin/lumetra --version does not answer"

desktop="$prefix/share/applications/$app_id.desktop"
[[ -f "$desktop" ]] || fail "share/applications/$app_id.desktop is missing"
out="$(desktop-file-validate "$desktop" 2>&1)" && [[ -z "$out" ]] || fail "desktop-file-validate: $out"
for line in 'Exec=lumetra' "Icon=$app_id" 'Name=Lumetra' 'GenericName[cs]=Test monitoru'; do
    grep -qxF "$line" "$desktop" || fail "the desktop entry lacks the line: $line"
done

metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
[[ -f "$metainfo" ]] || fail "share/metainfo/$app_id.metainfo.xml is missing"
# Infos (such as the reserved domain in the id and the plain-HTTP address) are allowed; warnings and errors are not.
out="$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1)" || fail "appstreamcli validate: $out"
grep -q '^[EW]:' <<<"$out" && fail "appstreamcli validate: $out"
grep -qF '<release version="1.0.0.1"' "$metainfo" || fail "the metainfo's release is not the program's version"

# The icon file holds 48, 32 and 16 pixel images in 256 colours, then the same in 32-bit colour.
frame=3
for size in 48 32 16; do
    png="$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    [[ -f "$png" ]] || fail "the ${size}x$size icon is missing"
    # ImageMagick's own PNG reader checks every CRC and the zlib stream's Adler-32.
    info="$(identify -regard-warnings -format '%m %w %h %[channels]' "$png" 2>&1)" || fail "the $size pixel icon does not read: $info"
    [[ "$info" == "PNG $size $size srgba"* ]] || fail "the $size pixel icon is '$info', expected a $size x $size RGBA PNG"
    differ="$(compare -metric AE "$png" "$source_dir/assets/shell/lumetra.ico[$frame]" null: 2>&1)"
    [[ "$differ" == 0 ]] || fail "the $size pixel icon differs from the icon's 32-bit image in $differ pixels"
    frame=$((frame + 1))
done

manual="$prefix/share/man/man1/lumetra.1.gz"
[[ -f "$manual" ]] || fail "share/man/man1/lumetra.1.gz is missing"
out="$(gzip -dc "$manual" | mandoc -T lint -W warning 2>&1)" && [[ -z "$out" ]] || fail "mandoc -T lint: $out"
for device in ps utf8; do
    out="$(gzip -dc "$manual" | groff -T "$device" -man -ww -z 2>&1)" && [[ -z "$out" ]] || fail "groff -T $device -man -ww: $out"
done

doc="$prefix/share/doc/lumetra"
cmp -s "$doc/LICENSE" "$source_dir/LICENSE" || fail "share/doc/lumetra/LICENSE is missing or not the program's licence"
cmp -s "$doc/fonts-liberation2.copyright" /usr/share/doc/fonts-liberation2/copyright ||
    fail "the Liberation licence is missing or differs from the system's copy"
cmp -s "$doc/fonts-dejavu-core.copyright" /usr/share/doc/fonts-dejavu-core/copyright ||
    fail "the DejaVu licence is missing or differs from the system's copy"
# Debian's own files are the package's, not a plain install's.
[[ ! -e "$doc/copyright" && ! -e "$doc/changelog.gz" ]] || fail "a plain install holds the Debian package's own files"

# A build whose icon was never made (as a build of the program alone once
# left it): the install names the file and copies nothing at all.
mv "$icon_48" "$scratch/icon_48.png"
out="$(cmake --install "$build" --prefix "$scratch/partial" 2>&1)" && fail "the install succeeded with the 48 pixel icon missing"
mv "$scratch/icon_48.png" "$icon_48"
# CMake wraps its messages; the words are compared with the line breaks taken out.
tr -s ' \n' '  ' <<<"$out" | grep -qF "$icon_48 is missing" || fail "the failed install does not name the missing icon: $out"
[[ ! -e "$scratch/partial" ]] || fail "the failed install copied: $(find "$scratch/partial" -type f)"
echo "PASS [install_tree]"

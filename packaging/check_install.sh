#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there: the
# program, the desktop entry, the icon PNG (a valid 48 x 48 RGBA file with the
# very pixels of the icon's 48 x 48 32-bit image) and the font licences.
# Usage: check_install.sh build-folder source-folder
set -uo pipefail
build="$1"
source_dir="$2"
prefix="$(mktemp -d "${TMPDIR:-/tmp}/lumetra-install.XXXXXX")"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL [install_tree]: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

[[ -x "$prefix/bin/lumetra" ]] || fail "bin/lumetra is missing or not executable"

desktop="$prefix/share/applications/lumetra.desktop"
[[ -f "$desktop" ]] || fail "share/applications/lumetra.desktop is missing"
for line in '[Desktop Entry]' 'Type=Application' 'Name=Lumetra' 'Exec=lumetra' 'Icon=lumetra' 'Categories=Utility;'; do
    grep -qxF "$line" "$desktop" || fail "the desktop entry lacks the line: $line"
done

png="$prefix/share/icons/hicolor/48x48/apps/lumetra.png"
[[ -f "$png" ]] || fail "share/icons/hicolor/48x48/apps/lumetra.png is missing"
# ImageMagick's own PNG reader checks every CRC and the zlib stream's Adler-32.
info="$(identify -regard-warnings -format '%m %w %h %[channels]' "$png" 2>&1)" || fail "the icon PNG does not read: $info"
[[ "$info" == "PNG 48 48 srgba"* ]] || fail "the icon PNG is '$info', expected a 48 x 48 RGBA PNG"
# The fourth image of the icon file is the 48 x 48 one in 32-bit colour.
differ="$(compare -metric AE "$png" "$source_dir/assets/shell/lumetra.ico[3]" null: 2>&1)"
[[ "$differ" == 0 ]] || fail "the icon PNG differs from the icon's 48 x 48 32-bit image in $differ pixels"

for licence in fonts-liberation2.copyright fonts-dejavu-core.copyright; do
    installed="$prefix/share/doc/lumetra/$licence"
    [[ -s "$installed" ]] || fail "share/doc/lumetra/$licence is missing"
done
cmp -s "$prefix/share/doc/lumetra/fonts-liberation2.copyright" /usr/share/doc/fonts-liberation2/copyright ||
    fail "the Liberation licence differs from the system's copy"
cmp -s "$prefix/share/doc/lumetra/fonts-dejavu-core.copyright" /usr/share/doc/fonts-dejavu-core/copyright ||
    fail "the DejaVu licence differs from the system's copy"
echo "PASS [install_tree]"

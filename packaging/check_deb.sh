#!/usr/bin/env bash
# Makes the Debian package from a Release build and checks it: its name and
# version, dependencies found by dpkg-shlibdeps, a stripped program, the
# copyright file, and lintian with no error. Then, where this may change the
# machine's packages (as root, or with sudo that asks no password), installs
# it with apt-get as a user would, checks the installed program and files,
# removes it and finds none of its files left. Elsewhere that part is
# skipped, and the script says so.
# Usage: check_deb.sh build-folder
set -euo pipefail
build="$(cd "$1" && pwd)"
fail() { echo "FAIL [debian_package]: $*" >&2; exit 1; }

out="$build/deb"
rm -rf "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null || fail "cpack -G DEB failed"
arch="$(dpkg --print-architecture)"
deb="$out/lumetra_1.0.0.1_$arch.deb"
[[ -f "$deb" ]] || fail "cpack made $(cd "$out" && ls -- *.deb 2>/dev/null), not $(basename "$deb")"
echo "made $deb"

field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == lumetra && "$(field Version)" == 1.0.0.1 ]] || fail "the package is $(field Package) $(field Version)"
depends="$(field Depends)"
echo "Depends: $depends"
# dpkg-shlibdeps names the package of every library the program links with,
# and a least version where a symbol the program uses needs one, as the C
# library's do.
grep -Eq '(^|, )libc6 \(>= [^)]+\)' <<<"$depends" || fail "Depends lacks libc6 with a version: $depends"
grep -Eq '(^|, )libx11-6( |,|$)' <<<"$depends" || fail "Depends lacks libx11-6: $depends"

contents="$(mktemp -d "${TMPDIR:-/tmp}/lumetra-deb.XXXXXX")"
trap 'rm -rf "$contents"' EXIT
dpkg-deb --extract "$deb" "$contents"
readelf -S --wide "$contents/usr/bin/lumetra" | grep -q '\.symtab' && fail "usr/bin/lumetra is not stripped"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$contents/usr/share/doc/lumetra/copyright" ||
    fail "usr/share/doc/lumetra/copyright is missing or not in Debian's format"

echo "== lintian"
lintian --tag-display-limit 0 --fail-on error "$deb" || fail "lintian reports errors"

# The rest installs the package on this machine.
sudo=()
if [[ "$(id -u)" != 0 ]]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        sudo=(sudo -n)
    else
        echo "SKIP [debian_package]: installing the package needs root or sudo without a password; the package itself passed"
        exit 0
    fi
fi
if dpkg-query -W -f='${Status}' lumetra 2>/dev/null | grep -q 'install ok installed'; then
    echo "SKIP [debian_package]: a lumetra package is already installed here; it is left alone"
    exit 0
fi
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300)
removed=false
remove() { "${apt[@]}" purge lumetra >/dev/null; removed=true; }
trap '$removed || remove; rm -rf "$contents"' EXIT

# Recommends (xdg-utils, for the maker's address) would stay behind after the
# removal; the machine is left as it was found.
"${apt[@]}" install --no-install-recommends "$deb" >/dev/null || fail "apt-get install $deb failed"
[[ "$(command -v lumetra)" == /usr/bin/lumetra ]] || fail "lumetra on PATH is '$(command -v lumetra)', not /usr/bin/lumetra"
version="$(env -u DISPLAY lumetra --version)" || fail "lumetra --version failed"
[[ "$version" == "Lumetra 1.00.0001" ]] || fail "lumetra --version printed '$version'"
app_id=example.kestrova.Lumetra
result="$(desktop-file-validate "/usr/share/applications/$app_id.desktop" 2>&1)" && [[ -z "$result" ]] ||
    fail "desktop-file-validate on the installed entry: $result"
result="$(appstreamcli validate --no-net --no-color "/usr/share/metainfo/$app_id.metainfo.xml" 2>&1)" ||
    fail "appstreamcli validate on the installed metainfo: $result"
grep -q '^[EW]:' <<<"$result" && fail "appstreamcli validate on the installed metainfo: $result"
for size in 16 32 48; do
    icon="/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    info="$(identify -regard-warnings -format '%m %w %h' "$icon" 2>&1)" || fail "$icon does not read: $info"
    [[ "$info" == "PNG $size $size" ]] || fail "$icon is '$info'"
done
echo "installed: $version; desktop entry, metainfo and icons in place"

files="$(dpkg-query -L lumetra)"
remove
left=()
while IFS= read -r path; do
    # Folders the package shares with others (/usr/share and the like) stay; its files must not.
    [[ -n "$path" && ! -d "$path" && -e "$path" ]] && left+=("$path")
done <<<"$files"
((${#left[@]} == 0)) || fail "left after removal: ${left[*]}"
[[ ! -e /usr/share/doc/lumetra ]] || fail "/usr/share/doc/lumetra is left after removal"
dpkg-query -W -f='${Status}' lumetra 2>/dev/null | grep -q 'install ok installed' && fail "dpkg still lists lumetra after removal"
echo "PASS [debian_package]"

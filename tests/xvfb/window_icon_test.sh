#!/usr/bin/env bash
# The menu window's icon as the desktop reads it: _NET_WM_ICON holds the
# program icon's full-colour images at every size it has (48, 32 and 16
# pixels, in that order), each pixel as stored. The stored images are read
# with icoutils and ImageMagick, not with the program's own decoder, so a
# fault shared by the decoder and the window shows too.
source "$(dirname "$0")/lib.sh"

ICON="$(dirname "$0")/../../assets/shell/lumetra.ico"
command -v icotool >/dev/null || fail "icotool (icoutils) is missing"

start_x 800x600
start_app
wait_window
wait_menu "menu at start"

# The property as one number a line: width, height, pixels, next image.
xprop -id "$WINDOW" -notype 32c _NET_WM_ICON >"$WORK/property" 2>&1 ||
    fail "_NET_WM_ICON could not be read: $(head -c 200 "$WORK/property")"
[[ "$(head -c 14 "$WORK/property")" == "_NET_WM_ICON =" ]] ||
    fail "the window has no _NET_WM_ICON: $(head -c 200 "$WORK/property")"
sed 's/^[^=]*= //' "$WORK/property" | tr ',' '\n' | tr -d ' ' | grep -v '^$' >"$WORK/window_icon"

# The same layout made from the stored file's 32-bit images, in file order;
# each pixel as 0xAARRGGBB in decimal, as the property holds it.
mkdir -p "$WORK/stored"
icotool -x --bit-depth=32 -o "$WORK/stored" "$ICON" || fail "icotool could not read $ICON"
: >"$WORK/expected"
count=0
for size in 48 32 16; do
    png=("$WORK"/stored/*_${size}x${size}x32.png)
    [[ -f "${png[0]}" ]] || fail "the program icon has no 32-bit ${size}x${size} image"
    printf '%s\n%s\n' "$size" "$size" >>"$WORK/expected"
    convert "${png[0]}" -depth 8 rgba:- | od -An -v -tu1 -w4 |
        awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }' >>"$WORK/expected"
    count=$(( count + 1 ))
done
(( count == 3 )) || fail "expected three full-colour sizes in the program icon"

# Compare image by image, naming the first pixel that differs.
awk -v expected="$WORK/expected" '
    # mawk formats numbers past 2^31 in %X and %d wrongly, so the alpha goes apart.
    function argb(v) { return sprintf("#%02X%06X", int(v / 16777216), v % 16777216) }
    {
        if ((getline want < expected) <= 0) { print "the property holds more than the three images"; bad = 1; exit }
        if (left == 0) {
            # A width, then a height, then that many pixels.
            if (stage == 0) { width = $1; stage = 1 }
            else { height = $1; stage = 0; left = width * height; n = 0; images++ }
            if ($1 != want) { printf "image %d: size %s, expected %s\n", images + (stage == 1), $1, want; bad = 1; exit }
            next
        }
        if ($1 != want) {
            printf "%dx%d image, pixel (%d, %d): %s, expected %s\n", width, height, n % width, int(n / width), argb($1), argb(want)
            bad = 1; exit
        }
        n++; left--
    }
    END {
        if (bad) exit 1
        if ((getline want < expected) > 0) { print "the property ends before the last stored image"; exit 1 }
        if (images != 3 || left != 0) { print "the property does not hold three whole images"; exit 1 }
    }
' "$WORK/window_icon" >"$WORK/compare" || fail "_NET_WM_ICON: $(cat "$WORK/compare")"
pass

# Helpers for the real-window tests: each test starts its own X server, an
# optional window manager and the program, drives it with xdotool and reads
# the screen back with ImageMagick. Sourced by tests/xvfb/*_test.sh, which
# get the program's path as their first argument.
#
# Every helper that waits polls with a deadline; nothing sleeps blindly for
# long. Everything started here is ended by the EXIT trap.

set -uo pipefail

PROGRAM="${1:?usage: $0 path/to/lumetra}"
TEST_NAME="$(basename "$0" .sh)"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/lumetra-${TEST_NAME}.XXXXXX")"
XVFB_PID=""
WM_PID=""
APP_PID=""
APP_STATUS=""
export XAUTHORITY="$WORK/no-xauthority"

cleanup() {
    stop_session
    # Keep the last screenshot of a failed run next to the build for a look.
    if [[ -f "$WORK/failed" && -f "$WORK/shot.png" ]]; then
        mkdir -p "${LUMETRA_FRAMES:-$(dirname "$PROGRAM")/test-frames}" 2>/dev/null &&
            cp "$WORK/shot.png" "${LUMETRA_FRAMES:-$(dirname "$PROGRAM")/test-frames}/${TEST_NAME}.png" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL [$TEST_NAME]: $*" >&2
    touch "$WORK/failed"
    if [[ -s "$WORK/app.err" ]]; then
        echo "--- program's stderr:" >&2
        tail -n 20 "$WORK/app.err" >&2
    fi
    exit 1
}

pass() {
    echo "PASS [$TEST_NAME]"
    exit 0
}

# Milliseconds since the epoch, for deadlines.
now_ms() { date +%s%3N; }

# Starts Xvfb at the given size on a free display number. A number whose lock
# file exists is skipped; a server that does not come up is retried on the next.
start_x() {
    local size="${1:-800x600}" n
    for n in $(seq 70 130); do
        [[ -e "/tmp/.X${n}-lock" || -e "/tmp/.X11-unix/X${n}" ]] && continue
        Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
        XVFB_PID=$!
        local deadline=$(( $(now_ms) + 5000 ))
        while (( $(now_ms) < deadline )); do
            if ! kill -0 "$XVFB_PID" 2>/dev/null; then
                break # lost the race for this number: try the next
            fi
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=":$n"
                SCREEN_W="${size%x*}"
                SCREEN_H="${size#*x}"
                return 0
            fi
            sleep 0.05
        done
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
    done
    fail "no X server could be started (last log: $(tail -n 3 "$WORK/xvfb.log" 2>/dev/null))"
}

# Starts openbox and waits until it has taken the screen.
start_wm() {
    openbox --config-file /etc/xdg/openbox/rc.xml >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    local deadline=$(( $(now_ms) + 10000 ))
    while (( $(now_ms) < deadline )); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            return 0
        fi
        kill -0 "$WM_PID" 2>/dev/null || fail "openbox ended at start: $(tail -n 3 "$WORK/wm.log")"
        sleep 0.05
    done
    fail "openbox did not take the screen within 10 s"
}

# Starts the program in the background; its stderr goes to $WORK/app.err.
start_app() {
    "$PROGRAM" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
}

# Waits for the program's window and sets WINDOW to its id.
# Usage: wait_window [timeout_ms]
wait_window() {
    local timeout="${1:-10000}"
    local deadline=$(( $(now_ms) + timeout ))
    WINDOW=""
    while (( $(now_ms) < deadline )); do
        WINDOW="$(xdotool search --onlyvisible --name '^Lumetra$' 2>/dev/null | head -n 1)"
        [[ -n "$WINDOW" ]] && return 0
        kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before its window showed"
        sleep 0.05
    done
    fail "no visible window named Lumetra within $(( timeout / 1000 )) s"
}

# Checks that the program's window lies at 0,0 and covers the whole display.
expect_window_covers_display() {
    local geometry x y w h
    geometry="$(xwininfo -id "$WINDOW")"
    x="$(awk '/Absolute upper-left X/ { print $NF }' <<<"$geometry")"
    y="$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$geometry")"
    w="$(awk '/Width:/ { print $NF }' <<<"$geometry")"
    h="$(awk '/Height:/ { print $NF }' <<<"$geometry")"
    [[ "$x,$y,$w,$h" == "0,0,${SCREEN_W},${SCREEN_H}" ]] ||
        fail "${1:-the window}: at $x,$y size ${w}x$h, expected 0,0 size ${SCREEN_W}x${SCREEN_H}"
}

# Puts a stub xdg-open first on PATH that records each call in
# $WORK/opened: one line per call, the number of arguments, then each
# argument in brackets.
record_opener_calls() {
    mkdir -p "$WORK/bin"
    cat >"$WORK/bin/xdg-open" <<STUB
#!/bin/sh
{ printf '%s' "\$#"; for a in "\$@"; do printf ' [%s]' "\$a"; done; printf '\n'; } >>"$WORK/opened"
STUB
    chmod +x "$WORK/bin/xdg-open"
    export PATH="$WORK/bin:$PATH"
}

# Takes a screenshot of the whole display into $WORK/shot.png.
shot() {
    import -window root "$WORK/shot.png" 2>/dev/null || fail "screenshot failed"
}

# The colour of one pixel of the last screenshot, as RRGGBB.
pixel_of_shot() {
    convert "$WORK/shot.png" -format "%[hex:p{$1,$2}]" info: 2>/dev/null | cut -c1-6
}

# Waits until pixel (x, y) shows colour RRGGBB; fails with what it saw.
# Usage: wait_pixel x y RRGGBB what [timeout_ms]
wait_pixel() {
    local x="$1" y="$2" want="${3^^}" what="$4" timeout="${5:-5000}" seen=""
    local deadline=$(( $(now_ms) + timeout ))
    while :; do
        shot
        seen="$(pixel_of_shot "$x" "$y")"
        [[ "$seen" == "$want" ]] && return 0
        (( $(now_ms) >= deadline )) && break
        kill -0 "$APP_PID" 2>/dev/null || fail "$what: the program ended (pixel ($x,$y) was $seen)"
        sleep 0.05
    done
    fail "$what: pixel ($x,$y) expected $want, actual $seen"
}

# Checks pixel (x, y) of the last screenshot.
expect_pixel() {
    local x="$1" y="$2" want="${3^^}" what="$4" seen
    seen="$(pixel_of_shot "$x" "$y")"
    [[ "$seen" == "$want" ]] || fail "$what: pixel ($x,$y) expected $want, actual $seen"
}

# The distinct colours of a rectangle of the last screenshot, one RRGGBB a line.
# Usage: colours_in x y width height
colours_in() {
    convert "$WORK/shot.png" -crop "${3}x${4}+${1}+${2}" +repage -unique-colors -depth 8 txt:- 2>/dev/null |
        awk 'NR > 1 { print toupper(substr($3, 2, 6)) }' | sort -u
}

# Checks that a rectangle of the last screenshot holds one colour alone.
expect_area() {
    local x="$1" y="$2" w="$3" h="$4" want="${5^^}" what="$6" seen
    seen="$(colours_in "$x" "$y" "$w" "$h" | tr '\n' ' ')"
    [[ "$seen" == "$want " ]] || fail "$what: area ${w}x${h} at ($x,$y) expected only $want, actual colours: $seen"
}

# The bounding box "left top width height" of every pixel of colour RRGGBB in the last screenshot.
bounds_of() {
    convert "$WORK/shot.png" -fill black +opaque "#$1" -fill white -opaque "#$1" -format '%@' info: 2>/dev/null |
        sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3 \4 \1 \2/'
}

# No --sync: it waits for a motion that never comes when the pointer is already
# there; the server keeps the move and the click in order anyway.
click() {
    xdotool mousemove "$1" "$2" click 1 || fail "xdotool could not click at ($1,$2)"
}

# Waits for the program to end and sets APP_STATUS to its exit status.
wait_exit() {
    local what="$1" timeout="${2:-5000}"
    local deadline=$(( $(now_ms) + timeout ))
    while kill -0 "$APP_PID" 2>/dev/null; do
        (( $(now_ms) >= deadline )) && fail "$what: the program still runs after $((timeout / 1000)) s"
        sleep 0.05
    done
    wait "$APP_PID"
    APP_STATUS=$?
    APP_PID=""
}

# The menu is up once the logo's orange bar shows at its place.
wait_menu() {
    wait_pixel 28 30 FF9A00 "${1:-the menu}" "${2:-5000}"
    expect_pixel 300 120 FFFFFF "${1:-the menu}: white page"
}

# Moves the pointer to (x, y) and waits until it is there; for drags, where
# the button is held. xdotool's --sync waits for a motion, which never comes
# when the pointer already stands at the place, so that case is left out.
pointer_to() {
    [[ "$(xdotool getmouselocation 2>/dev/null)" == "x:$1 y:$2 "* ]] && return 0
    xdotool mousemove --sync "$1" "$2" || fail "xdotool could not move the pointer to ($1,$2)"
}

# Every pixel of a rectangle of the last screenshot, one RRGGBB a line, row
# by row from the top-left corner. Usage: pixels_in x y width height
pixels_in() {
    convert "$WORK/shot.png" -crop "${3}x${4}+${1}+${2}" +repage -depth 8 txt:- 2>/dev/null |
        awk 'NR > 1 { print toupper(substr($3, 2, 6)) }'
}

# Keeps a rectangle of the last screenshot under a name, for expect_same.
# Usage: keep_area name x y width height
keep_area() {
    convert "$WORK/shot.png" -crop "${4}x${5}+${2}+${3}" +repage "$WORK/kept-$1.png" 2>/dev/null ||
        fail "could not keep the area $1"
}

# Checks that the last screenshot shows the kept area, pixel for pixel, with
# its top-left corner at (x, y). Usage: expect_same name x y what
expect_same() {
    local size differing
    size="$(identify -format '%wx%h' "$WORK/kept-$1.png" 2>/dev/null)" || fail "$4: no kept area $1"
    convert "$WORK/shot.png" -crop "${size}+${2}+${3}" +repage "$WORK/now-$1.png" 2>/dev/null
    differing="$(compare -metric AE "$WORK/kept-$1.png" "$WORK/now-$1.png" null: 2>&1)"
    [[ "$differing" == 0 ]] || fail "$4: the area $1 ($size) at ($2,$3) differs in $differing pixels"
}

# Ends the program, the window manager and the X server, for a script that
# runs several sessions one after the other.
stop_session() {
    local pid
    for pid in "$APP_PID" "$WM_PID" "$XVFB_PID"; do
        if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    APP_PID="" WM_PID="" XVFB_PID=""
}

# Builds the small program that changes the display's size (display_size.c).
display_size_tool() {
    local tool="$WORK/display_size"
    if [[ ! -x "$tool" ]]; then
        cc -O1 -o "$tool" "$(dirname "${BASH_SOURCE[0]}")/display_size.c" -lXrandr -lX11 2>"$WORK/cc.log" ||
            fail "the display size tool does not build: $(head -n 5 "$WORK/cc.log")"
    fi
    echo "$tool"
}

# Changes the display's size as a user's change of resolution does. Xvfb lets
# a display shrink below the size it started with, never grow past it, so
# start the server at the largest size the test needs. The small program that
# does it keeps its connection until the server ends.
# Usage: change_display_size WIDTHxHEIGHT
change_display_size() {
    local tool
    tool="$(display_size_tool)" || exit 1
    "$tool" "$1" >/dev/null 2>"$WORK/display_size.log" ||
        fail "the display could not be set to $1: $(cat "$WORK/display_size.log")"
    SCREEN_W="${1%x*}"
    SCREEN_H="${1#*x}"
}

# The pointer image the display shows now: "WIDTHxHEIGHT HOTX,HOTY OPAQUE".
cursor_image() {
    local tool="$WORK/cursor_image"
    if [[ ! -x "$tool" ]]; then
        cc -O1 -o "$tool" "$(dirname "${BASH_SOURCE[0]}")/cursor_image.c" -lXfixes -lX11 2>"$WORK/cc.log" ||
            fail "the cursor image tool does not build: $(head -n 5 "$WORK/cc.log")"
    fi
    "$tool" || fail "the pointer image could not be read"
}

# The program's hand: 32 x 32, the fingertip's top-left pixel clicks, 321 pixels drawn.
HAND_CURSOR="32x32 12,1 321"

# Moves the pointer to (x, y) and waits until the display shows the pointer
# image wanted: "hand", or "not-hand" for the default arrow.
# Usage: expect_pointer x y hand|not-hand what
expect_pointer() {
    local x="$1" y="$2" want="$3" what="$4" seen deadline
    pointer_to "$x" "$y"
    deadline=$(( $(now_ms) + 3000 ))
    while :; do
        seen="$(cursor_image)"
        if [[ "$want" == hand ]]; then
            [[ "$seen" == "$HAND_CURSOR" ]] && return 0
        else
            [[ "$seen" != "$HAND_CURSOR" ]] && return 0
        fi
        (( $(now_ms) >= deadline )) && fail "$what: the pointer at ($x,$y) is $seen, expected the $want pointer"
        sleep 0.05
    done
}

# Offers one more resolution on the display without switching to it, for a
# program that switches itself. Usage: offer_display_size WIDTHxHEIGHT
offer_display_size() {
    local tool
    tool="$(display_size_tool)" || exit 1
    "$tool" --offer "$1" >/dev/null 2>"$WORK/display_size.log" ||
        fail "the display could not offer $1: $(cat "$WORK/display_size.log")"
}

# The bounding box "left top width height", in display pixels, of everything
# that is not white within a rectangle of the last screenshot; empty when it
# is all white. Usage: ink_box x y width height
ink_box() {
    convert "$WORK/shot.png" -crop "${3}x${4}+${1}+${2}" +repage -bordercolor white -border 1 -format '%@' info: 2>/dev/null |
        awk -F'[x+]' -v x="$1" -v y="$2" '$1 > 0 && $2 > 0 && !($1 == '"$(( $3 + 2 ))"' && $2 == '"$(( $4 + 2 ))"') { print x + $3 - 1, y + $4 - 1, $1, $2 }'
}

# Waits until two screenshots in a row are the same, so that a frame that the
# program draws in parts is whole before an area of it is checked; the last
# one stays in $WORK/shot.png. Usage: wait_still what [timeout_ms]
wait_still() {
    local what="$1" deadline=$(( $(now_ms) + ${2:-3000} )) differing=""
    shot
    while :; do
        cp "$WORK/shot.png" "$WORK/previous.png"
        sleep 0.03
        shot
        differing="$(compare -metric AE "$WORK/previous.png" "$WORK/shot.png" null: 2>&1)"
        [[ "$differing" == 0 ]] && return 0
        (( $(now_ms) >= deadline )) && fail "$what: the display did not come to rest ($differing pixels still changing)"
    done
}

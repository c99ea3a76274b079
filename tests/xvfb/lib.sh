# The one library of the real-window tests: each test starts its own X
# server, an optional window manager and the program, drives it with xdotool
# and reads the screen back with ImageMagick. Every helper that waits polls
# with a deadline; nothing sleeps blindly for long. Everything started here is
# ended by the EXIT trap.
#
# A new real-window test is one script: tests/xvfb/NAME_test.sh runs as the
# ctest xvfb_NAME_test (label xvfb); tests/windows/NAME_test.sh, for the
# Windows executable under Wine, as windows_NAME_test. CTest gives it the
# program as its first argument (a Windows test gets the Linux build as its
# second) and, in its environment, what tests/CMakeLists.txt makes for it:
# the menu entries' places read from the menu's design (LUMETRA_MENU_ENTRIES)
# and the probes of tests/probes (LUMETRA_CURSOR_IMAGE, LUMETRA_DISPLAY_SIZE,
# LUMETRA_COVER, LUMETRA_WINDOW_PIXELS).
# Such a script reads:
#
#     #!/usr/bin/env bash
#     # What the test shows, in a sentence or two.
#     source "$(dirname "$0")/lib.sh"
#     start_x 1024x768
#     start_wm
#     start_app
#     wait_window
#     wait_menu "the menu at start"
#     open_entry geometrie "Geometrie"
#     expect_geometrie_circles "Geometrie"
#     click $(( SCREEN_W / 2 )) $(( SCREEN_H - 40 ))
#     wait_menu "the menu after Geometrie"
#     quit_by_picture "the quit picture"
#     pass
#
# start_x takes the display's size and, when not 24, its depth; start_wm is
# left out for a test with no window manager. A menu entry is named by its
# picture: barvy, geometrie, zdroj, zkresleni, pixely, ostrost, konvergence.
# A Windows test sources "$(dirname "$0")/../xvfb/lib.sh", calls use_wine
# and starts the program with start_wine_app. Any helper that finds a fault
# calls fail, which ends the test, keeps its last screenshot in test-frames/
# next to the program, and prints the program's last words on stderr.

set -uo pipefail

PROGRAM="${1:?usage: $0 path/to/lumetra [path/to/linux/lumetra]}"
# For the Windows tests: the Linux build whose screens the Windows one must match.
REFERENCE="${2:-}"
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

# Starts Xvfb at the given size and depth (24 unless given) on a free display
# number; further arguments go to Xvfb. A number whose lock file exists is
# skipped; a server that does not come up is retried on the next.
# Usage: start_x [WIDTHxHEIGHT] [depth] [Xvfb arguments...]
start_x() {
    local size="${1:-800x600}" depth="${2:-24}" n
    local extra=("${@:3}")
    for n in $(seq 70 130); do
        [[ -e "/tmp/.X${n}-lock" || -e "/tmp/.X11-unix/X${n}" ]] && continue
        Xvfb ":$n" -screen 0 "${size}x${depth}" "${extra[@]}" -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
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

# Passes a window of one colour over each area ("x y width height") in turn,
# as another window passing over the program does, and waits each time until
# the whole display is the kept area again (keep_area name 0 0 W H first).
# Usage: cover_areas name timeout_ms area...
cover_areas() {
    local name="$1" timeout="$2" area
    shift 2
    whole_is_kept() {
        [[ "$(compare -metric AE "$WORK/kept-$name.png" "$WORK/shot.png" null: 2>&1)" == 0 ]]
    }
    for area in "$@"; do
        # shellcheck disable=SC2086 # the area is four numbers
        "$LUMETRA_COVER" $area FF00FF || fail "the window over ($area) never showed"
        poll_shots "$timeout" whole_is_kept || fail "$name: the display was not as it was once a window at ($area) had gone"
    done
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

# Changes the display's size as a user's change of resolution does. Xvfb lets
# a display shrink below the size it started with, never grow past it, so
# start the server at the largest size the test needs. The small program that
# does it keeps its connection until the server ends.
# Usage: change_display_size WIDTHxHEIGHT
change_display_size() {
    "$LUMETRA_DISPLAY_SIZE" "$1" >/dev/null 2>"$WORK/display_size.log" ||
        fail "the display could not be set to $1: $(cat "$WORK/display_size.log")"
    SCREEN_W="${1%x*}"
    SCREEN_H="${1#*x}"
}

# The pointer image the display shows now: "WIDTHxHEIGHT HOTX,HOTY OPAQUE".
cursor_image() {
    "$LUMETRA_CURSOR_IMAGE" || fail "the pointer image could not be read"
}

# Reads the program's window back from the server (tests/probes/window_pixels.c).
# "save name" keeps its pixels (on a display of 8 bits a channel); "expect
# name what [timeout_ms]" waits until it holds what was kept, converted to
# the display's channels, and fails with the first pixel that differs.
window_pixels() {
    local report
    if [[ "$1" == save ]]; then
        "$LUMETRA_WINDOW_PIXELS" save "$WINDOW" "$WORK/pixels-$2.ppm" || fail "the window's pixels could not be kept as $2"
    else
        report="$("$LUMETRA_WINDOW_PIXELS" expect "$WINDOW" "$WORK/pixels-$2.ppm" "${4:-5000}" 2>&1)" || {
            shot
            fail "$3: $report"
        }
    fi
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
    "$LUMETRA_DISPLAY_SIZE" --offer "$1" >/dev/null 2>"$WORK/display_size.log" ||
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

# Runs a check after each new screenshot until it passes; returns 1 once the
# timeout has passed, leaving what the check set from the last screenshot.
# Usage: poll_shots timeout_ms check [arguments]
poll_shots() {
    local deadline=$(( $(now_ms) + $1 ))
    shift
    while :; do
        shot
        "$@" && return 0
        (( $(now_ms) >= deadline )) && return 1
        [[ -z "$APP_PID" ]] || kill -0 "$APP_PID" 2>/dev/null || return 1
        sleep 0.05
    done
}

# The centre of a menu entry, in display pixels, into ENTRY_X and ENTRY_Y.
# The build reads the entries' boxes, in twips (15 a pixel), from the menu's
# design; an entry is named by its picture: menu_NAME. The entries stay where
# they were designed at every display size. Usage: menu_entry NAME
menu_entry() {
    local box width height
    box="$(awk -v name="$1" '$1 == name { print $3, $4, $5, $6 }' "$LUMETRA_MENU_ENTRIES")"
    [[ -n "$box" ]] || fail "no menu entry $1 in $LUMETRA_MENU_ENTRIES"
    read -r ENTRY_X ENTRY_Y width height <<<"$box"
    ENTRY_X=$(( ENTRY_X / 15 + width / 30 ))
    ENTRY_Y=$(( ENTRY_Y / 15 + height / 30 ))
}

# Clicks a menu entry and waits until its test covers the menu's logo and
# shows whole. Usage: open_entry NAME what
open_entry() {
    menu_entry "$1"
    click "$ENTRY_X" "$ENTRY_Y"
    wait_pixel 28 30 FFFFFF "$2 opened over the menu"
    wait_still "$2 opened over the menu"
}

# The menu laid out for the display's size: the photographed monitor keeps
# its place to the bottom-right corner, the quit picture's orange K stands in
# the top-right one.
expect_menu_laid_out() {
    local ink
    ink="$(ink_box $(( SCREEN_W - 360 )) $(( SCREEN_H - 456 )) 316 410)"
    [[ "$ink" == "$(( SCREEN_W - 349 )) $(( SCREEN_H - 445 )) 296 "* ]] ||
        fail "$1: the photographed monitor's box is at ($ink), expected its top-left at ($(( SCREEN_W - 349 )),$(( SCREEN_H - 445 ))), 296 wide"
    expect_pixel $(( SCREEN_W - 57 + 5 )) 7 FF6500 "$1: the quit picture's K at the right edge"
}

# Clicks the quit picture in the top-right corner and checks that the
# program ends with status 0. Usage: quit_by_picture what [timeout_ms]
quit_by_picture() {
    click $(( SCREEN_W - 28 )) 7
    wait_exit "$1" "${2:-5000}"
    [[ "$APP_STATUS" == 0 ]] || fail "$1: exit status $APP_STATUS, expected 0"
}

# The circle picture's line, 1.8 pixels wide on a radius of 118.2 around a
# pixel corner (cx, cy), in the last screenshot: black where it crosses the
# rows and columns through the centre, white just outside and inside.
# Usage: expect_circle cx cy what
expect_circle() {
    local cx="$1" cy="$2" what="$3"
    expect_pixel $(( cx - 119 )) "$cy" 000000 "$what: leftmost point"
    expect_pixel $(( cx + 118 )) "$cy" 000000 "$what: rightmost point"
    expect_pixel "$cx" $(( cy - 119 )) 000000 "$what: topmost point"
    expect_pixel "$cx" $(( cy + 118 )) 000000 "$what: lowest point"
    expect_pixel $(( cx - 121 )) "$cy" FFFFFF "$what: white outside the left edge"
    expect_pixel $(( cx - 116 )) "$cy" FFFFFF "$what: white inside the left edge"
    expect_pixel "$cx" $(( cy - 121 )) FFFFFF "$what: white above the top"
    expect_pixel "$cx" $(( cy - 116 )) FFFFFF "$what: white inside the top"
}

# Geometrie's five circles laid out for the display's size, in the last
# screenshot: one in each corner and one in the middle.
expect_geometrie_circles() {
    expect_circle 122 127 "$1: top-left circle"
    expect_circle $(( SCREEN_W - 124 )) 127 "$1: top-right circle"
    expect_circle 122 $(( SCREEN_H - 123 )) "$1: bottom-left circle"
    expect_circle $(( SCREEN_W - 124 )) $(( SCREEN_H - 123 )) "$1: bottom-right circle"
    expect_circle $(( SCREEN_W / 2 - 1 )) $(( SCREEN_H / 2 + 2 )) "$1: middle circle"
}

# The title bar's colour of the program's message box.
MESSAGE_BOX_TITLE=1C3C8C

# The message box's title bar in the last screenshot, "left top width height"
# into BAR_X, BAR_Y, BAR_W and BAR_H; true once it is there.
read_title_bar() {
    read -r BAR_X BAR_Y BAR_W BAR_H <<<"$(bounds_of "$MESSAGE_BOX_TITLE")"
    [[ -n "${BAR_W:-}" && "$BAR_W" -gt 50 ]]
}

# Waits until the message box shows and reads its title bar (read_title_bar).
# Usage: wait_message_box what
wait_message_box() {
    poll_shots 5000 read_title_bar || fail "$1: no message box title bar ($MESSAGE_BOX_TITLE) within 5 s"
}

# True when the last screenshot's title bar, "left,top,width,height",
# matches a pattern in which * stands for any number.
title_bar_matches() { read_title_bar && [[ "$BAR_X,$BAR_Y,$BAR_W,$BAR_H" == $1 ]]; }

# Waits until the title bar stands where a pattern says (title_bar_matches).
# Usage: wait_title_bar "left,top,width,height" what
wait_title_bar() {
    poll_shots 5000 title_bar_matches "$1" ||
        fail "$2: the title bar is at ($BAR_X,$BAR_Y) ${BAR_W}x$BAR_H, expected left,top,width,height $1"
}

# Drags with the left button held from (x0, y0) to (x1, y1) in four steps,
# as a hand does. Usage: drag x0 y0 x1 y1
drag() {
    local step
    pointer_to "$1" "$2"
    xdotool mousedown 1 || fail "xdotool mousedown"
    for step in 1 2 3 4; do
        pointer_to $(( $1 + step * ($3 - $1) / 4 )) $(( $2 + step * ($4 - $2) / 4 ))
        sleep 0.05
    done
    xdotool mouseup 1 || fail "xdotool mouseup"
}

# The Windows executable under Wine. Wine keeps its prefix where
# LUMETRA_WINEPREFIX says (the build makes one for the tests); the first
# start in a new prefix takes about 20 s. A test calls use_wine first; it is
# skipped where Wine is not installed.
use_wine() {
    export WINEPREFIX="${LUMETRA_WINEPREFIX:-$HOME/.wine}"
    export WINEDEBUG=-all
    # No .NET and no HTML engine are asked for, so no installer dialog comes up.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    command -v wine >/dev/null || { echo "SKIP [$TEST_NAME]: wine is not installed"; exit 77; }
    trap wine_cleanup EXIT
    # The Windows probe that changes the display's mode from inside Wine.
    [[ -e "${LUMETRA_DISPLAY_MODE:-}" ]] || fail "LUMETRA_DISPLAY_MODE is \"${LUMETRA_DISPLAY_MODE:-}\", not a file: run the test through ctest"
}

wine_cleanup() {
    cleanup
    WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null
}

# Starts the Windows executable under Wine; its stderr goes to $WORK/app.err.
start_wine_app() {
    wine "$PROGRAM" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
}

# Starts the Linux build of the program, for a Windows test to compare with.
start_reference_app() {
    "$REFERENCE" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
}

# Keeps the last screenshot whole under a name, for expect_same_as.
keep_shot() { cp "$WORK/shot.png" "$WORK/whole-$1.png"; }

# Checks that the last screenshot equals a kept one pixel for pixel; on a
# difference, says how many pixels differ and where.
# Usage: expect_same_as name what
expect_same_as() {
    local differing box
    differing="$(compare -metric AE "$WORK/whole-$1.png" "$WORK/shot.png" null: 2>&1)"
    [[ "$differing" == 0 ]] && return 0
    box="$(compare "$WORK/whole-$1.png" "$WORK/shot.png" -compose src -highlight-color black -lowlight-color white png:- 2>/dev/null |
        convert - -bordercolor white -border 1 -trim -format '%wx%h%O' info: 2>/dev/null)"
    fail "$2: $differing pixels differ from the Linux build's $1 (within $box, border of 1 included)"
}

# What the build hands to every real-window test in its environment: the
# menu entries' table and the probes.
for built in LUMETRA_MENU_ENTRIES LUMETRA_CURSOR_IMAGE LUMETRA_DISPLAY_SIZE LUMETRA_COVER LUMETRA_WINDOW_PIXELS; do
    [[ -e "${!built:-}" ]] || fail "$built is \"${!built:-}\", not a file: run the test through ctest, which gives it"
done

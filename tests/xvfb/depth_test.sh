#!/usr/bin/env bash
# The program on displays of 16 and 30 bits a pixel, of 16 without the
# shared-memory extension (as over ssh -X), and of direct colour: the menu,
# the convergence pattern, every field of the colour sequence with its grey
# chart, and the pixel test's fields, read back from the server, hold pixel
# for pixel what a 24-bit display holds, converted to the display's channels
# (the top bits at 16, the bits repeated at 30). The hand pointer and the
# window icon show at every depth. An 8-bit display is refused.
source "$(dirname "$0")/lib.sh"

MODE=""

# One state of the walk. On the 24-bit display it waits until pixel (x, y)
# shows RRGGBB and the display is still, then keeps the window's pixels under
# the name; on the others it waits until the window holds what was kept.
# Usage: state name x y RRGGBB
state() {
    if [[ "$MODE" == save ]]; then
        wait_pixel "$2" "$3" "$4" "24 bits: $1" 10000
        wait_still "24 bits: $1" 5000
        window_pixels save "$1"
    else
        window_pixels expect "$1" "$MODE: $1" 10000
    fi
}

walk() {
    state menu 28 30 FF9A00
    menu_entry barvy
    expect_pointer "$ENTRY_X" "$ENTRY_Y" hand "$MODE: the pointer over an entry of the menu"
    local deadline=$(( $(now_ms) + 3000 ))
    until xprop -id "$WINDOW" _NET_WM_ICON 2>/dev/null | grep -q 'Icon ('; do
        (( $(now_ms) < deadline )) || fail "$MODE: the window has no icon"
        sleep 0.05
    done

    menu_entry konvergence
    click "$ENTRY_X" "$ENTRY_Y"
    state konvergence 222 155 000000
    click $(( 66 + 644 )) 132 # the green arrow
    state menu 28 30 FF9A00

    menu_entry barvy
    click "$ENTRY_X" "$ENTRY_Y"
    state barvy 28 30 FFFFFF
    click $(( 66 + 644 )) $(( 40 + 132 ))
    state barvy-blue 400 300 0000FF
    state barvy-green 400 300 00FF00
    state barvy-red 400 300 FF0000
    state barvy-black 400 300 000000
    state barvy-chart 10 10 FFFFFF
    state menu 28 30 FF9A00

    menu_entry pixely
    click "$ENTRY_X" "$ENTRY_Y"
    state pixely 28 30 FFFFFF
    local banner=""
    [[ "$MODE" == save ]] && banner="$(pixel_of_shot 366 252)" # a point of the banner's light body
    click $(( 66 + 644 )) $(( 112 + 132 ))
    state pixely-black 400 500 000000
    click 400 500
    state pixely-panel-on-black 366 252 "$banner"
    click $(( 66 + 644 )) $(( 112 + 132 ))
    state pixely-white 400 500 FFFFFF
    click 400 500
    state pixely-red 400 500 FF0000
    click 400 500
    state menu 28 30 FF9A00
}

# Usage: session depth name [Xvfb arguments...]
session() {
    MODE="$2"
    start_x 800x600 "$1" "${@:3}"
    if [[ " ${*:3} " == *" -extension MIT-SHM "* ]] && xdpyinfo -queryExtensions 2>/dev/null | grep -q 'MIT-SHM'; then
        fail "$MODE: the server still offers shared memory"
    fi
    start_app
    wait_window
    walk
    stop_session
}

# An 8-bit display offers only palettes and 8-bit true colour, on which the
# pictures cannot be judged: one line says so, and the program ends.
start_x 800x600 8
start_app
wait_exit "8 bits"
[[ "$APP_STATUS" == 1 ]] || fail "8 bits: exit status $APP_STATUS, expected 1"
[[ "$(cat "$WORK/app.err")" == "lumetra: the display's colour format is not one this program can draw in" ]] ||
    fail "8 bits: expected the one line on the colour format, got: $(cat "$WORK/app.err")"
stop_session

session 24 save
session 16 "16 bits"
session 30 "30 bits"
session 16 "16 bits without shared memory" -extension MIT-SHM
session 24 "24 bits, direct colour" -cc 5
pass

#!/usr/bin/env bash
# Under an old window manager that knows no full-screen state (twm, in its
# default configuration and with random placement), the window is placed
# from its size hints: at 0,0, covering the display, its frame outside the
# display. It stays so when the display's size changes, and a test and the
# quit picture work there.
source "$(dirname "$0")/lib.sh"

# Starts twm with the given configuration and waits until it manages the screen.
start_twm() {
    twm -f "$1" >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    local deadline=$(( $(now_ms) + 10000 ))
    while (( $(now_ms) < deadline )); do
        timeout 2 xdotool search --name '^TWM Icon Manager$' >/dev/null 2>&1 && return 0
        kill -0 "$WM_PID" 2>/dev/null || fail "twm ended at start: $(grep -v 'font for charset' "$WORK/wm.log" | tail -n 3)"
        sleep 0.05
    done
    fail "twm did not take the screen within 10 s"
}

# Waits for the window with every request timed: a window manager that waits
# for the user to place the window by hand holds the pointer meanwhile.
wait_placed() {
    local deadline=$(( $(now_ms) + 10000 ))
    until timeout 2 xdotool search --onlyvisible --name '^Lumetra$' >/dev/null 2>&1; do
        (( $(now_ms) >= deadline )) && fail "$1: the window was not placed within 10 s"
        sleep 0.05
    done
    wait_window
}

# The window covers the display and nothing of a frame shows on it: the
# menu's own white page reaches the top and left edges, its quit picture
# the top-right corner.
expect_unframed_menu() {
    expect_window_covers_display "$1"
    wait_menu "$1"
    wait_still "$1"
    expect_menu_laid_out "$1"
    expect_area 0 0 $(( SCREEN_W - 100 )) 2 FFFFFF "$1: the top edge, left of the quit picture"
    expect_area 0 0 2 $(( SCREEN_H / 2 )) FFFFFF "$1: the left edge"
}

# The size hints the window gives now, as xprop shows them.
expect_size_hints() {
    local hints
    hints="$(xprop -id "$WINDOW" WM_NORMAL_HINTS)"
    for want in "user specified location: 0, 0" "user specified size: $SCREEN_W by $SCREEN_H" \
        "program specified minimum size: $SCREEN_W by $SCREEN_H" "program specified maximum size: $SCREEN_W by $SCREEN_H"; do
        [[ "$hints" == *"$want"* ]] || fail "$1: WM_NORMAL_HINTS lack \"$want\": $hints"
    done
}

random_placement="$WORK/random.twmrc"
{ cat /etc/X11/twm/system.twmrc; echo RandomPlacement; } >"$random_placement"

for config in /etc/X11/twm/system.twmrc "$random_placement"; do
    what="twm with $(basename "$config")"
    start_x 1024x768
    start_twm "$config"
    start_app
    wait_placed "$what"
    expect_unframed_menu "$what"
    expect_size_hints "$what"

    # The display shrinks: the hints follow and the window covers it again.
    change_display_size 800x600
    deadline=$(( $(now_ms) + 5000 ))
    until [[ "$(xwininfo -id "$WINDOW" | awk '/Width:|Height:/ { printf "%s ", $NF }')" == "800 600 " ]]; do
        (( $(now_ms) >= deadline )) && fail "$what: the window was not resized to the display's new size"
        sleep 0.05
    done
    expect_size_hints "$what, display at 800x600"
    expect_unframed_menu "$what, display at 800x600"

    # A test opens over the menu and closes, and the quit picture ends the program.
    open_entry geometrie "$what: Geometrie"
    click $(( SCREEN_W / 2 )) $(( SCREEN_H - 40 ))
    wait_menu "$what: the menu after Geometrie"
    quit_by_picture "$what: the quit picture"
    stop_session
done
pass

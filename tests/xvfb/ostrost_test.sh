#!/usr/bin/env bash
# The sharpness test to its end with real input: two clicks on the text, the
# message box dragged by its title bar into a corner, Enter, the menu again.
source "$(dirname "$0")/lib.sh"

start_x 800x600
start_app
wait_window
wait_menu "menu at start"

title_colour=1C3C8C

click 120 460 # Image9, "OSTROST OBRAZU"
wait_pixel 28 30 FFFFFF "Ostrost opened over the menu's logo"

# The text's box: 521 x 81 pixels centred, top 80.
click 400 100
click 400 100
deadline=$(( $(now_ms) + 5000 ))
while :; do
    shot
    read -r bar_x bar_y bar_w bar_h <<<"$(bounds_of "$title_colour")"
    [[ -n "${bar_w:-}" && "$bar_w" -gt 50 ]] && break
    (( $(now_ms) >= deadline )) && fail "no message box title bar ($title_colour) after two clicks on the text"
    sleep 0.05
done

# Drag it by its title bar into the top-left corner: the pointer goes to the
# display's corner, further than the box can go, so the box stops at the edge.
grab_x=$(( bar_x + bar_w / 2 ))
grab_y=$(( bar_y + bar_h / 2 ))
xdotool mousemove --sync "$grab_x" "$grab_y" mousedown 1 || fail "xdotool mousedown"
for step in 1 2 3 4; do
    xdotool mousemove --sync $(( grab_x - step * grab_x / 4 )) $(( grab_y - step * grab_y / 4 )) || fail "xdotool mousemove"
    sleep 0.05
done
xdotool mouseup 1 || fail "xdotool mouseup"

deadline=$(( $(now_ms) + 5000 ))
while :; do
    shot
    read -r new_x new_y new_w new_h <<<"$(bounds_of "$title_colour")"
    [[ "$new_x,$new_y" == "1,1" ]] && break
    (( $(now_ms) >= deadline )) && fail "the box's title bar is at ($new_x,$new_y) after the drag, expected (1,1) inside its outline"
    sleep 0.05
done
[[ "$new_w,$new_h" == "$bar_w,$bar_h" ]] || fail "the title bar changed size in the drag: ${bar_w}x$bar_h to ${new_w}x$new_h"
# The outline is whole in the corner: black along the display's top and left edges.
expect_area 0 0 $(( new_w + 2 )) 1 000000 "the box's top outline on the display's edge"
expect_area 0 0 1 $(( new_h + 2 )) 000000 "the box's left outline on the display's edge"
# Where the box stood before, the white screen shows again.
expect_pixel "$grab_x" $(( grab_y + 40 )) FFFFFF "the place the box left"

xdotool key Return || fail "xdotool could not press Return"
wait_menu "the menu after Enter"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended with the test"
pass

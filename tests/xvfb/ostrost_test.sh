#!/usr/bin/env bash
# The sharpness test to its end with real input: two clicks on the text, the
# message box dragged by its title bar into a corner, Enter, the menu again.
source "$(dirname "$0")/lib.sh"

start_x 800x600
start_app
wait_window
wait_menu "menu at start"

open_entry ostrost "Ostrost"

# The text's box: 521 x 81 pixels centred, top 80.
click 400 100
click 400 100
wait_message_box "two clicks on the text"
bar_w="$BAR_W"
bar_h="$BAR_H"

# Drag it by its title bar into the top-left corner: the pointer goes to the
# display's corner, further than the box can go, so the box stops at the edge.
grab_x=$(( BAR_X + BAR_W / 2 ))
grab_y=$(( BAR_Y + BAR_H / 2 ))
drag "$grab_x" "$grab_y" 0 0
wait_title_bar "1,1,*,*" "the box's title bar after the drag, inside its outline"
[[ "$BAR_W,$BAR_H" == "$bar_w,$bar_h" ]] || fail "the title bar changed size in the drag: ${bar_w}x$bar_h to ${BAR_W}x$BAR_H"
# The outline is whole in the corner: black along the display's top and left edges.
expect_area 0 0 $(( BAR_W + 2 )) 1 000000 "the box's top outline on the display's edge"
expect_area 0 0 1 $(( BAR_H + 2 )) 000000 "the box's left outline on the display's edge"
# Where the box stood before, the white screen shows again.
expect_pixel "$grab_x" $(( grab_y + 40 )) FFFFFF "the place the box left"

xdotool key Return || fail "xdotool could not press Return"
wait_menu "the menu after Enter"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended with the test"
pass

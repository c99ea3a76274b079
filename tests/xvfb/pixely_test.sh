#!/usr/bin/env bash
# The pixel test walked with real clicks: menu entry, green arrow, black
# field, the panel again, white field, red field, and back to the menu.
source "$(dirname "$0")/lib.sh"

start_x 800x600
start_app
wait_window
wait_menu "menu at start"

# At 800 pixels wide the banner is centred at left 66, top 112; the arrow's
# target lies at +632..656, +120..144 from its corner.
arrow_x=$(( 66 + 644 ))
arrow_y=$(( 112 + 132 ))
banner_x=$(( 66 + 300 )) # a point of the banner's light body
banner_y=$(( 112 + 140 ))

open_entry pixely "Pixely"
banner_colour="$(pixel_of_shot "$banner_x" "$banner_y")"
[[ "$banner_colour" != FFFFFF ]] || fail "Pixely opened: no banner at ($banner_x,$banner_y)"

# A click beside the panel is ignored while the panel shows.
click 400 500
sleep 0.2
shot
expect_pixel 400 500 FFFFFF "a click on the screen before the arrow"

click "$arrow_x" "$arrow_y"
wait_pixel 400 500 000000 "black field after the arrow"
expect_area 0 0 800 600 000000 "black field"

click 400 500
wait_pixel "$banner_x" "$banner_y" "$banner_colour" "the panel again on black"
expect_pixel 400 500 000000 "black around the panel again"

click "$arrow_x" "$arrow_y"
wait_pixel 400 500 FFFFFF "white field after the second arrow"
expect_area 0 0 800 600 FFFFFF "white field"

click 400 500
wait_pixel 400 500 FF0000 "red field"
expect_area 0 0 800 600 FF0000 "red field"

click 400 500
wait_menu "the menu after the red field"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended with the test"
pass

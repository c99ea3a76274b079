#!/usr/bin/env bash
# Another window passing over the program: where it lay, the program draws
# again what it showed, from what it holds, and the whole display is as it
# was, on the menu and on a full-screen colour of the pixel test.
source "$(dirname "$0")/lib.sh"

start_x 1024x768
start_app
wait_window
wait_menu "menu at start"
wait_still "menu at start"
keep_area menu 0 0 "$SCREEN_W" "$SCREEN_H"

# Over the logo and an entry, over the bare page, and over the bottom-right corner.
cover_areas menu 5000 "10 10 400 300" "450 100 120 80" "700 500 324 268"

# The black field, one fill of the whole display, drawn again where a window lay.
open_entry pixely "Pixely"
# The banner is centred, its top at 112; the arrow's target lies at +632..656, +120..144 from its corner.
click $(( SCREEN_W / 2 - 334 + 644 )) $(( 112 + 132 ))
wait_pixel 10 10 000000 "the black field"
wait_still "the black field"
expect_area 0 0 "$SCREEN_W" "$SCREEN_H" 000000 "the black field"
keep_area black 0 0 "$SCREEN_W" "$SCREEN_H"
cover_areas black 5000 "200 200 300 200"
pass

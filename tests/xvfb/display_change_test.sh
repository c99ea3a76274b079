#!/usr/bin/env bash
# A change of the display's resolution while the program runs, under a
# window manager: an open test is laid out again for the new size at once,
# and so is the menu beneath it, which is seen again after the test.
source "$(dirname "$0")/lib.sh"

# The menu laid out for the display's size, its photograph as it was at
# start, and white right of the photograph.
expect_menu_at_size() {
    expect_menu_laid_out "$1"
    expect_same photograph $(( SCREEN_W - 360 )) $(( SCREEN_H - 456 )) "$1: the photograph at the bottom-right corner"
    expect_area $(( SCREEN_W - 44 )) $(( SCREEN_H - 456 )) 44 300 FFFFFF "$1: white right of the photograph"
}

start_x 1280x1024
start_wm
start_app
wait_window
wait_menu "menu at start"
# Its lowest rows are left out: the advisory text lies over them wherever it
# reaches that far right.
keep_area photograph $(( SCREEN_W - 360 )) $(( SCREEN_H - 456 )) 316 410
expect_menu_at_size "menu at 1280x1024"

open_entry geometrie "Geometrie at 1280x1024"
expect_circle $(( SCREEN_W - 124 )) $(( SCREEN_H - 123 )) "bottom-right circle at 1280x1024"
old_corner_x=$(( SCREEN_W - 124 ))

change_display_size 1024x768
# The bottom-right circle follows the new corner.
wait_pixel $(( SCREEN_W - 124 - 119 )) $(( SCREEN_H - 123 )) 000000 "the bottom-right circle after the change to 1024x768" 5000
wait_still "Geometrie at 1024x768"
expect_geometrie_circles "Geometrie at 1024x768"
(( old_corner_x - 119 >= SCREEN_W )) || expect_pixel $(( old_corner_x - 119 )) 127 FFFFFF "no circle left at the old top-right place"

click $(( SCREEN_W / 2 )) $(( SCREEN_H - 40 )) # the text, resting on the new bottom edge
wait_menu "the menu after Geometrie at 1024x768"
wait_still "the menu at 1024x768"
expect_menu_at_size "menu at 1024x768"

# A second change, now with the menu on top.
change_display_size 800x600
wait_pixel $(( SCREEN_W - 57 + 5 )) 7 FF6500 "the quit picture after the change to 800x600" 5000
wait_still "the menu at 800x600"
expect_menu_at_size "menu at 800x600"

quit_by_picture "the quit picture at 800x600"
pass

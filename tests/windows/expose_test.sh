#!/usr/bin/env bash
# The Windows executable under Wine, with another window passing over it:
# where that window lay the display shows the menu again, pixel for pixel,
# whether the system asks the program to paint (answered from the frame the
# back end keeps) or restores the area from its own copy of the window.
source "$(dirname "$0")/../xvfb/lib.sh"
use_wine

start_x 1024x768
start_wine_app
wait_window 60000
wait_menu "the menu at start" 30000
wait_still "the menu at start"
keep_area menu 0 0 "$SCREEN_W" "$SCREEN_H"

# Over the logo and an entry, over the bare page, and over the bottom-right corner.
cover_areas menu 10000 "10 10 400 300" "450 100 120 80" "700 500 324 268"
pass

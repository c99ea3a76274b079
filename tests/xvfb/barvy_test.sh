#!/usr/bin/env bash
# The colour sequence on the real clock: after the green arrow the display
# stays white until the first tick, which turns it blue three seconds later.
source "$(dirname "$0")/lib.sh"

start_x 800x600
start_app
wait_window
wait_menu "menu at start"

open_entry barvy "Barvy"

# The banner stands at (66, 40) on 800 pixels; the arrow's target at +632..656, +120..144.
started=$(now_ms)
click $(( 66 + 644 )) $(( 40 + 132 ))
shot
expect_pixel 400 300 FFFFFF "white right after the arrow"
wait_pixel 400 300 0000FF "first colour of the sequence" 8000
took=$(( $(now_ms) - started ))
(( took >= 2500 )) || fail "the first colour came after $took ms, before its 3-second tick"
expect_area 0 0 800 600 0000FF "blue field"
pass

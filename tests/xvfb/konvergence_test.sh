#!/usr/bin/env bash
# The convergence pattern lands pixel for pixel on the real display, and the
# green arrow leads back to the menu.
source "$(dirname "$0")/lib.sh"

start_x 800x600
start_app
wait_window
wait_menu "menu at start"

open_entry konvergence "Konvergence"

# At 800 x 600 the pattern's top-left corner is at (217, 149); its line field
# has a black row on every second screen row from 155 to 293 across columns
# 222..393, and white rows between them.
shot
for (( row = 155; row <= 293; row += 2 )); do
    expect_area 222 "$row" 172 1 000000 "pattern line on row $row"
done
for (( row = 156; row <= 292; row += 2 )); do
    expect_area 222 "$row" 172 1 FFFFFF "gap between pattern lines on row $row"
done
expect_area 222 154 172 1 FFFFFF "row above the first pattern line"

# The banner stands at (66, 0); the arrow's target at +632..656, +120..144.
click $(( 66 + 644 )) 132
wait_menu "the menu after the arrow"
pass

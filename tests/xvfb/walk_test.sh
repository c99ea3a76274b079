#!/usr/bin/env bash
# The whole program walked as a user walks it, under a window manager and at
# two display sizes, each on an X server of its own: every menu entry opened
# with a real click, every test run to its end, and the menu, unchanged, seen
# again after each. The screen is read back at every step.
source "$(dirname "$0")/lib.sh"

# Twips to display pixels the way the program places an edge: 15 twips a
# pixel, a half rounded up.
px() { awk -v t="$1" 'BEGIN { v = t / 15 + 0.5; f = int(v); if (f > v) f--; print f }'; }

# Fails unless the whole display shows one colour.
expect_field() { expect_area 0 0 "$SCREEN_W" "$SCREEN_H" "$1" "$2"; }

# The menu again, exactly as it was at start.
expect_menu_again() {
    wait_menu "$1" "${2:-5000}"
    wait_still "$1"
    expect_same menu 0 0 "$1: the whole menu as at start"
}

# The banner's left edge on screens that centre the instruction panel.
banner_left() { px "$(( SCREEN_W * 15 / 2 - 5010 ))"; }

walk_barvy() {
    local bx by=40 cx cy colour name
    open_entry barvy "Barvy"
    bx="$(banner_left)"
    expect_pixel $(( bx + 6 )) $(( by + 60 )) 000000 "Barvy: the banner's frame"
    expect_pixel $(( bx + 5 )) $(( by + 60 )) FFFFFF "Barvy: the white margin left of the banner's frame"

    click $(( bx + 644 )) $(( by + 132 ))
    wait_pixel $(( bx + 300 )) $(( by + 100 )) FFFFFF "Barvy: the panel hidden by the arrow"
    wait_still "Barvy: the panel hidden by the arrow"
    expect_field FFFFFF "Barvy: white before the first tick"
    for colour in 0000FF:blue 00FF00:green FF0000:red 000000:black; do
        name="${colour#*:}"
        colour="${colour%:*}"
        wait_pixel $(( SCREEN_W / 2 )) $(( SCREEN_H / 2 )) "$colour" "Barvy: the $name field" 5000
        wait_still "Barvy: the $name field"
        expect_field "$colour" "Barvy: the whole display $name"
    done

    # The chart, centred both ways: its frame's left column and its two black
    # rules land on the pixels its place gives, white all around it.
    cx="$bx"
    cy="$(px "$(( SCREEN_H * 15 / 2 - 1290 ))")"
    wait_pixel "$cx" "$cy" FFFFFF "Barvy: white with the chart" 5000
    wait_still "Barvy: white with the chart"
    expect_area $(( cx + 6 )) $(( cy + 7 )) 1 160 000000 "Barvy: the chart's left frame column"
    expect_area $(( cx + 6 )) $(( cy + 28 )) 657 1 000000 "Barvy: the chart's upper rule"
    expect_area $(( cx + 6 )) $(( cy + 146 )) 657 1 000000 "Barvy: the chart's lower rule"
    expect_area $(( cx + 7 )) $(( cy + 40 )) 60 100 FFFFFF "Barvy: the white end of the chart's middle band"
    expect_area $(( cx + 7 )) $(( cy + 147 )) 54 20 000000 "Barvy: the black end of the chart's lowest band"
    expect_area 0 0 "$SCREEN_W" $(( cy + 6 )) FFFFFF "Barvy: white above the chart"
    expect_area 0 $(( cy + 168 )) "$SCREEN_W" $(( SCREEN_H - cy - 168 )) FFFFFF "Barvy: white below the chart"
    expect_area 0 "$cy" "$cx" 172 FFFFFF "Barvy: white left of the chart"

    expect_menu_again "the menu after Barvy"
}

walk_zdroj() {
    local bx by=56 started seen colours="" last="" logo centre took
    open_entry zdroj "Zdroj"
    bx="$(banner_left)"
    expect_pixel $(( bx + 6 )) $(( by + 60 )) 000000 "Zdroj: the banner's frame, 56 pixels down"

    started=$(now_ms)
    click $(( bx + 644 )) $(( by + 132 ))
    # Watch the display's centre until the menu is back, noting each change
    # of colour: white, then black and white by turns, ending on black.
    while :; do
        shot
        read -r logo centre <<<"$(convert "$WORK/shot.png" -format "%[hex:p{28,30}] %[hex:p{$(( SCREEN_W / 2 )),$(( SCREEN_H / 2 ))}]" info: 2>/dev/null)"
        logo="${logo:0:6}"
        centre="${centre:0:6}"
        [[ "$logo" == FF9A00 ]] && break
        if [[ "$centre" != "$last" ]]; then
            colours+="${centre} "
            last="$centre"
        fi
        (( $(now_ms) - started > 15000 )) && fail "Zdroj: no menu 15 s after the arrow; colours seen: $colours"
        kill -0 "$APP_PID" 2>/dev/null || fail "Zdroj: the program ended; colours seen: $colours"
    done
    took=$(( $(now_ms) - started ))
    local expected="FFFFFF 000000 FFFFFF 000000 FFFFFF 000000 FFFFFF 000000 FFFFFF 000000 "
    [[ "$colours" == "$expected" ]] || fail "Zdroj: colours in turn: $colours; expected: $expected"
    (( took >= 9800 )) || fail "Zdroj: the menu came back $took ms after the arrow, before the tenth tick"
    expect_menu_again "the menu after Zdroj"
}

walk_pixely() {
    local bx by=112 body
    open_entry pixely "Pixely"
    bx="$(banner_left)"
    expect_pixel $(( bx + 6 )) $(( by + 60 )) 000000 "Pixely: the banner's frame, 112 pixels down"
    body="$(pixel_of_shot $(( bx + 300 )) $(( by + 140 )))"
    [[ "$body" != FFFFFF ]] || fail "Pixely: no banner body at ($(( bx + 300 )),$(( by + 140 )))"

    click $(( bx + 644 )) $(( by + 132 ))
    wait_pixel 10 10 000000 "Pixely: black after the arrow"
    wait_still "Pixely: black after the arrow"
    expect_field 000000 "Pixely: the black field"
    click $(( SCREEN_W / 2 )) $(( SCREEN_H - 50 ))
    wait_pixel $(( bx + 300 )) $(( by + 140 )) "$body" "Pixely: the panel again on black"
    wait_still "Pixely: the panel again on black"
    expect_pixel 10 10 000000 "Pixely: black around the panel"
    click $(( bx + 644 )) $(( by + 132 ))
    wait_pixel 10 10 FFFFFF "Pixely: white after the second arrow"
    wait_still "Pixely: white after the second arrow"
    expect_field FFFFFF "Pixely: the white field"
    click $(( SCREEN_W / 2 )) $(( SCREEN_H - 50 ))
    wait_pixel 10 10 FF0000 "Pixely: red after a click on white"
    wait_still "Pixely: red after a click on white"
    expect_field FF0000 "Pixely: the red field"
    click $(( SCREEN_W / 2 )) $(( SCREEN_H - 50 ))
    expect_menu_again "the menu after Pixely"
}

walk_geometrie() {
    open_entry geometrie "Geometrie"
    expect_geometrie_circles "Geometrie"
    # The dark blue text rests on the bottom edge, centred.
    [[ -n "$(colours_in $(( SCREEN_W / 2 - 220 )) $(( SCREEN_H - 57 )) 441 57 | grep -x 0000C0)" ]] ||
        fail "Geometrie: no dark blue text in its box at the bottom centre"
    click $(( SCREEN_W / 2 )) $(( SCREEN_H - 40 ))
    expect_menu_again "the menu after Geometrie"
}

walk_konvergence() {
    local bx ox oy row want got
    open_entry konvergence "Konvergence"
    ox="$(px "$(( SCREEN_W * 15 / 2 - 2745 ))")"
    oy="$(px "$(( SCREEN_H * 15 / 2 - 2265 ))")"
    # The horizontal lines field, 1:1: a black row on every second row 6..144
    # of the pattern over columns 5..176, white rows between and around.
    got="$(pixels_in $(( ox + 5 )) $(( oy + 5 )) 172 141 |
        awk '{ row = int((NR - 1) / 172); colours[row] = colours[row] == "" || colours[row] == $1 ? $1 : "mixed" }
             END { for (r = 0; r < 141; ++r) printf "%s ", colours[r] == "000000" ? "B" : colours[r] == "FFFFFF" ? "W" : "?" }')"
    want="W $(for (( row = 6; row <= 144; ++row )); do (( row % 2 == 0 )) && printf 'B ' || printf 'W '; done)W "
    [[ "$got" == "$want" ]] || fail "Konvergence: rows 5..145 of the horizontal lines field at ($(( ox + 5 )),$(( oy + 5 ))): $got; expected: $want"
    # The vertical lines field: black columns 189, 191 .. 359 on one of its rows.
    got="$(pixels_in $(( ox + 188 )) $(( oy + 70 )) 173 1 | awk '{ printf "%s", $1 == "000000" ? "B" : $1 == "FFFFFF" ? "W" : "?" }')"
    want="W$(for (( col = 189; col <= 359; ++col )); do (( col % 2 == 1 )) && printf B || printf W; done)W"
    [[ "$got" == "$want" ]] || fail "Konvergence: columns 188..360 of the vertical lines field on row $(( oy + 70 )): $got; expected: $want"
    # The large squares field: its first vertical line and first horizontal line.
    expect_area $(( ox + 188 )) $(( oy + 157 )) 1 139 000000 "Konvergence: the large squares' first vertical line"
    expect_area $(( ox + 188 )) $(( oy + 164 )) 172 1 000000 "Konvergence: the large squares' first horizontal line"
    expect_area $(( ox + 189 )) $(( oy + 165 )) 7 7 FFFFFF "Konvergence: a white cell of the large squares"

    bx="$(banner_left)"
    expect_pixel $(( bx + 6 )) 60 000000 "Konvergence: the banner's frame along the top edge"
    click $(( bx + 644 )) 132
    expect_menu_again "the menu after Konvergence"
}

walk_ostrost() {
    local bar_w bar_h box_x box_y
    local icons="0,0 $(( SCREEN_W - 32 )),0 0,$(( SCREEN_H - 32 )) $(( SCREEN_W - 32 )),$(( SCREEN_H - 32 )) $(( SCREEN_W / 2 - 16 )),$(( SCREEN_H / 2 - 16 ))"
    open_entry ostrost "Ostrost"
    # The computer icon in each corner and the centre: the teal of its screen.
    for icon in $icons; do
        expect_pixel $(( ${icon%,*} + 10 )) $(( ${icon#*,} + 12 )) 008080 "Ostrost: the icon at ($icon)"
        expect_pixel $(( ${icon%,*} + 21 )) $(( ${icon#*,} + 6 )) 008080 "Ostrost: the icon at ($icon)"
    done
    expect_pixel 600 300 FFFFFF "Ostrost: no vertical line at first"

    click $(( SCREEN_W / 2 )) 100
    wait_pixel 600 300 000000 "Ostrost: the vertical line after a click on the text"
    wait_still "Ostrost: the vertical line after a click on the text"
    for icon in $icons; do
        expect_area "${icon%,*}" "${icon#*,}" 32 32 FFFFFF "Ostrost: the icon at ($icon) hidden"
    done
    # The lines stay at their design places at every display size.
    expect_area 217 344 350 1 000000 "Ostrost: the horizontal line"
    expect_area 217 343 350 1 FFFFFF "Ostrost: white above the horizontal line"
    expect_area 217 345 350 1 FFFFFF "Ostrost: white below the horizontal line"
    expect_area 600 225 1 270 000000 "Ostrost: the vertical line"
    expect_area 599 225 1 270 FFFFFF "Ostrost: white left of the vertical line"
    expect_area 601 225 1 270 FFFFFF "Ostrost: white right of the vertical line"

    click $(( SCREEN_W / 2 )) 100
    wait_message_box "Ostrost: the second click on the text"
    bar_w="$BAR_W"
    bar_h="$BAR_H"

    # Dragged by its title bar towards the bottom-right corner, past where the
    # box can go, so that it stops on the display's edges.
    drag $(( BAR_X + 30 )) $(( BAR_Y + BAR_H / 2 )) $(( SCREEN_W - 1 )) $(( SCREEN_H - 1 ))
    box_x=$(( SCREEN_W - bar_w - 2 ))
    wait_title_bar "$(( box_x + 1 )),*,$bar_w,$bar_h" "Ostrost: after the drag"
    wait_still "Ostrost: the box dragged into the corner"
    box_y=$(( BAR_Y - 1 ))
    # Where the box stood, the lines do not show again: they went with the icons.
    expect_area 217 344 $(( box_x - 217 < 350 ? box_x - 217 : 350 )) 1 FFFFFF "Ostrost: the horizontal line hidden for the box"
    # The outline, one pixel, along the display's right and bottom edges.
    expect_area "$box_x" $(( SCREEN_H - 1 )) $(( bar_w + 2 )) 1 000000 "Ostrost: the box's bottom outline on the display's edge"
    expect_area $(( SCREEN_W - 1 )) "$box_y" 1 $(( SCREEN_H - box_y )) 000000 "Ostrost: the box's right outline on the display's edge"
    expect_area "$box_x" "$box_y" $(( bar_w + 2 )) 1 000000 "Ostrost: the box's top outline"
    expect_area "$box_x" "$box_y" 1 $(( SCREEN_H - box_y )) 000000 "Ostrost: the box's left outline"
    expect_area $(( box_x + 1 )) $(( SCREEN_H - 2 )) "$bar_w" 1 F0F0F0 "Ostrost: the box's face inside its bottom outline"
    expect_area $(( SCREEN_W - 2 )) $(( box_y + 1 )) 1 "$bar_h" "$MESSAGE_BOX_TITLE" "Ostrost: the title bar inside the right outline"
    expect_pixel $(( box_x - 1 )) $(( SCREEN_H - 1 )) FFFFFF "Ostrost: white left of the box"
    expect_pixel $(( SCREEN_W - 1 )) $(( box_y - 1 )) FFFFFF "Ostrost: white above the box"

    xdotool key Return || fail "xdotool could not press Return"
    expect_menu_again "the menu after Ostrost"
}

walk_zkresleni() {
    local left
    open_entry zkresleni "Zkreslení"
    # The text's box, 305 x 65 pixels, centred, its top at 104: black letters
    # on white and nothing between.
    left="$(awk -v t="$(( SCREEN_W * 15 ))" 'BEGIN { v = (t / 2 - 2287.5) / 15 + 0.5; f = int(v); if (f > v) f--; print f }')"
    local colours
    colours="$(colours_in "$left" 104 305 65 | tr '\n' ' ')"
    [[ "$colours" == "000000 FFFFFF " ]] || fail "Zkreslení: colours in the text's box at ($left,104): $colours; expected only 000000 and FFFFFF"
    colours="$(colours_in 0 0 "$SCREEN_W" "$SCREEN_H" | tr '\n' ' ')"
    [[ "$colours" == "000000 FFFFFF " ]] || fail "Zkreslení: colours on the display: $colours; expected only 000000 and FFFFFF"
    # The ink lies within the box and starts at its left edge.
    read -r x y w h <<<"$(convert "$WORK/shot.png" -fill white +opaque '#000000' -format '%@' info: 2>/dev/null |
        sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3 \4 \1 \2/')"
    (( x >= left && x <= left + 2 && y >= 104 && x + w <= left + 305 && y + h <= 104 + 65 )) ||
        fail "Zkreslení: the text's ink spans ${w}x$h at ($x,$y), outside the box 305x65 at ($left,104)"
    click 40 $(( SCREEN_H - 40 ))
    expect_menu_again "the menu after Zkreslení"
}

walk() {
    TEST_NAME="walk_test-$1"
    start_x "$1"
    start_wm
    start_app
    wait_window
    wait_menu "menu at start"
    # The window manager may settle the full-screen state a moment after the
    # first frame; the menu is kept as the picture every test returns to.
    sleep 0.3
    wait_still "menu at start"
    keep_area menu 0 0 "$SCREEN_W" "$SCREEN_H"
    expect_menu_laid_out "$1"

    walk_barvy
    walk_zdroj
    walk_pixely
    walk_geometrie
    walk_konvergence
    walk_ostrost
    walk_zkresleni

    quit_by_picture "$1: the quit picture after the walk"
    [[ ! -s "$WORK/app.err" ]] || fail "$1: the program wrote to stderr: $(head -n 5 "$WORK/app.err")"
    stop_session
}

walk 1024x768
walk 1280x1024
pass

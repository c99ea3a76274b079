#!/usr/bin/env bash
# The real window under a window manager: it covers the display, carries the
# program's name, asks for the full-screen state without a taskbar button, and
# the window manager's close command on the menu ends the program cleanly.
source "$(dirname "$0")/lib.sh"

start_x 1024x768
start_wm
start_app
wait_window
wait_menu "menu at start"

# The window manager may settle the full-screen state a moment after mapping.
deadline=$(( $(now_ms) + 5000 ))
while :; do
    state="$(xprop -id "$WINDOW" _NET_WM_STATE 2>/dev/null)"
    [[ "$state" == *_NET_WM_STATE_FULLSCREEN* ]] && break
    (( $(now_ms) >= deadline )) && fail "_NET_WM_STATE lacks _NET_WM_STATE_FULLSCREEN: $state"
    sleep 0.05
done
[[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "_NET_WM_STATE lacks _NET_WM_STATE_SKIP_TASKBAR: $state"

expect_window_covers_display

name="$(xprop -id "$WINDOW" WM_NAME)"
[[ "$name" == 'WM_NAME(STRING) = "Lumetra"' || "$name" == 'WM_NAME(UTF8_STRING) = "Lumetra"' ]] || fail "WM_NAME is: $name"
net_name="$(xprop -id "$WINDOW" _NET_WM_NAME)"
[[ "$net_name" == '_NET_WM_NAME(UTF8_STRING) = "Lumetra"' ]] || fail "_NET_WM_NAME is: $net_name"

# Laid out for the real size: the quit picture sits in the top-right corner,
# the photograph keeps its margins to the bottom-right corner.
shot
expect_pixel $(( SCREEN_W - 57 + 5 )) 7 FF6500 "quit picture's orange K at the right edge"

# The hand over a menu entry, with its hot spot on the fingertip; the arrow
# over the bare page.
menu_entry geometrie
expect_pointer "$ENTRY_X" "$ENTRY_Y" hand "over the GEOMETRICKÉ CHYBY entry"
expect_pointer 300 120 not-hand "over the bare page"
expect_pointer "$ENTRY_X" "$ENTRY_Y" hand "back over the entry"

# openbox binds Alt+F4 to its Close action, which sends WM_DELETE_WINDOW.
xdotool key --clearmodifiers alt+F4 || fail "xdotool could not press Alt+F4"
wait_exit "close command on the menu"
[[ "$APP_STATUS" == 0 ]] || fail "close command on the menu: exit status $APP_STATUS, expected 0"
pass

#!/usr/bin/env bash
# Under Wine, a click on the logo hands the maker's web address through
# ShellExecuteA to the system's browser, which Wine opens with the desktop's
# opener: a stub xdg-open first on PATH records each call. The menu stays.
source "$(dirname "$0")/../xvfb/lib.sh"
use_wine

record_opener_calls

start_x 800x600
start_wine_app
wait_window 60000
wait_menu "the menu at start" 30000

click 100 40
deadline=$(( $(now_ms) + 15000 ))
until [[ -s "$WORK/opened" ]]; do
    (( $(now_ms) >= deadline )) && fail "no browser was asked to open anything within 15 s of the logo click"
    sleep 0.1
done
sleep 0.5 # a second, unwanted call would show by now
mapfile -t calls <"$WORK/opened"
[[ "${#calls[@]}" == 1 && "${calls[0]}" == '1 [http://www.kestrova.example/]' ]] ||
    fail "one click on the logo opened: ${calls[*]}"

shot
expect_pixel 28 30 FF9A00 "the menu stays after the logo click"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the logo click"
pass

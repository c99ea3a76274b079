#!/usr/bin/env bash
# The logo hands the maker's web address, and nothing else, to the desktop's
# opener: once per click. A stub xdg-open first on PATH records each call.
source "$(dirname "$0")/lib.sh"

record_opener_calls

start_x 800x600
start_app
wait_window
wait_menu "menu at start"

# Waits until the record holds the given number of lines.
wait_calls() {
    local want="$1" deadline=$(( $(now_ms) + 5000 )) got=0
    while :; do
        got="$( [[ -f "$WORK/opened" ]] && wc -l <"$WORK/opened" || echo 0)"
        (( got >= want )) && break
        (( $(now_ms) >= deadline )) && fail "after $want click(s) on the logo the opener ran $got time(s)"
        sleep 0.05
    done
}

click 100 40
wait_calls 1
click 100 40
wait_calls 2
sleep 0.3 # a third, unwanted call would show by now

expected='1 [http://www.kestrova.example/]'
mapfile -t calls <"$WORK/opened"
[[ "${#calls[@]}" == 2 ]] || fail "two clicks ran the opener ${#calls[@]} times: ${calls[*]}"
for call in "${calls[@]}"; do
    [[ "$call" == "$expected" ]] || fail "the opener got: $call; expected: $expected"
done

shot
expect_pixel 28 30 FF9A00 "the menu stays after the logo clicks"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the logo clicks"
pass

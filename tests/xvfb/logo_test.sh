#!/usr/bin/env bash
# The logo hands the maker's web address, and nothing else, to the desktop's
# opener: once per click, or once for a burst of clicks while the opener
# still runs. An opener that ends is reaped at once, with the program idle.
# A stub xdg-open first on PATH records each call.
source "$(dirname "$0")/lib.sh"

record_opener_calls
# The stub stays while $WORK/hold exists, as a browser takes its time to start.
echo "while [ -e '$WORK/hold' ]; do sleep 0.05; done" >>"$WORK/bin/xdg-open"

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
        (( $(now_ms) >= deadline )) && fail "after $want opener start(s) expected the opener ran $got time(s)"
        sleep 0.05
    done
}

# Waits until the program has no child left, running or ended and not yet
# collected: what ended is reaped without another click.
wait_no_children() {
    local deadline=$(( $(now_ms) + 5000 )) children
    while :; do
        children="$(ps -o pid=,stat=,comm= --ppid "$APP_PID")"
        [[ -z "$children" ]] && return 0
        (( $(now_ms) >= deadline )) && fail "$1: the program still has children: $children"
        sleep 0.05
    done
}

# Context switches of the program so far.
switches() {
    awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$APP_PID/status"
}

click 100 40
wait_calls 1
wait_no_children "after the first opener"
click 100 40
wait_calls 2
wait_no_children "after the second opener"

# A burst of clicks while the opener still runs starts it once.
touch "$WORK/hold"
for _ in $(seq 25); do
    click 100 40
    sleep 0.1
done
wait_calls 3
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the burst of clicks"
rm -f "$WORK/hold"
wait_no_children "after the burst"
# Idle again: nothing wakes the program.
before="$(switches)"
sleep 1
after="$(switches)"
(( after == before )) || fail "the idle program was woken $(( after - before )) time(s) in 1 s"
click 100 40
wait_calls 4
sleep 0.3 # an unwanted call would show by now

expected='1 [http://www.kestrova.example/]'
mapfile -t calls <"$WORK/opened"
[[ "${#calls[@]}" == 4 ]] || fail "the clicks ran the opener ${#calls[@]} times, expected 4: ${calls[*]}"
for call in "${calls[@]}"; do
    [[ "$call" == "$expected" ]] || fail "the opener got: $call; expected: $expected"
done

shot
expect_pixel 28 30 FF9A00 "the menu stays after the logo clicks"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the logo clicks"
pass

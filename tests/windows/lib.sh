# Helpers for the Windows executable's tests under Wine, on top of the
# real-window helpers: the same X server, screenshots and clicks, with the
# program started through Wine. Sourced by tests/windows/*_test.sh, which get
# the executable's path and, optionally, the Linux build of the program whose
# screens the Windows one must match.
#
# Wine keeps its prefix where LUMETRA_WINEPREFIX says (the build makes one for
# the tests); the first start in a new prefix takes about 20 s.

source "$(dirname "${BASH_SOURCE[0]}")/../xvfb/lib.sh" "$1"
REFERENCE="${2:-}"

export WINEPREFIX="${LUMETRA_WINEPREFIX:-$HOME/.wine}"
export WINEDEBUG=-all
# No .NET and no HTML engine are asked for, so no installer dialog comes up.
export WINEDLLOVERRIDES="mscoree,mshtml="

command -v wine >/dev/null || { echo "SKIP [$TEST_NAME]: wine is not installed"; exit 77; }

wine_cleanup() {
    cleanup
    WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null
}
trap wine_cleanup EXIT

# Starts the Windows executable under Wine; its stderr goes to $WORK/app.err.
start_wine_app() {
    wine "$PROGRAM" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
}

# Starts the Linux build of the program.
start_reference_app() {
    "$REFERENCE" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
}

# Keeps the last screenshot whole under a name, for expect_same_as.
keep_shot() { cp "$WORK/shot.png" "$WORK/whole-$1.png"; }

# Checks that the last screenshot equals a kept one pixel for pixel; on a
# difference, says how many pixels differ and where.
expect_same_as() {
    local differing box
    differing="$(compare -metric AE "$WORK/whole-$1.png" "$WORK/shot.png" null: 2>&1)"
    [[ "$differing" == 0 ]] && return 0
    box="$(compare "$WORK/whole-$1.png" "$WORK/shot.png" -compose src -highlight-color black -lowlight-color white png:- 2>/dev/null |
        convert - -bordercolor white -border 1 -trim -format '%wx%h%O' info: 2>/dev/null)"
    fail "$2: $differing pixels differ from the Linux build's $1 (within $box, border of 1 included)"
}

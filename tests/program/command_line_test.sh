#!/usr/bin/env bash
# The built program asked for its usage and version, and given a wrong
# argument, with no display at all: it must answer on the right stream with
# the right status and never try to open a window.
# Usage: command_line_test.sh path/to/lumetra
set -uo pipefail
program="$1"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/lumetra-cli.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL [command_line]: $*" >&2; exit 1; }

# Runs the program without a display; sets status, out and err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$program" "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
    out="$(cat "$scratch/out")"
    err="$(cat "$scratch/err")"
}

run --version
[[ $status == 0 ]] || fail "--version exited with $status (stderr: $err)"
[[ "$out" == "Lumetra 1.00.0001" ]] || fail "--version printed '$out'"
[[ -z "$err" ]] || fail "--version wrote to stderr: $err"

run --help
[[ $status == 0 ]] || fail "--help exited with $status (stderr: $err)"
[[ "$out" == "Usage: lumetra"* ]] || fail "--help printed '$out'"
[[ -z "$err" ]] || fail "--help wrote to stderr: $err"
usage="$out"

for wrong in --verbose -v foo ''; do
    run "$wrong"
    [[ $status == 2 ]] || fail "'$wrong' exited with $status, expected 2"
    [[ -z "$out" ]] || fail "'$wrong' wrote to stdout: $out"
    [[ "$err" == "lumetra: unexpected argument '$wrong'"$'\n'"$usage" ]] || fail "'$wrong' wrote to stderr: $err"
done

# A full output must not pass for a successful answer.
if [[ -w /dev/full ]]; then
    env -u DISPLAY timeout 10 "$program" --version >/dev/full 2>/dev/null && fail "--version into a full device exited 0"
fi

# Without arguments and without a display the program does try to start,
# which is how the answers above are known not to have been a failed start.
run
[[ $status != 0 && $status != 2 && -n "$err" ]] || fail "without a display the program exited $status with '$err'"
echo "PASS [command_line]"

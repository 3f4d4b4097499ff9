#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The windowed programs' --help and --version: printed on standard output, the
# program ends at once with status 0, with no display and no window; a wrong
# option is told on standard error with status 2 (the teacher's window).
# Then tsttool's PDF commands without XDG_RUNTIME_DIR: standard error holds
# nothing but tsttool's own messages (none here), not Qt's notice about it.
#   check_help.sh BREVOXTEACHER BREVOXTEST VERSION TSTTOOL
set -u
teacher=$1 program=$2 version=$3 tsttool=$4
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# No display at all: a window would fail to start instead of answering.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$@"; }

for prog in "$teacher" "$program"; do
    name=$(basename "$prog")
    for flag in --help -h; do
        out=$(run "$prog" "$flag" 2>/tmp/help-err.$$); status=$?
        [ "$status" = 0 ] || fail "$name $flag: status $status"
        grep -q "^Usage: .*$name" <<<"$out" || fail "$name $flag: no usage line: $out"
        grep -q -- "--version" <<<"$out" || fail "$name $flag: --version not listed"
        [ -s /tmp/help-err.$$ ] && fail "$name $flag: wrote to stderr: $(cat /tmp/help-err.$$)"
        awk 'length > 80 { exit 1 }' <<<"$out" || fail "$name $flag: a line over 80 columns"
    done
    out=$(run "$prog" --version 2>/dev/null); status=$?
    [ "$status" = 0 ] || fail "$name --version: status $status"
    grep -q "$version" <<<"$out" || fail "$name --version: no version $version: $out"
done
grep -q "TEST.tst" <<<"$(run "$teacher" --help)" || fail "brevoxteacher --help names no test argument"
# Started through a long path (a build folder deep in a home), the usage line
# still names the program alone and fits the terminal.
deep=$(mktemp -d)/$(printf 'folder%.0s' {1..12})/bin
mkdir -p "$deep" && ln -s "$teacher" "$deep/brevoxteacher"
out=$(run "$deep/brevoxteacher" --help 2>&1)
grep -qx "Usage: brevoxteacher \[options\] \[TEST.tst\]" <<<"$out" ||
    fail "brevoxteacher --help from a long path: usage line is $(head -1 <<<"$out")"
awk 'length > 80 { exit 1 }' <<<"$out" || fail "brevoxteacher --help from a long path: a line over 80 columns"
rm -rf "${deep%%/folder*}"
err=$(run "$teacher" --no-such-option 2>&1 >/dev/null); status=$?
[ "$status" != 0 ] || fail "brevoxteacher --no-such-option: status 0"
grep -q "no-such-option" <<<"$err" || fail "brevoxteacher --no-such-option: not told: $err"
rm -f /tmp/help-err.$$

work=$(mktemp -d)
printf 'question,A,B,C,D,answer,type\nWhat is 2 + 2?,4,3,22,5,A,M\n' >"$work/q.csv"
"$tsttool" import --csv "$work/q.csv" -o "$work/t.tst" >/dev/null 2>&1 || fail "tsttool import failed"
for command in "print $work/t.tst -o $work/h.pdf" "sheets $work/t.tst -o $work/s.pdf"; do
    # shellcheck disable=SC2086
    err=$(env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM timeout 60 "$tsttool" $command 2>&1 >/dev/null)
    [ -z "$err" ] || fail "tsttool ${command%% *} without XDG_RUNTIME_DIR wrote: $err"
done
rm -rf "$work"
# tsttool's own help, as a terminal of 80 columns shows it.
awk 'length > 80 { print "  " length ": " $0; bad = 1 } END { exit bad }' < <("$tsttool" --help) ||
    fail "tsttool --help has lines over 80 columns (above)"
[ "$failed" = 0 ] && echo "help, version and a quiet standard error: all passed"
exit "$failed"

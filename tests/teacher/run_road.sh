#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The teacher's window on a virtual display, driven from outside its process:
# started with a test, Ctrl+G and the answers' path typed into the file dialog,
# Ctrl+S and the gradebook's path; the gradebook saved must be the very file
# that tsttool grade --answers writes. A screenshot stays in WORK.
#
#   run_road.sh BREVOXTEACHER TSTTOOL ANSWERS_CSV WORK
set -euo pipefail
teacher="$1" tsttool="$2" answers="$3" work="$4"

if [ -z "${DISPLAY_READY:-}" ]; then
    rm -rf "$work"
    mkdir -p "$work/home"
    cp "$answers" "$work/answers.csv"
    cat >"$work/questions.csv" <<'CSV'
question,A,B,C,D,answer,type
What is 2 + 2?,4,3,22,5,A,M
Fire is hot.,True,False,,,B,T
The capital of France is,Rome,Madrid,Paris,Berlin,C,M
Which is prime?,4,6,9,7,D,M
The largest planet is,Mars,Jupiter,Venus,Earth,B,M
CSV
    "$tsttool" import --csv "$work/questions.csv" -o "$work/class.tst" >/dev/null
    "$tsttool" grade "$work/class.tst" --answers "$work/answers.csv" -o "$work/expected.csv" >/dev/null
    DISPLAY_READY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb
"$teacher" "$work/class.tst" 2>"$work/teacher.log" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

wait_for() {  # wait_for SECONDS COMMAND...: until the command succeeds
    local until=$((SECONDS + $1)); shift
    until "$@"; do
        [ "$SECONDS" -lt "$until" ] || return 1
        kill -0 "$pid" 2>/dev/null || { echo "FAIL: brevoxteacher ended" >&2; cat "$work/teacher.log" >&2; exit 1; }
        sleep 0.2
    done
}
window_named() { xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_named "$1")" ]; }

wait_for 30 has_window '^class\.tst - Brevox Teacher$' || { echo "FAIL: no window for class.tst" >&2; exit 1; }
main="$(window_named '^class\.tst - Brevox Teacher$')"
# No window manager: the window is focused by hand.
xdotool windowfocus --sync "$main"

type_into_dialog() {  # type_into_dialog TITLE PATH
    wait_for 30 has_window "^$1\$" || { echo "FAIL: no dialog '$1'" >&2; exit 1; }
    # The dialog takes the keyboard itself, its file name field first.
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
    # Qt keeps the closed dialog's X window about, so its going is not waited
    # for; what it did shows in the files compared at the end (Save Gradebook
    # is disabled until a class is graded).
    sleep 1
    xdotool windowfocus --sync "$main"
}

xdotool key ctrl+g
type_into_dialog 'Grade a Class: Answers' "$work/answers.csv"
sleep 0.5
xdotool key ctrl+s
type_into_dialog 'Save Gradebook' "$work/window.csv"
wait_for 30 test -s "$work/window.csv" || { echo "FAIL: no gradebook saved" >&2; exit 1; }
import -window root "$work/screenshot.png" 2>/dev/null || true

if ! cmp "$work/expected.csv" "$work/window.csv"; then
    echo "FAIL: the window's gradebook differs from tsttool's" >&2
    diff "$work/expected.csv" "$work/window.csv" >&2 || true
    exit 1
fi
echo "PASS: the gradebook saved from the window is tsttool's, $(($(wc -l <"$work/window.csv") - 1)) students"

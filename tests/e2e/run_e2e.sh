#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs road.py against the built program on a display and a D-Bus session of its
# own: a fresh Xvfb (on whatever display number is free) and a private session
# bus, so nothing of the caller's desktop is touched and nothing is left behind.
#
#   run_e2e.sh PROGRAM WORKDIR [WM]
#
# E2E_SCRIPT names another script of this folder to run in road.py's place
# (given PROGRAM, WORKDIR and E2E_ARGS).
#
# WORKDIR is emptied first; the test's files and the screenshot of the results
# window end up there. WM (openbox) runs the road under that window manager,
# started on the display before the program, with the checks that need one.
set -euo pipefail

program="$(realpath "$1")"
work="$(realpath -m "$2")"
wm="${3:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

missing=()
tools=(Xvfb xdotool xwininfo dbus-run-session import)
case "$wm" in
    "") ;;
    openbox) tools+=(openbox wmctrl xprop) ;;
    *) echo "unknown window manager: $wm" >&2; exit 2 ;;
esac
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=("at-spi-bus-launcher (at-spi2-core)")
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=("pyatspi (python3-pyatspi)")
if [ ${#missing[@]} -gt 0 ]; then
    echo "The end-to-end test needs: ${missing[*]} (scripts/deps.sh installs them)" >&2
    exit 1
fi

rm -rf "$work"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"

xvfb_pid=""
wm_pid=""
cleanup() {
    for pid in $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

# Xvfb writes its display number to the file once it accepts clients.
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 300); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }

# The program's settings, the file dialog's history and the runtime folder stay
# in the work folder; the caller's display and session bus are not used.
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS QT_QPA_PLATFORM \
    QT_ACCESSIBILITY QT_STYLE_OVERRIDE SESSION_MANAGER || true
echo "Xvfb on $DISPLAY"

if [ -n "$wm" ]; then
    # The system's own configuration (HOME is the work folder): what a user of
    # a fresh desktop gets. The manager is up once it answers on the display.
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 300); do
        wmctrl -m >/dev/null 2>&1 && break
        kill -0 "$wm_pid" 2>/dev/null || { cat "$work/wm.log" >&2; exit 1; }
        sleep 0.1
    done
    wmctrl -m >/dev/null 2>&1 || { echo "$wm did not start" >&2; exit 1; }
    echo "$(wmctrl -m | head -1) manages $DISPLAY"
fi

if [ -n "${E2E_SCRIPT:-}" ]; then
    # shellcheck disable=SC2086 # E2E_ARGS is a list of paths without blanks
    dbus-run-session -- /usr/bin/python3 "$here/$E2E_SCRIPT" "$program" "$work" ${E2E_ARGS:-}
else
    dbus-run-session -- /usr/bin/python3 "$here/road.py" "$program" "$work" $wm
fi

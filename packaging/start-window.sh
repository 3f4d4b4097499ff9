#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Run on a display of its own (xvfb-run): starts PROGRAM, waits for a visible
# window whose caption matches CAPTION_REGEX, checks that the window carries
# an icon, and ends the program again.
#
#   start-window.sh PROGRAM CAPTION_REGEX
set -euo pipefail
program="$1"
caption="$2"

"$program" &
pid=$!
stop() {
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
}
trap stop EXIT

window=""
for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" && rc=0 || rc=$?
        echo "FAIL: $program ended (status $rc) before showing a window" >&2
        exit 1
    fi
    window="$(xdotool search --onlyvisible --pid "$pid" --name "$caption" 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.2
done
if [ -z "$window" ]; then
    echo "FAIL: no visible window named '$caption' within 20 s" >&2
    xdotool search --name '.' getwindowname %@ >&2 2>/dev/null || true
    exit 1
fi
echo "window $window: '$(xdotool getwindowname "$window")', $(xwininfo -id "$window" | sed -n 's/^  -geometry //p')"

# Qt puts the window icon in _NET_WM_ICON, one image per size; xprop draws them.
icons="$(xprop -id "$window" -notype _NET_WM_ICON)"
sizes="$(grep -o 'Icon ([0-9]* x [0-9]*)' <<<"$icons" | sed 's/Icon (\(.*\))/\1/' | tr -d ' ' | paste -sd' ' || true)"
if [ -z "$sizes" ]; then
    echo "FAIL: the window has no icon: $(head -n 1 <<<"$icons")" >&2
    exit 1
fi
echo "icon sizes: $sizes"
echo "class: $(xprop -id "$window" -notype WM_CLASS | sed 's/^WM_CLASS = //')"

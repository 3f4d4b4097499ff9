#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG icons from brevoxtest.svg. The PNGs are committed, so the
# build never needs a renderer; run this after changing the SVG
# (rsvg-convert is in Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" brevoxtest.svg --output "brevoxtest-$size.png"
done

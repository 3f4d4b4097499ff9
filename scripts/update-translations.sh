#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Brings every translation of the teacher's tools up to date with the sources:
# new texts are added as unfinished, vanished ones dropped. Line numbers are
# left out so that the .ts files change only where a text does.
#   scripts/update-translations.sh [LUPDATE [TS...]]
# (or: cmake --build build --target update_translations)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${1:-$(command -v lupdate6 || echo /usr/lib/qt6/bin/lupdate)}
[ $# -gt 0 ] && shift
if [ $# -eq 0 ]; then set -- "$root"/translations/brevox_*.ts; fi
# The front ends and the libraries whose messages they print or show. Not the
# test program's windows (taking, results, authoring, app, platform).
cd "$root/src"
exec "$lupdate" -silent -locations none -no-obsolete -extensions cpp,h -I . \
    cli teacher i18n jobs classresults formats paper classdata handout versions print \
    -ts "$@"

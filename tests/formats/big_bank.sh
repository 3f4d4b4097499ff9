#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A 1 GB Moodle XML bank with a 300 KB picture in each question imports its
# first 100 questions within 100 MB of peak memory, and they are the questions
# that the same bank without its pictures gives.
#   big_bank.sh TSTTOOL FOLDER   (the bank is written into FOLDER, then deleted)
set -euo pipefail
TSTTOOL="$1"
DIR="$2/big-bank"
MAKE="$(dirname "${BASH_SOURCE[0]}")/make_picture_bank.py"
BOUND_KIB=$((100 * 1024))
mkdir -p "$DIR"
trap 'rm -rf "$DIR"' EXIT
free_kib=$(df -Pk "$DIR" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt $((1200 * 1024)) ]; then
    echo "skipped: the bank needs 1.2 GB free in $DIR, and $((free_kib / 1024)) MB are"
    exit 77
fi
command -v /usr/bin/time >/dev/null || { echo "/usr/bin/time is missing (scripts/deps.sh installs it)"; exit 1; }

python3 "$MAKE" 3400 300000 >"$DIR/bank.xml"
size=$(stat -c %s "$DIR/bank.xml")
[ "$size" -gt 1000000000 ] || { echo "the bank is only $size bytes"; exit 1; }

status=0
/usr/bin/time -f '%M %e' -o "$DIR/peak" "$TSTTOOL" import --moodle-xml "$DIR/bank.xml" \
    --questions 1-100 -o "$DIR/first.tst" >"$DIR/out" 2>"$DIR/err" || status=$?
read -r peak seconds < <(tail -1 "$DIR/peak")  # after "Command exited with ..."
echo "1 GB bank ($size bytes): first 100 questions in $seconds s, peak $peak KiB"
# Exit 3: the bank's essays were skipped, and said so.
[ "$status" -eq 3 ] || { echo "tsttool exited $status"; cat "$DIR/err"; exit 1; }
grep -q "first.tst: 100 questions imported" "$DIR/out" || { cat "$DIR/out"; exit 1; }
[ "$peak" -le "$BOUND_KIB" ] || { echo "peak $peak KiB is over $BOUND_KIB KiB"; exit 1; }

python3 "$MAKE" 120 4 >"$DIR/small.xml"
"$TSTTOOL" import --moodle-xml "$DIR/small.xml" --questions 1-100 -o "$DIR/small.tst" \
    >/dev/null 2>&1 || true
cmp "$DIR/first.tst" "$DIR/small.tst" || { echo "the questions differ from the small bank's"; exit 1; }
echo "passed"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Four shards of a scan run side by side under GNU parallel, graded as one
# folder, give the gradebook of one scan of every page, byte for byte.
#   shards.sh TSTTOOL FOLDER
set -euo pipefail
TSTTOOL="$1"
DIR="$2/shards"
command -v parallel >/dev/null || { echo "GNU parallel is missing (scripts/deps.sh installs it)"; exit 1; }
rm -rf "$DIR"
mkdir -p "$DIR/answers"
cd "$DIR"
printf '%s\n' 'One?,a,b,c,d,A,M' 'Two?,a,b,c,d,B,M' 'Three?,a,b,c,d,C,M' 'Four?,a,b,c,d,D,M' \
    'Five?,,,,,A,T' 'Six?,a,b,c,d,B,M' >bank.csv
"$TSTTOOL" import --csv bank.csv -o t.tst >/dev/null
{ echo name,id; for i in $(seq 1 14); do echo "Student $i,$((1000 + i))"; done; } >roster.csv
# Three versions, so that the rows differ in more than their IDs.
"$TSTTOOL" sheets t.tst --roster roster.csv --versions 3 --seed 7 -o sheets.pdf >/dev/null

"$TSTTOOL" scan t.tst sheets.pdf -o one.csv >/dev/null
parallel --will-cite -j4 "$TSTTOOL" scan t.tst sheets.pdf --shard {}/4 -o answers/part-{}.csv \
    ::: 1 2 3 4 >/dev/null
for k in 1 2 3 4; do
    rows=$(($(wc -l <"answers/part-$k.csv") - 1))
    [ "$rows" -ge 3 ] || { echo "shard $k read $rows sheets"; exit 1; }
done
"$TSTTOOL" grade t.tst --versions 3 --answers one.csv -o one-grades.csv >/dev/null
"$TSTTOOL" grade t.tst --versions 3 --answers answers -o shard-grades.csv >/dev/null
[ "$(wc -l <one-grades.csv)" -eq 15 ] || { cat one-grades.csv; exit 1; }
cmp one-grades.csv shard-grades.csv
# More shares than pages: a share without a page writes the heading alone.
"$TSTTOOL" scan t.tst sheets.pdf --shard 1/20 -o answers/part-0.csv >/dev/null
[ "$(cat answers/part-0.csv)" = "student_id,name,version,answers_in_test_order" ] || exit 1
"$TSTTOOL" grade t.tst --versions 3 --answers answers -o with-empty.csv >/dev/null
cmp one-grades.csv with-empty.csv
echo "passed: four shards graded as one equal one scan"

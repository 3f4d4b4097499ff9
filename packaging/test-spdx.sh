#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries scripts/spdx on small trees: where the licence line goes in each kind
# of file, what it leaves alone, that a second run changes nothing, and what
# --check reports, in a plain folder and in a git work tree.
#
#   test-spdx.sh SOURCE_DIR
set -euo pipefail

spdx="$(cd "$1" && pwd)/scripts/spdx"
work="$(mktemp -d "${TMPDIR:-/tmp}/brevoxtest-spdx.XXXXXX")"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
line='SPDX-License-Identifier: GPL-3.0-or-later'

# expect FILE BYTES: FILE holds exactly BYTES (printf format).
expect() {
    if ! cmp -s "$1" <(printf "$2"); then
        fail "$1 is:"
        od -c "$1" | head -n 8 >&2
    fi
}

step() { echo "== $*"; }

step "a plain folder: each kind of file"
tree="$work/plain"
mkdir -p "$tree/src" "$tree/build/gen" "$tree/man" "$tree/fixtures" "$tree/tools/node_modules/pegjs"
printf 'int x;\n' >"$tree/src/a.cpp"
printf '#pragma once\n' >"$tree/src/a.h"
printf '#!/bin/sh\necho hi\n' >"$tree/run.sh"
printf '#!/bin/sh' >"$tree/bare"  # a #! line without its line end
printf '#!/usr/bin/python3\n# -*- coding: latin-1 -*-\nx = 1\n' >"$tree/p.py"
printf 'x = 1\n' >"$tree/q.py"
printf 'project(x)\r\nadd_subdirectory(src)\r\n' >"$tree/CMakeLists.txt"
printf 'set(y 1)\n' >"$tree/rules.cmake"
printf "'\\\\\" t\n.TH X 1\n" >"$tree/man/x.1"
printf '.TH Y 1\n' >"$tree/man/y.1"
printf '// %s\nint y;\n' "$line" >"$tree/src/done.cpp"
printf 'int z;\n' >"$tree/build/gen/generated.cpp"
printf 'var p = 1;\n' >"$tree/tools/node_modules/pegjs/index.js"  # npm's, not ours
printf '"What?","A"\r\n' >"$tree/fixtures/road.tst"
printf 'GPL text\n' >"$tree/LICENSE"
printf '<component/>\n' >"$tree/x.metainfo.xml.in"
printf '[Desktop Entry]\n' >"$tree/x.desktop"
chmod +x "$tree/run.sh" "$tree/bare"
cp -a "$tree" "$work/plain-before"

rc=0
"$spdx" --check "$tree" >"$work/check-before.txt" || rc=$?
[ "$rc" = 1 ] || fail "--check on a tree lacking lines exited with $rc"
grep -q '^src/a.cpp: no SPDX' "$work/check-before.txt" || fail "--check does not name src/a.cpp: $(cat "$work/check-before.txt")"
diff -r "$work/plain-before" "$tree" >/dev/null || fail "--check changed files"

rc=0
"$spdx" "$tree" >"$work/add.txt" || rc=$?
[ "$rc" = 0 ] || fail "adding exited with $rc"
expect "$tree/src/a.cpp" "// $line\nint x;\n"
expect "$tree/src/a.h" "// $line\n#pragma once\n"
expect "$tree/run.sh" "#!/bin/sh\n# $line\necho hi\n"
expect "$tree/bare" "#!/bin/sh\n# $line\n"
# The coding line counts only on line 1 or 2, so it stays there.
expect "$tree/p.py" "#!/usr/bin/python3\n# -*- coding: latin-1 -*-\n# $line\nx = 1\n"
expect "$tree/q.py" "# $line\nx = 1\n"
expect "$tree/CMakeLists.txt" "# $line\r\nproject(x)\r\nadd_subdirectory(src)\r\n"
expect "$tree/rules.cmake" "# $line\nset(y 1)\n"
# A man page's preprocessor line must stay first.
expect "$tree/man/x.1" "'\\\\\" t\n.\\\\\" $line\n.TH X 1\n"
expect "$tree/man/y.1" ".\\\\\" $line\n.TH Y 1\n"
for kept in src/done.cpp build/gen/generated.cpp tools/node_modules/pegjs/index.js fixtures/road.tst LICENSE x.metainfo.xml.in x.desktop; do
    cmp -s "$work/plain-before/$kept" "$tree/$kept" || fail "$kept was changed"
done
[ -x "$tree/run.sh" ] || fail "run.sh lost its mode"
grep -q '^10 file(s) changed$' "$work/add.txt" || fail "adding reported: $(cat "$work/add.txt")"

cp -a "$tree" "$work/plain-once"
"$spdx" "$tree" >"$work/add-again.txt" || fail "adding a second time failed"
diff -r "$work/plain-once" "$tree" >/dev/null || fail "a second run changed files"
grep -q '^0 file(s) changed$' "$work/add-again.txt" || fail "a second run reported: $(cat "$work/add-again.txt")"
"$spdx" --check "$tree" >"$work/check-after.txt" || fail "--check after adding: $(cat "$work/check-after.txt")"

step "a file under another licence is reported, not rewritten"
printf '// SPDX-License-Identifier: MIT\nint m;\n' >"$tree/src/other.cpp"
rc=0
"$spdx" "$tree" >"$work/other.txt" || rc=$?
[ "$rc" = 1 ] || fail "adding beside a file under another licence exited with $rc"
expect "$tree/src/other.cpp" "// SPDX-License-Identifier: MIT\nint m;\n"
grep -q '^src/other.cpp: .*MIT (not GPL-3.0-or-later)' "$work/other.txt" || fail "not reported: $(cat "$work/other.txt")"
rc=0
"$spdx" --check "$tree" >/dev/null || rc=$?
[ "$rc" = 1 ] || fail "--check passed a file under another licence"

if command -v git >/dev/null; then
    step "a git work tree: tracked files only"
    repo="$work/repo"
    mkdir -p "$repo/sub"
    git -C "$repo" init -q
    printf 'int t;\n' >"$repo/tracked.cpp"
    printf 'int s;\n' >"$repo/sub/inner.cpp"
    printf 'int u;\n' >"$repo/untracked.cpp"
    git -C "$repo" add tracked.cpp sub/inner.cpp
    rc=0
    "$spdx" --check "$repo" >"$work/git-check.txt" || rc=$?
    [ "$rc" = 1 ] || fail "--check in a git tree exited with $rc"
    grep -q '^tracked.cpp: no SPDX' "$work/git-check.txt" || fail "--check misses tracked.cpp: $(cat "$work/git-check.txt")"
    grep -q 'untracked.cpp' "$work/git-check.txt" && fail "--check names an untracked file"
    "$spdx" "$repo" >/dev/null || fail "adding in a git tree failed"
    expect "$repo/tracked.cpp" "// $line\nint t;\n"
    expect "$repo/untracked.cpp" 'int u;\n'
    # A folder inside a work tree is walked whole, not taken for clean because
    # git tracks nothing there of its own.
    printf 'int v;\n' >"$repo/sub/new.cpp"
    rc=0
    "$spdx" --check "$repo/sub" >"$work/sub-check.txt" || rc=$?
    [ "$rc" = 1 ] && grep -q '^new.cpp: no SPDX' "$work/sub-check.txt" ||
        fail "--check on a folder inside a work tree: status $rc, $(cat "$work/sub-check.txt")"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "spdx checks passed"

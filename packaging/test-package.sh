#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and tries it as a user's machine would see it:
# its control fields and file list, whether this machine can satisfy its
# Depends, the desktop entry and the manual pages, the copyright, changelog and
# AppStream data, what lintian and appstreamcli say of it, and the installed
# programs run from a scratch root (the program on its own virtual display).
#
#   test-package.sh BUILD_DIR VERSION HAS_TSTTOOL(yes|no) PACKAGING_SOURCE_DIR APPSTREAM_ID
set -euo pipefail

build_dir="$(cd "$1" && pwd)"
version="$2"
has_tsttool="$3"
source_dir="$(cd "$4" && pwd)"
appstream_id="$5"

work="$(mktemp -d "${TMPDIR:-/tmp}/brevoxtest-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
step() { echo "== $*"; }

step "building the package"
# cpack first brings the build up to date; on all cores, as scripts/test builds.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
if ! cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack failed" >&2
    exit 1
fi
shopt -s nullglob
debs=("$work"/out/*.deb)
shopt -u nullglob
if [ ${#debs[@]} -ne 1 ]; then
    ls -l "$work/out" >&2
    echo "FAIL: expected one .deb, found ${#debs[@]}" >&2
    exit 1
fi
deb="${debs[0]}"
arch="$(dpkg --print-architecture)"
[ "$(basename "$deb")" = "brevoxtest_${version}_${arch}.deb" ] ||
    fail "package file is $(basename "$deb"), expected brevoxtest_${version}_${arch}.deb"
echo "$(basename "$deb"), $(stat -c %s "$deb") bytes"

step "control fields"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = brevoxtest ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is not 'Name <address>': $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
depends="$(field Depends)"
echo "Depends: $depends"
# One name per entry, alternatives and version constraints dropped.
dep_names=" $(echo "$depends" | tr ',|' '\n' | sed -E 's/\(.*\)//; s/:any//; s/[[:space:]]+//g' | grep -v '^$' | tr '\n' ' ')"
for pkg in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation; do
    [[ "$dep_names" == *" $pkg "* ]] || fail "Depends lacks $pkg"
done
for name in $dep_names; do
    [[ "$name" == *-dev ]] && fail "Depends names a development package: $name"
done

step "file list"
expected="$work/expected.txt"
{
    echo ./usr/bin/brevoxtest
    echo ./usr/share/applications/brevoxtest.desktop
    for size in 16 24 32 48 64 128 256; do
        echo "./usr/share/icons/hicolor/${size}x${size}/apps/brevoxtest.png"
    done
    echo ./usr/share/icons/hicolor/scalable/apps/brevoxtest.svg
    echo ./usr/share/man/man1/brevoxtest.1.gz
    echo ./usr/share/doc/brevoxtest/copyright
    echo ./usr/share/doc/brevoxtest/changelog.gz
    echo "./usr/share/metainfo/$appstream_id.metainfo.xml"
    if [ "$has_tsttool" = yes ]; then
        echo ./usr/bin/tsttool
        echo ./usr/share/man/man1/tsttool.1.gz
        echo ./usr/bin/brevoxteacher
        echo ./usr/share/applications/brevoxteacher.desktop
        echo ./usr/share/man/man1/brevoxteacher.1.gz
    fi
} | sort >"$expected"
# Regular files only, with owner and mode: "-rwxr-xr-x root/root ... ./usr/bin/brevoxtest".
dpkg-deb --contents "$deb" >"$work/contents.txt"
awk '$1 ~ /^-/ {print $6}' "$work/contents.txt" | sort >"$work/files.txt"
if ! diff -u "$expected" "$work/files.txt"; then
    fail "the package's files differ from the expected list (- expected, + packaged)"
fi
while read -r mode owner _ _ _ path _; do
    [ "$owner" = root/root ] || fail "$path is owned by $owner"
    case "$path" in
    ./usr/bin/*) [ "$mode" = -rwxr-xr-x ] || fail "$path has mode $mode" ;;
    ./*/) ;;
    *) [ "$mode" = -rw-r--r-- ] || fail "$path has mode $mode" ;;
    esac
done < <(awk '$1 ~ /^-/' "$work/contents.txt")

step "unpacking into a scratch root"
root="$work/root"
dpkg-deb --extract "$deb" "$root"
for size in 16 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/brevoxtest.png"
    [ -f "$png" ] || continue
    # A PNG's IHDR holds width and height as 32-bit big-endian numbers at bytes 16 and 20.
    read -r -a b < <(od -An -tu1 -j16 -N8 "$png")
    w=$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))
    h=$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
    if [ "$w" != "$size" ] || [ "$h" != "$size" ]; then fail "$png is ${w}x${h}, expected ${size}x${size}"; fi
done
svg="$root/usr/share/icons/hicolor/scalable/apps/brevoxtest.svg"
if [ -f "$svg" ] && ! grep -q '<svg[ >]' "$svg"; then fail "$svg holds no <svg> element"; fi
for bin in "$root"/usr/bin/*; do
    if file "$bin" | grep -q 'not stripped'; then fail "$bin is not stripped"; fi
done

step "dependencies this machine can satisfy"
# What 'apt-get install ./file.deb' would do, simulated: with every dependency
# installed it installs this package and nothing else, and needs no download.
if ! apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log" >&2
    fail "apt-get cannot install the package"
else
    others="$(grep '^Inst ' "$work/apt.log" | grep -v '^Inst brevoxtest ' || true)"
    grep -q '^Inst brevoxtest ' "$work/apt.log" || fail "apt-get would not install brevoxtest: $(cat "$work/apt.log")"
    [ -z "$others" ] || fail "Depends not installed on this machine: $others"
fi

step "desktop entry"
desktop="$root/usr/share/applications/brevoxtest.desktop"
if [ -f "$desktop" ]; then
    out="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate failed"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    entry() { sed -n "s/^$1=//p" "$desktop"; }
    [ "$(entry Name)" = "Brevox Test" ] || fail "Name=$(entry Name)"
    [ "$(entry GenericName)" = "Test Maker" ] || fail "GenericName=$(entry GenericName)"
    [[ ";$(entry Categories)" == *";Education;"* ]] || fail "Categories=$(entry Categories)"
    exec_bin="$(entry Exec | cut -d' ' -f1)"
    [ -x "$root/usr/bin/$exec_bin" ] || fail "Exec=$(entry Exec) names no installed program"
    icon="$(entry Icon)"
    [ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "Icon=$icon names no installed icon"
fi

teacher="$root/usr/share/applications/brevoxteacher.desktop"
if [ -f "$teacher" ]; then
    out="$(desktop-file-validate "$teacher" 2>&1)" || fail "desktop-file-validate failed on brevoxteacher.desktop"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    exec_bin="$(sed -n 's/^Exec=//p' "$teacher" | cut -d' ' -f1)"
    [ -x "$root/usr/bin/$exec_bin" ] || fail "brevoxteacher.desktop: Exec names no installed program"
fi

step "manual pages"
for page in "$root"/usr/share/man/man1/*.1.gz; do
    # groff's warnings (-ww) are what man shows as broken markup.
    out="$(zcat "$page" | groff -man -ww -z -Tutf8 2>&1)" || fail "groff failed on $page"
    [ -z "$out" ] || fail "$(basename "$page"): $out"
    name="$(basename "$page" .1.gz)"
    zcat "$page" | grep -q "^\.TH ${name^^} 1 " || fail "$(basename "$page") has no '.TH ${name^^} 1' header"
done

step "copyright, changelog and AppStream data"
# The copyright file and the changelog in Debian's formats, the metainfo's
# version, licences, launcher and screenshots against the package and the tree.
# python3-debian lives in the system's Python, whatever python3 is first on PATH.
/usr/bin/python3 "$source_dir/check-metadata.py" "$root" "$version" "$appstream_id" \
    "$source_dir/../docs/screenshots" || fail "the package's copyright, changelog or metainfo (above)"
# validate-tree checks the metainfo together with the desktop entry and icon it
# names. --no-net: the test must not depend on the network, and the screenshots'
# address is a stand-in until the project has a public home.
rc=0
out="$(appstreamcli validate-tree --no-net --explain "$root" 2>&1)" || rc=$?
echo "$out"
if [ "$rc" != 0 ] || grep -qE '^ *[EW]: ' <<<"$out"; then
    fail "appstreamcli validate-tree reports errors or warnings (status $rc)"
fi

step "lintian"
# Errors and warnings fail; infos are shown. Overrides, if ever needed, are
# installed with the package, each with a comment saying why the tag does not apply.
rc=0
out="$(lintian --display-info --fail-on error,warning "$deb" 2>&1)" || rc=$?
out="$(grep -v '^running with root privileges is not recommended!$' <<<"$out" || true)"
[ -z "$out" ] || echo "$out"
if [ "$rc" != 0 ] || grep -qE '^[EW]: ' <<<"$out"; then
    fail "lintian reports errors or warnings (status $rc)"
else
    echo "lintian: no errors, no warnings"
fi

step "the program starts on a virtual display"
# The window's caption is "Test"; its icon comes from the program's resources.
if ! timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" \
    env QT_QPA_PLATFORM=xcb "$source_dir/start-window.sh" "$root/usr/bin/brevoxtest" "^Test$" >"$work/xvfb.log" 2>&1; then
    cat "$work/xvfb.log" >&2
    fail "the installed program failed on its virtual display (messages above)"
else
    cat "$work/xvfb.log"
fi

if [ -x "$root/usr/bin/tsttool" ]; then
    step "tsttool --help and its manual page"
    rc=0
    help="$("$root/usr/bin/tsttool" --help 2>&1)" || rc=$?
    [ "$rc" = 0 ] || fail "tsttool --help exited with $rc"
    # The command names from the help's "Commands:" list and from the page's synopsis
    # (where a command with two forms, as grade, has a line for each).
    help_commands="$(awk '/^Commands:/ {on = 1; next} on && NF == 0 {on = 0} on {print $1}' <<<"$help" | sort -u)"
    man_commands="$(zcat "$root/usr/share/man/man1/tsttool.1.gz" | sed -n 's/^\.B tsttool \([a-z-]*\)$/\1/p' | sort -u)"
    for command in check show grade export import print; do
        grep -qx -- "$command" <<<"$help_commands" || fail "tsttool --help does not list '$command'"
    done
    if [ "$help_commands" != "$man_commands" ]; then
        fail "tsttool --help and the manual page list different commands:
$(diff <(echo "$help_commands") <(echo "$man_commands") | grep '^[<>]' | sed 's/^</  --help only:/; s/^>/  manual page only:/')"
    fi
    rc=0
    shown="$("$root/usr/bin/tsttool" --version 2>&1)" || rc=$?
    if [ "$rc" != 0 ] || [[ "$shown" != *"$version"* ]]; then
        fail "tsttool --version: '$shown' (status $rc), expected $version"
    fi
    echo "commands: $(echo "$help_commands" | paste -sd' '); $shown"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checks passed"

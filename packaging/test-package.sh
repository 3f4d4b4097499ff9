#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages (the test program's, and the teacher's tools with
# tsttool) and tries them as a user's machine would see them: their control
# fields and file lists, whether this machine can satisfy their Depends (and
# the program's stay free of the tools' libraries), the desktop entry and the
# manual pages, the copyright, changelog and AppStream data, what lintian and
# appstreamcli say of them, and the installed programs run from scratch roots
# (the program on its own virtual display).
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

step "building the packages"
# cpack first brings the build up to date; on all cores, as scripts/test builds.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
if ! cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack failed" >&2
    exit 1
fi
arch="$(dpkg --print-architecture)"
# The test program's package, and with tsttool the teacher's tools package.
packages=(brevoxtest)
[ "$has_tsttool" = yes ] && packages+=(brevoxtest-tools)
shopt -s nullglob
debs=("$work"/out/*.deb)
shopt -u nullglob
expected_debs="$(for p in "${packages[@]}"; do echo "${p}_${version}_${arch}.deb"; done | sort)"
found_debs="$(for d in "${debs[@]}"; do basename "$d"; done | sort)"
if [ "$found_debs" != "$expected_debs" ]; then
    ls -l "$work/out" >&2
    echo "FAIL: cpack wrote" $found_debs "; expected" $expected_debs >&2
    exit 1
fi
declare -A debfile roots
for p in "${packages[@]}"; do
    debfile[$p]="$work/out/${p}_${version}_${arch}.deb"
    roots[$p]="$work/root-$p"
    echo "$(basename "${debfile[$p]}"), $(stat -c %s "${debfile[$p]}") bytes"
done

# One name per entry of a relation field, alternatives and version constraints
# dropped, between blanks: " libc6 libqt6core6 ... ".
names() { echo " $(echo "$1" | tr ',|' '\n' | sed -E 's/\(.*\)//; s/:any//; s/[[:space:]]+//g' | grep -v '^$' | tr '\n' ' ')"; }

for p in "${packages[@]}"; do
    step "$p: control fields"
    field() { dpkg-deb --field "${debfile[$p]}" "$1"; }
    [ "$(field Package)" = "$p" ] || fail "$p: Package: $(field Package)"
    [ "$(field Version)" = "$version" ] || fail "$p: Version: $(field Version), expected $version"
    [ "$(field Architecture)" = "$arch" ] || fail "$p: Architecture: $(field Architecture)"
    [ "$(field Section)" = education ] || fail "$p: Section: $(field Section)"
    [[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "$p: Maintainer is not 'Name <address>': $(field Maintainer)"
    summary="$(field Description | sed -n 1p)"
    [ -n "$summary" ] || fail "$p: no Description"
    [ "$(field Description | wc -l)" -gt 1 ] || fail "$p: the Description has no long text"
    echo "Description: $summary"
    depends="$(field Depends)"
    echo "Depends: $depends"
    dep_names="$(names "$depends")"
    for name in $dep_names; do
        [[ "$name" == *-dev ]] && fail "$p: Depends names a development package: $name"
    done
    case "$p" in
    brevoxtest)
        [ "$summary" = "Make and take multiple-choice and true/false tests" ] || fail "$p: summary '$summary'"
        for pkg in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation fonts-dejavu-core fonts-noto-core; do
            [[ "$dep_names" == *" $pkg "* ]] || fail "$p: Depends lacks $pkg"
        done
        # A student's machine needs Qt and nothing more: the libraries of the
        # paper tests belong to the tools package alone.
        for name in $dep_names; do
            [[ "${name,,}" =~ opencv|poppler|zxing|qrencode ]] && fail "$p: Depends names $name, a library of the teacher's tools"
        done
        ;;
    brevoxtest-tools)
        [ "$summary" = "Teacher's tools for Brevox Test files" ] || fail "$p: summary '$summary'"
        # tsttool makes PDFs on Qt's offscreen platform (in libqt6gui6), with
        # the Liberation fonts; its scanning needs OpenCV, ZXing and Poppler,
        # and Qt's image plugins for TIFF pages.
        for pkg in libqt6gui6 libqt6core6 fonts-liberation fonts-dejavu-core fonts-noto-core qt6-image-formats-plugins; do
            [[ "$dep_names" == *" $pkg "* ]] || fail "$p: Depends lacks $pkg"
        done
        for lib in libopencv-core libopencv-imgproc libpoppler-qt6- libzxing; do
            [[ "$dep_names" == *" $lib"* ]] || fail "$p: Depends has no $lib package"
        done
        # It uses nothing of the test program, so installing it must not pull
        # the program in; it only suggests it.
        [[ "$dep_names" == *" brevoxtest "* ]] && fail "$p: Depends names brevoxtest"
        [ "$(names "$(field Suggests)")" = " brevoxtest " ] || fail "$p: Suggests: $(field Suggests), expected brevoxtest"
        ;;
    esac

    step "$p: file list"
    expected="$work/expected-$p.txt"
    case "$p" in
    brevoxtest)
        {
            echo ./usr/bin/brevoxtest
            echo ./usr/share/applications/brevoxtest.desktop
            for size in 16 24 32 48 64 128 256; do
                echo "./usr/share/icons/hicolor/${size}x${size}/apps/brevoxtest.png"
            done
            echo ./usr/share/icons/hicolor/scalable/apps/brevoxtest.svg
            echo ./usr/share/mime/packages/brevoxtest.xml
            echo ./usr/share/man/man1/brevoxtest.1.gz
            echo ./usr/share/doc/brevoxtest/copyright
            echo ./usr/share/doc/brevoxtest/changelog.gz
            echo "./usr/share/metainfo/$appstream_id.metainfo.xml"
        } | sort >"$expected"
        ;;
    brevoxtest-tools)
        {
            echo ./usr/bin/tsttool
            echo ./usr/share/man/man1/tsttool.1.gz
            echo ./usr/bin/brevoxteacher
            echo ./usr/share/applications/brevoxteacher.desktop
            for size in 16 24 32 48 64 128 256; do
                echo "./usr/share/icons/hicolor/${size}x${size}/apps/brevoxteacher.png"
            done
            echo ./usr/share/icons/hicolor/scalable/apps/brevoxteacher.svg
            echo ./usr/share/mime/packages/brevoxtest-tools.xml
            echo ./usr/share/man/man1/brevoxteacher.1.gz
            echo "./usr/share/metainfo/${appstream_id%brevoxtest}brevoxteacher.metainfo.xml"
            echo ./usr/share/doc/brevoxtest-tools/copyright
            echo ./usr/share/doc/brevoxtest-tools/changelog.gz
            # The teacher's guide and the pictures it shows.
            echo ./usr/share/brevoxteacher/guide/index.html
            for shot in test review class fixkey menu; do
                echo "./usr/share/brevoxteacher/screenshots/brevoxteacher-$shot.png"
            done
        } | sort >"$expected"
        ;;
    esac
    # Regular files only, with owner and mode: "-rwxr-xr-x root/root ... ./usr/bin/brevoxtest".
    dpkg-deb --contents "${debfile[$p]}" >"$work/contents-$p.txt"
    awk '$1 ~ /^-/ {print $6}' "$work/contents-$p.txt" | sort >"$work/files-$p.txt"
    if ! diff -u "$expected" "$work/files-$p.txt"; then
        fail "$p: the package's files differ from the expected list (- expected, + packaged)"
    fi
    while read -r mode owner _ _ _ path _; do
        [ "$owner" = root/root ] || fail "$p: $path is owned by $owner"
        case "$path" in
        ./usr/bin/*) [ "$mode" = -rwxr-xr-x ] || fail "$p: $path has mode $mode" ;;
        ./*/) ;;
        *) [ "$mode" = -rw-r--r-- ] || fail "$p: $path has mode $mode" ;;
        esac
    done < <(awk '$1 ~ /^-/' "$work/contents-$p.txt")

    dpkg-deb --extract "${debfile[$p]}" "${roots[$p]}"
    for bin in "${roots[$p]}"/usr/bin/*; do
        if file "$bin" | grep -q 'not stripped'; then fail "$bin is not stripped"; fi
        # Built as Debian builds its own: a read-only GOT after start (full RELRO,
        # bind-now), and stripped of the compilers' .comment and .note as dh_strip does.
        elf="$(readelf --program-headers --dynamic --section-headers --wide "$bin")"
        grep -q GNU_RELRO <<<"$elf" || fail "$bin has no RELRO segment"
        grep -qE 'BIND_NOW|FLAGS_1.* NOW' <<<"$elf" || fail "$bin is not linked with -z now"
        if grep -qE ' \.comment | \.note ' <<<"$elf"; then fail "$bin keeps .comment or .note"; fi
    done
done

step "unpacking into a scratch root"
for size in 16 24 32 48 64 128 256; do
    png="${roots[brevoxtest]}/usr/share/icons/hicolor/${size}x${size}/apps/brevoxtest.png"
    [ -f "$png" ] || continue
    # A PNG's IHDR holds width and height as 32-bit big-endian numbers at bytes 16 and 20.
    read -r -a b < <(od -An -tu1 -j16 -N8 "$png")
    w=$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))
    h=$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
    if [ "$w" != "$size" ] || [ "$h" != "$size" ]; then fail "$png is ${w}x${h}, expected ${size}x${size}"; fi
done
svg="${roots[brevoxtest]}/usr/share/icons/hicolor/scalable/apps/brevoxtest.svg"
if [ -f "$svg" ] && ! grep -q '<svg[ >]' "$svg"; then fail "$svg holds no <svg> element"; fi

step "dependencies this machine can satisfy"
# What 'apt-get install ./file.deb ...' would do, simulated: with every
# dependency installed it installs these packages and nothing else, and needs no
# download. The program alone first, as a student's machine gets it, then all.
apt_try() {
    local log="$work/apt.log" p others
    if ! apt-get install --simulate --no-install-recommends "$@" >"$log" 2>&1; then
        cat "$log" >&2
        fail "apt-get cannot install" "$@"
        return
    fi
    others="$(grep '^Inst ' "$log" || true)"
    for p in "${packages[@]}"; do
        others="$(grep -v "^Inst $p " <<<"$others" || true)"
    done
    for d in "$@"; do
        p="$(dpkg-deb --field "$d" Package)"
        grep -q "^Inst $p " "$log" || fail "apt-get would not install $p: $(cat "$log")"
    done
    [ -z "$others" ] || fail "Depends not installed on this machine: $others"
}
apt_try "${debfile[brevoxtest]}"
[ ${#packages[@]} -gt 1 ] && apt_try "${debfile[@]}"

root="${roots[brevoxtest]}"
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

teacher="${roots[brevoxtest-tools]}/usr/share/applications/brevoxteacher.desktop"
if [ -f "$teacher" ]; then
    out="$(desktop-file-validate "$teacher" 2>&1)" || fail "desktop-file-validate failed on brevoxteacher.desktop"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    exec_bin="$(sed -n 's/^Exec=//p' "$teacher" | cut -d' ' -f1)"
    [ -x "${roots[brevoxtest-tools]}/usr/bin/$exec_bin" ] || fail "brevoxteacher.desktop: Exec names no installed program"
    # Its own icon, in its own package: the tools alone still show one.
    icon="$(sed -n 's/^Icon=//p' "$teacher")"
    [ -f "${roots[brevoxtest-tools]}/usr/share/icons/hicolor/48x48/apps/$icon.png" ] ||
        fail "brevoxteacher.desktop: Icon=$icon is not in the tools package"
fi

step "the test file's MIME type"
# Each package alone, as a file manager would see it once installed: a .tst
# file is application/x-brevox-test, and its default application is the
# package's program (the teacher's window for the tools, the test program for
# the other).
if command -v xdg-mime >/dev/null && command -v update-mime-database >/dev/null; then
    for p in "${packages[@]}"; do
        share="${roots[$p]}/usr/share"
        [ -d "$share/mime/packages" ] || { fail "$p: no MIME type for .tst"; continue; }
        mime="$work/mime-$p"
        rm -rf "$mime"
        mkdir -p "$mime/home" "$mime/config"
        cp -r "$share/mime" "$share/applications" "$mime/"
        update-mime-database "$mime/mime" >/dev/null
        update-desktop-database "$mime/applications" 2>/dev/null || true
        printf '"What is 2 + 2?"\r\n' >"$mime/class.tst"
        query() {
            env XDG_DATA_DIRS="$mime" XDG_DATA_HOME="$mime/home" XDG_CONFIG_HOME="$mime/config" \
                XDG_CURRENT_DESKTOP= xdg-mime query "$@"
        }
        type="$(query filetype "$mime/class.tst")"
        [ "$type" = application/x-brevox-test ] || fail "$p: xdg-mime gives $type for a .tst file"
        app="$(query default application/x-brevox-test)"
        case "$p" in
        brevoxtest) want=brevoxtest.desktop ;;
        *) want=brevoxteacher.desktop ;;
        esac
        [ "$app" = "$want" ] || fail "$p: xdg-mime opens .tst files with '$app', expected $want"
        echo "$p: $type, opened by $app"
    done
else
    fail "xdg-mime or update-mime-database missing (xdg-utils, shared-mime-info)"
fi

step "manual pages"
# Each package's pages; the file lists above make sure they are there.
for page in $(for p in "${packages[@]}"; do echo "${roots[$p]}"/usr/share/man/man1/*.1.gz; done); do
    # groff's warnings (-ww) are what man shows as broken markup.
    out="$(zcat "$page" | groff -man -ww -z -Tutf8 2>&1)" || fail "groff failed on $page"
    [ -z "$out" ] || fail "$(basename "$page"): $out"
    name="$(basename "$page" .1.gz)"
    zcat "$page" | grep -q "^\.TH ${name^^} 1 " || fail "$(basename "$page") has no '.TH ${name^^} 1' header"
    echo "$(basename "$page"): ok"
done

step "copyright, changelog and AppStream data"
# The copyright file and the changelog in Debian's formats, the metainfo's
# version, licences, launcher and screenshots against the package and the tree.
# python3-debian lives in the system's Python, whatever python3 is first on PATH.
/usr/bin/python3 "$source_dir/check-metadata.py" "$root" "$version" "$appstream_id" \
    "$source_dir/../docs/screenshots" || fail "the package's copyright, changelog or metainfo (above)"
# Both packages come from one source: the same copyright and changelog.
for p in "${packages[@]}"; do
    for f in copyright changelog.gz; do
        cmp -s "$root/usr/share/doc/brevoxtest/$f" "${roots[$p]}/usr/share/doc/$p/$f" ||
            fail "$p: /usr/share/doc/$p/$f differs from brevoxtest's"
    done
done
# validate-tree checks the metainfo together with the desktop entry and icon it
# names. --no-net: the test must not depend on the network, and the screenshots'
# address is a stand-in until the project has a public home.
for p in "${packages[@]}"; do
    rc=0
    out="$(appstreamcli validate-tree --no-net --explain "${roots[$p]}" 2>&1)" || rc=$?
    echo "$p: $out"
    if [ "$rc" != 0 ] || grep -qE '^ *[EW]: ' <<<"$out"; then
        fail "$p: appstreamcli validate-tree reports errors or warnings (status $rc)"
    fi
done

step "lintian"
# Errors and warnings fail; infos are shown. Overrides, if ever needed, are
# installed with the package, each with a comment saying why the tag does not apply.
for p in "${packages[@]}"; do
    rc=0
    out="$(lintian --display-info --fail-on error,warning "${debfile[$p]}" 2>&1)" || rc=$?
    out="$(grep -v '^running with root privileges is not recommended!$' <<<"$out" || true)"
    [ -z "$out" ] || echo "$out"
    if [ "$rc" != 0 ] || grep -qE '^[EW]: ' <<<"$out"; then
        fail "$p: lintian reports errors or warnings (status $rc)"
    else
        echo "$p: lintian: no errors, no warnings"
    fi
done

step "the program starts on a virtual display"
# The window's caption is "Test"; its icon comes from the program's resources.
if ! timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" \
    env QT_QPA_PLATFORM=xcb "$source_dir/start-window.sh" "$root/usr/bin/brevoxtest" "^Test$" >"$work/xvfb.log" 2>&1; then
    cat "$work/xvfb.log" >&2
    fail "the installed program failed on its virtual display (messages above)"
else
    cat "$work/xvfb.log"
fi

if [ "$has_tsttool" = yes ]; then
    step "tsttool --help and its manual page"
    root="${roots[brevoxtest-tools]}"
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

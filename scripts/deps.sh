# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the build scripts: installs the Debian packages that are missing.
# Quick when everything is there: apt-get runs only for what dpkg lacks.

BUILD_PACKAGES=(g++ make cmake pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools libgl-dev fonts-liberation fonts-dejavu-core)
# Paper tests: the code on each answer sheet (libqrencode writes it, ZXing reads
# it), the marks on scanned sheets (OpenCV) and scanned PDFs (Poppler's Qt 6 library).
# Question texts of learning platforms: HTML (libxml2's HTML parser) and Markdown (cmark).
BUILD_PACKAGES+=(libxml2-dev libcmark-dev)
BUILD_PACKAGES+=(libqrencode-dev libzxing-dev libopencv-dev libpoppler-qt6-dev)
BUILD_PACKAGES+=(libxlsxwriter-dev)  # the gradebook as a spreadsheet
RUN_PACKAGES=(xvfb xauth)
RUN_PACKAGES+=(qt6-translations-l10n)  # Qt's own texts (standard buttons) in the teacher's language
# Fonts for every script a test can be in, in the windows and in the PDFs:
# Liberation and DejaVu (Latin, Greek, Cyrillic, Hebrew, Arabic, Vietnamese)
# above, and Noto's Thai (Noto Sans Thai, Noto Serif Thai).
RUN_PACKAGES+=(fonts-dejavu-core fonts-noto-core)
# Scanned TIFF images: Qt's TIFF reader.
RUN_PACKAGES+=(qt6-image-formats-plugins)
RUN_PACKAGES+=(libxlsxwriter4)  # the gradebook as a spreadsheet
TEST_PACKAGES=(xvfb xauth x11-utils xdotool imagemagick)
# The fuzzer and the sanitizer build.
TEST_PACKAGES+=(clang libclang-rt-14-dev)
# Reading PDFs back in the companion command's tests.
TEST_PACKAGES+=(poppler-utils qt6-image-formats-plugins)
TEST_PACKAGES+=(unzip)  # reads back the gradebook spreadsheet
TEST_PACKAGES+=(time)  # the peak memory of importing a 1 GB bank
TEST_PACKAGES+=(parallel)  # GNU parallel runs the shards of a scan side by side
# The package test and the accessibility client of the end-to-end test.
TEST_PACKAGES+=(desktop-file-utils dpkg-dev dbus at-spi2-core python3-pyatspi)
TEST_PACKAGES+=(openbox wmctrl)  # the end-to-end road under a window manager
TEST_PACKAGES+=(xdg-utils shared-mime-info libfile-mimeinfo-perl)  # the package test's MIME type check (xdg-mime asks mimetype, else file)
TEST_PACKAGES+=(file groff-base)  # the Debian package: CPack runs file before dpkg-shlibdeps; groff checks the manual pages
# The independent GIFT reader of the export tests runs under node.
TEST_PACKAGES+=(nodejs)
TEST_PACKAGES+=(lintian appstream python3-debian)  # what a distribution checks the package with; its copyright and changelog
# The licence-line check takes the files git tracks (without git it would walk
# every file of the tree), and its own test tries a git work tree; the test
# script reads CTest's results with python3.
TEST_PACKAGES+=(git python3)

ensure_packages() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]}; run this as root (or install them) first." >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build DIR [cmake args...]
configure_and_build() {
    local dir="$1"
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$dir" "$@"
    fi
    cmake --build "$dir" -j"$(nproc)"
}

# build_targets DIR TARGET...: configures DIR when it is new, then builds only
# the targets named (and what they link), not the test suite.
build_targets() {
    local dir="$1"
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$dir"
    fi
    cmake --build "$dir" -j"$(nproc)" --target "$@"
}

# The GIFT reader of the export tests: gift-pegjs as tests/formats/gift-reader's
# package-lock.json pins it, into its node_modules (never committed). npm comes
# with some builds of node; Debian's own npm package is installed only when no
# npm is there, since it conflicts with those. Quick when the lock is unchanged.
ensure_gift_reader() {
    local dir="$ROOT/tests/formats/gift-reader"
    command -v npm >/dev/null || ensure_packages npm
    if cmp -s "$dir/package-lock.json" "$dir/node_modules/.installed-lock.json"; then
        return 0
    fi
    echo "Installing the GIFT reader (npm ci in $dir)"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$dir/node_modules/.installed-lock.json"
}

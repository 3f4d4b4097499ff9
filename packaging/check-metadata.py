#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks what the package says about itself, in an unpacked package root:
the copyright file (machine-readable Debian format), the gzipped changelog
and the AppStream metainfo, against each other and against the version built.

    check-metadata.py ROOT VERSION APPSTREAM_ID SCREENSHOT_DIR

Prints one line per fault and exits 1 if there was any. Needs python3-debian.
"""
import re
import gzip
import struct
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

from debian import changelog, copyright

root, version, appstream_id, screenshot_dir = sys.argv[1], sys.argv[2], sys.argv[3], Path(sys.argv[4])
doc = Path(root, "usr/share/doc/brevoxtest")
faults = []


def fault(text):
    faults.append(text)
    print(f"FAIL: {text}")


DEP5_FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
# The metainfo's licences as the copyright file spells them.
DEP5_NAMES = {"GPL-3.0-or-later": "GPL-3+", "FSFAP": "FSFAP", "CC0-1.0": "CC0-1.0"}


def check_copyright(metadata_license):
    try:
        with open(doc / "copyright", encoding="utf-8") as f:
            c = copyright.Copyright(f, strict=True)
    except (OSError, copyright.Error, ValueError) as e:
        fault(f"copyright: {e}")
        return
    if c.header.format != DEP5_FORMAT:
        fault(f"copyright: Format is {c.header.format!r}")
    defined = {p.license.synopsis for p in c.all_license_paragraphs()}
    for p in c.all_files_paragraphs():
        if not p.copyright:
            fault(f"copyright: Files: {' '.join(p.files)} has no Copyright")
        # A Files paragraph names its licence, or several joined by "and" or
        # "or"; the text comes inline or from a License paragraph of each name.
        names = re.split(r"\s+(?:and|or)\s+", p.license.synopsis)
        missing = [n for n in names if n not in defined]
        if not p.license.text and missing:
            fault(f"copyright: License {' '.join(missing)} of Files: {' '.join(p.files)} has no text")
    # Paths of the source tree, as the Files patterns match them.
    expected = {
        "src/app/main.cpp": "GPL-3+",
        "packaging/test-package.sh": "GPL-3+",
        f"packaging/{appstream_id}.metainfo.xml.in": DEP5_NAMES.get(metadata_license, metadata_license),
    }
    for path, licence in expected.items():
        p = c.find_files_paragraph(path)
        got = p.license.synopsis if p else None
        if got != licence:
            fault(f"copyright: {path} is under {got}, expected {licence}")


def check_changelog():
    try:
        with gzip.open(doc / "changelog.gz", "rt", encoding="utf-8") as f:
            log = changelog.Changelog(f.read(), strict=True)
    except (OSError, changelog.ChangelogParseError) as e:
        fault(f"changelog.gz: {e}")
        return
    if str(log.version) != version:
        fault(f"changelog.gz: the latest entry is {log.version}, the package {version}")
    if log.package != "brevoxtest":
        fault(f"changelog.gz: the package is named {log.package}")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def check_metainfo():
    path = Path(root, "usr/share/metainfo", f"{appstream_id}.metainfo.xml")
    try:
        c = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        fault(f"metainfo: {e}")
        return None
    text = lambda tag: (c.findtext(tag) or "").strip()
    if text("id") != appstream_id:
        fault(f"metainfo: id {text('id')!r}, the file is named for {appstream_id}")
    if text("project_license") != "GPL-3.0-or-later":
        fault(f"metainfo: project_license {text('project_license')!r}")
    if text("name") != "Brevox Test":
        fault(f"metainfo: name {text('name')!r}")
    desktop = text("launchable")
    if not Path(root, "usr/share/applications", desktop).is_file():
        fault(f"metainfo: launchable {desktop!r} is not an installed desktop entry")
    releases = c.findall("releases/release")
    if not releases or releases[0].get("version") != version:
        got = releases[0].get("version") if releases else None
        fault(f"metainfo: the latest release is {got}, the package {version}")
    for image in c.iterfind("screenshots/screenshot/image"):
        name = (image.text or "").strip().rsplit("/", 1)[-1]
        picture = screenshot_dir / name
        if not picture.is_file():
            fault(f"metainfo: screenshot {name} is not in {screenshot_dir}")
            continue
        size = png_size(picture)
        said = (int(image.get("width", 0)), int(image.get("height", 0)))
        if size != said:
            fault(f"metainfo: screenshot {name} is {size}, the metainfo says {said}")
    return text("metadata_license")


metadata_license = check_metainfo()
check_copyright(metadata_license or "")
check_changelog()
sys.exit(1 if faults else 0)

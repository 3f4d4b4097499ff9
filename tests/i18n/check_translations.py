#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Every translation is complete and up to date with the sources: lupdate is run
# over them into a copy of each committed .ts, and the copy must equal the
# committed file (no text of the sources missing, none left over), hold no
# unfinished or empty translation, and keep each text's placeholders (%1, %n).
#   check_translations.py LUPDATE SOURCE_ROOT
import os, re, shutil, subprocess, sys, tempfile
import xml.etree.ElementTree as ET

lupdate, root = sys.argv[1], sys.argv[2]
failed = []
tsdir = os.path.join(root, "translations")
files = sorted(f for f in os.listdir(tsdir) if f.startswith("brevox_") and f.endswith(".ts"))
if not files:
    failed.append("no translations/brevox_*.ts")
with tempfile.TemporaryDirectory() as tmp:
    for name in files:
        committed = os.path.join(tsdir, name)
        fresh = os.path.join(tmp, name)
        shutil.copy(committed, fresh)
        subprocess.run([os.path.join(root, "scripts", "update-translations.sh"), lupdate, fresh],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if open(fresh, encoding="utf-8").read() != open(committed, encoding="utf-8").read():
            diff = subprocess.run(["diff", "-u", committed, fresh], capture_output=True, text=True)
            failed.append(f"{name} is not up to date with the sources "
                          f"(run: cmake --build build --target update_translations):\n"
                          + diff.stdout[:4000])
        for context in ET.parse(fresh).getroot().iter("context"):
            cname = context.findtext("name")
            for message in context.iter("message"):
                source = message.findtext("source") or ""
                translation = message.find("translation")
                where = f"{name}: {cname}: {source[:70]!r}"
                if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                    failed.append(f"{where}: {translation.get('type') if translation is not None else 'no translation'}")
                    continue
                forms = [f.text or "" for f in translation.iter("numerusform")] or [translation.text or ""]
                for form in forms:
                    if not form.strip():
                        failed.append(f"{where}: empty translation")
                    want = sorted(set(re.findall(r"%(?:\d+|n)", source)))
                    if message.get("numerus") == "yes" and "%n" not in want:
                        want = sorted(set(want) | {"%n"})
                    got = sorted(set(re.findall(r"%(?:\d+|n)", form)))
                    if got != want:
                        failed.append(f"{where}: placeholders {got} in {form[:70]!r}, not {want}")
for f in failed:
    print("FAIL:", f)
print(f"{len(files)} translation file(s) checked")
sys.exit(1 if failed else 0)

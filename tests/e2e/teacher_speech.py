# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader hears from the teacher's window, read through AT-SPI.

Started by run_e2e.sh on a display and a D-Bus session of its own:

    teacher_speech.py PROGRAM WORKDIR TSTTOOL

tsttool makes a small test from GIFT; the teacher's window opens it from its
command line, as a file manager's double-click does. Then, as a screen reader
reads them through the AT-SPI bridge:

- the test's summary label is named "Test summary" and describes what it says
  now ("quiz.tst: 2 questions, ..."), so a reader hears the figures and not
  only the name;
- the page tabs say which page is shown ("Test, current page"), and after the
  Class tab is chosen through its accessible action, "Class, current page";
- the class's summary label, named "Class summary", describes what it shows.
"""

import os
import subprocess
import sys
import time

import pyatspi

PROGRAM, WORK, TSTTOOL = sys.argv[1], sys.argv[2], sys.argv[3]
TIMEOUT = 30.0


def log(*args):
    print(*args, flush=True)


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise SystemExit(f"FAIL: {what} (waited {timeout:.0f} s)")
        time.sleep(0.1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        # The bridge names an application by its display name.
        if app is not None and app.name in ("brevoxteacher", "Brevox Teacher"):
            return app
    return None


def descendants(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(role, name):
    app = application()
    if app is None:
        return None
    for acc in descendants(app):
        if acc.getRoleName() == role and acc.name == name:
            return acc
    return None


def main():
    gift = os.path.join(WORK, "quiz.gift")
    test = os.path.join(WORK, "quiz.tst")
    with open(gift, "w", encoding="utf-8") as f:
        f.write("What is 2 + 2? {=four ~three ~five}\n\nThe sun is a star. {T}\n")
    subprocess.run([TSTTOOL, "import", "--gift", gift, "-o", test], check=True)

    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    # As in road.py: libxkbcommon-x11's names carry no closing NUL.
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] = ":".join(
            option for option in env["ASAN_OPTIONS"].split(":")
            if not option.startswith("strict_string_checks=")) + ":strict_string_checks=0"
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = subprocess.Popen([PROGRAM, test], env=env, cwd=WORK)
    try:
        summary = wait_for("the test's summary label in the accessibility tree",
                           lambda: find("label", "Test summary"))
        described = wait_for("the summary's description naming the test",
                             lambda: summary.description if "quiz.tst" in summary.description
                             else None)
        log(f"Test summary: {described}")
        if "2 questions" not in described:
            raise SystemExit(f"FAIL: the summary says {described!r}, not its 2 questions")
        if summary.name != "Test summary":
            raise SystemExit(f"FAIL: the summary is named {summary.name!r}")

        shown = wait_for("the Test tab saying it is the current page",
                         lambda: find("page tab", "Test, current page"))
        log(f"tab: {shown.name}")
        if find("page tab", "Class, current page") is not None:
            raise SystemExit("FAIL: two tabs say they are the current page")
        other = find("page tab", "Class")
        if other is None:
            raise SystemExit("FAIL: no Class tab")
        actions = other.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        index = next((i for i, n in enumerate(names) if n in ("press", "click", "SetFocus",
                                                               "switch")), 0)
        actions.doAction(index)
        now = wait_for("the Class tab saying it is the current page after choosing it",
                       lambda: find("page tab", "Class, current page"))
        log(f"tab: {now.name}")
        wait_for("the Test tab no longer saying it is current",
                 lambda: find("page tab", "Test") is not None)
        # The class's summary, before a class is graded: its name stays, and
        # what it says now (what to do first) is its description.
        class_summary = wait_for("the class's summary label in the accessibility tree",
                                 lambda: find("label", "Class summary"))
        said = wait_for("the class summary's description",
                        lambda: class_summary.description or None)
        log(f"Class summary: {said}")
        if "grade a class" not in said or class_summary.name != "Class summary":
            raise SystemExit(f"FAIL: the class summary {class_summary.name!r} says {said!r}")
        log("PASS")
    finally:
        for process in (program, launcher):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


main()

# SPDX-License-Identifier: GPL-3.0-or-later
"""A class of three takes a test on screen from a hand-out folder.

Started by run_e2e.sh on a display and a D-Bus session of its own:

    class_on_screen.py PROGRAM WORKDIR TSTTOOL

The teacher writes a hand-out folder with tsttool (the roster shown). Then,
one after another, as three computers of a room would, brevoxtest is started on
the share's test, each with a home folder of its own. Each student clicks
Begin, types a few letters of their name into the search field of the name
dialog, goes down into the list and presses Enter; the window's title then
names them. They answer by clicking the options, press Finished, read the
results window (through AT-SPI: the score box describes its lines) and the
message that the answers were handed in. At the end tsttool collects the drop
folder and grades it: each student's percentage equals what their results
window said.
"""

import os
import subprocess
import sys
import time

import pyatspi

PROGRAM, WORK, TSTTOOL = sys.argv[1], sys.argv[2], sys.argv[3]
TIMEOUT = 30.0

KEY = "BAC"
QUESTIONS = [
    ("Which organelle makes most of the cell's energy?",
     ["Nucleus", "Mitochondrion", "Ribosome", "Golgi body"], "B", "M"),
    ("Plants take in carbon dioxide.", ["True", "False"], "A", "T"),
    ("What carries oxygen in the blood?", ["Platelets", "White cells", "Red cells", "Plasma"],
     "C", "M"),
]
# Name, ID, what the student types into the search field, the letters chosen.
STUDENTS = [
    ("Ada Lovelace", "1001", "love", "BAC"),
    ("Alan Turing", "1002", "1002", "BBC"),
    ("Grace Hopper", "1003", "gr", "AAD"),
]


def log(*args):
    print(time.strftime("%H:%M:%S"), *args, flush=True)


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # the tree changes while windows come and go
            last_error = error
        time.sleep(0.1)
    raise Failure(f"gave up after {timeout:.0f} s waiting for {what}"
                  + (f" (last error: {last_error})" if last_error else ""))


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True,
                          timeout=TIMEOUT).stdout


def item(text, width):
    return b'"' + text.encode("cp1252").ljust(width, b" ") + b'"\r\n'


def group(question, options, answer, kind):
    out = item(question, 250)
    for i in range(4):
        out += item(options[i] if i < len(options) else "", 50)
    return out + item(answer, 1) + item(kind, 1)


# ---- AT-SPI ---------------------------------------------------------------------------

def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "brevoxtest":
            return app
    return None


def window(title):
    app = application()
    if app is None:
        return None
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.name == title and w.getState().contains(pyatspi.STATE_SHOWING):
            return w
    return None


def descendants(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(title, role, name=None, test=None):
    w = window(title)
    if w is None:
        return None
    for acc in descendants(w):
        if acc.getRoleName() != role or not acc.getState().contains(pyatspi.STATE_SHOWING):
            continue
        if name is not None and acc.name != name:
            continue
        if test is not None and not test(acc):
            continue
        return acc
    return None


def enabled(acc):
    return acc.getState().contains(pyatspi.STATE_ENABLED)


def click(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    run("xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
        str(box.y + box.height // 2), "click", "1")


def press(title, name):
    button = wait_for(f'"{name}" on in "{title}"',
                      lambda: (lambda b: b if b is not None and enabled(b) else None)(
                          find(title, "push button", name)))
    click(button)


def text_of(acc):
    return acc.queryText().getText(0, -1)


# ---- One student at one computer --------------------------------------------------------

def take(test, student, number, env):
    name, sid, search, letters = student
    home = os.path.join(WORK, f"computer-{number}")
    os.makedirs(home)
    env = dict(env, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local", "share"))
    with open(os.path.join(WORK, f"program-{number}.log"), "w") as out:
        program = subprocess.Popen([PROGRAM, test], cwd=WORK, env=env, stdout=out,
                                   stderr=subprocess.STDOUT)
    try:
        wait_for('the window "Test"', lambda: window("Test"))
        press("Test", "Begin")

        title = "Who Is Taking the Test?"
        wait_for("the name dialog", lambda: window(title))
        field = wait_for("the search field", lambda: find(title, "text", "Search the class list"))
        wait_for("the search field to have the keyboard focus",
                 lambda: field.getState().contains(pyatspi.STATE_FOCUSED))
        run("xdotool", "type", "--delay", "20", search)
        wait_for(f"the search field to hold {search!r}", lambda: text_of(field) == search)
        if number == 1:
            run("import", "-window", "root", os.path.join(WORK, "name-dialog.png"))
        run("xdotool", "key", "Down")
        id_field = find(title, "text", "Student ID")
        name_field = find(title, "text", "Name")
        wait_for(f"the student ID {sid} picked from the list", lambda: text_of(id_field) == sid)
        if text_of(name_field) != name:
            raise Failure(f"the name field holds {text_of(name_field)!r}, not {name!r}")
        run("xdotool", "key", "Return")

        taking = f"Test - {name} ({sid})"
        wait_for(f'the window title "{taking}"', lambda: window(taking))
        log(f"computer {number}: {taking}")
        for i, letter in enumerate(letters):
            wanted = QUESTIONS[i][1]["ABCD".index(letter)]
            option = wait_for(f"the option {wanted!r} of question {i + 1}",
                              lambda: find(taking, "radio button",
                                           test=lambda a: a.name.rstrip() == wanted
                                           and enabled(a)))
            click(option)
            wait_for(f"{wanted!r} chosen",
                     lambda: option.getState().contains(pyatspi.STATE_CHECKED))
            press(taking, "Finished" if i + 1 == len(letters) else "Next Question")

        score = wait_for("the score box of the results window",
                         lambda: find("Results", "frame", "Score"))
        lines = wait_for("the score lines", lambda: score.description)
        percent = int(lines.split("Your score is ")[1].rstrip("."))
        log(f"computer {number}: results say {lines!r}")

        said = wait_for('the box "Handed In"',
                        lambda: find("Handed In", "label", "Your answers were handed in."))
        log(f"computer {number}: {said.name}")
        press("Handed In", "OK")
        wait_for('the box "Handed In" to close', lambda: window("Handed In") is None)
        return percent
    finally:
        if program.poll() is None:
            program.terminate()
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()


def main():
    teacher = os.path.join(WORK, "teacher")
    os.makedirs(teacher)
    test = os.path.join(teacher, "biology.tst")
    with open(test, "wb") as f:
        f.write(b"".join(group(*q) for q in QUESTIONS))
    roster = os.path.join(teacher, "class.csv")
    with open(roster, "w") as f:
        f.write("name,student id\n" + "".join(f"{n},{i}\n" for n, i, _, _ in STUDENTS))
    share = os.path.join(WORK, "share", "biology-9b")
    run(TSTTOOL, "handout", test, share, "--roster", roster, "--show-roster",
        "--title", "Biology 9B")

    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] = ":".join(
            option for option in env["ASAN_OPTIONS"].split(":")
            if not option.startswith("strict_string_checks=")) + ":strict_string_checks=0"
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        shown = {}
        for number, student in enumerate(STUDENTS, 1):
            shown[student[1]] = take(os.path.join(share, "biology.tst"), student, number, env)

        answers = os.path.join(teacher, "on-screen.csv")
        collected = subprocess.run([TSTTOOL, "collect", share, "-o", answers],
                                   capture_output=True, text=True, timeout=TIMEOUT)
        log("collect:", collected.stdout.strip(), collected.stderr.strip())
        if collected.returncode != 0:
            raise Failure(f"collect ended with {collected.returncode}: {collected.stderr}")
        with open(answers) as f:
            rows = f.read().splitlines()
        expected = ["student_id,name,version,answers_in_test_order"] + [
            f"{i},{n},0,{letters}" for n, i, _, letters in STUDENTS]
        if rows != expected:
            raise Failure(f"collected {rows}, not {expected}")

        grades = os.path.join(teacher, "grades.csv")
        run(TSTTOOL, "grade", test, "--answers", answers, "-o", grades)
        with open(grades) as f:
            graded = {line.split(",")[0]: int(line.split(",")[4])
                      for line in f.read().splitlines()[1:] if line}
        if graded != shown:
            raise Failure(f"the class graded {graded}, the results windows said {shown}")
        log("graded as the results windows said:", graded)
        log("PASS")
        return 0
    except Exception as error:
        log("FAILED:", error)
        try:
            run("import", "-window", "root", os.path.join(WORK, "failure.png"))
        except Exception:
            pass
        return 1
    finally:
        if launcher.poll() is None:
            launcher.terminate()
            launcher.wait()


sys.exit(main())

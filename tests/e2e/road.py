#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real program from outside its process, as a person would.

Started by run_e2e.sh on a display and a D-Bus session of its own:

    road.py PROGRAM WORKDIR [WM]

WM names the window manager that run_e2e.sh started on the display (openbox), or
is absent for a bare display, where every window opens at the top-left corner.

xdotool moves the pointer and types; every control is clicked at the centre of
its place in the window's layout (twips / 15 = pixels from the top-left corner
of the client area, which lies below the menu bar), and before each click the
accessibility tree is asked what lies under that point, so a click can never
land on the wrong control unnoticed. Menus are clicked where the tree says
their items are. What the windows show is read back through AT-SPI, the way a
screen reader reads it.

The road: Test > Edit a Test; compose a multiple-choice and a true/false
question; the first Add asks for a name in the real save dialog; Save Test;
Test > Take a Test; File > Open in the real open dialog; Begin; answer;
Finished; then the bytes of both files and the lines of the results window.

Under a window manager the road also checks what only a window manager shows:
each window is placed by it (framed, wholly on the screen, at no place the
program asked for), the keyboard focus is in the window that a switch brings,
the results window leaves the test window's File menu free for the next Open,
and each close box does what it should: the about and results windows go, the
authoring window with unsaved work asks first (Cancel keeps it), and closing
the last window ends the program.
"""

import os
import signal
import subprocess
import sys
import time

import pyatspi

PROGRAM, WORK = sys.argv[1], sys.argv[2]
WM = sys.argv[3] if len(sys.argv) > 3 else None
SCREEN = (1280, 1024)  # run_e2e.sh's Xvfb screen
TIMEOUT = 30.0  # seconds for any one thing to happen; a slow CI box may need them

# Control places in twips: left, top, width, height within the client area.
# Controls inside a frame add the frame's left and top.
STUDENT_CLIENT = (10350, 7920)
STUDENT = {
    "opt1": (360 + 1080, 4320 + 360, 7575, 375),
    "opt2": (360 + 1080, 4320 + 960, 7575, 375),
    "opt3": (360 + 1080, 4320 + 1560, 7575, 375),
    "opt4": (360 + 1080, 4320 + 2160, 7575, 375),
    "Command1": (1800, 7320, 1455, 495),
    "cmdNextQuestion": (4440, 7320, 1575, 495),
    "cmdFinished": (7200, 7320, 1335, 495),
}
INSTRUCTOR_CLIENT = (11625, 8265)
INSTRUCTOR = {
    "txtQuestTemplate": (240, 360, 9015, 1455),
    "optMultiple": (9600 + 240, 240 + 240, 1455, 255),
    "optTrueFalse": (9600 + 240, 240 + 600, 1215, 255),
    "opt1template": (120 + 240, 2040 + 360, 255, 255),
    "opt2Template": (120 + 240, 2040 + 920, 255, 255),
    "opt3Template": (120 + 240, 2040 + 1480, 255, 255),
    "opt4Template": (120 + 240, 2040 + 2080, 255, 255),
    "txtOption1": (120 + 600, 2040 + 240, 8535, 345),
    "txtOption2": (720, 2880, 8535, 345),
    "txtOption3": (720, 3480, 8535, 345),
    "txtOption4": (720, 4080, 8535, 345),
    "cmdClearTemplate": (9720, 2880, 1695, 375),
    "cmdAddToTest": (9720, 3600, 1695, 495),
    "cmdSaveTest": (9720, 7200, 1695, 375),
}


def log(*args):
    print(time.strftime("%H:%M:%S"), *args, flush=True)


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls probe() until it returns something true; returns that."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # the tree changes under us while windows come and go
            last_error = error
        time.sleep(0.1)
    raise Failure(f"gave up after {timeout:.0f} s waiting for {what}"
                  + (f" (last error: {last_error})" if last_error else ""))


def run(*args, timeout=TIMEOUT):
    return subprocess.run(args, check=True, capture_output=True, text=True,
                          timeout=timeout).stdout


# ---- X: windows, pointer and keyboard (xdotool, xwininfo) ---------------------------

def find_window(title):
    """The X window with this exact title, waiting until it is mapped."""
    def search():
        # A search fails outright when a window goes while it looks (another
        # window closing beside a switch), so it is asked again, not waited on.
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                               capture_output=True, text=True, timeout=TIMEOUT)
        return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None

    return wait_for(f'the window "{title}"', search)


def window_gone(title, timeout=TIMEOUT):
    wait_for(f'the window "{title}" to close', lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
        capture_output=True).returncode != 0, timeout)


def geometry(window):
    """Left, top, width and height of a window on the screen, as xwininfo tells them."""
    values = {}
    for line in run("xwininfo", "-id", window).splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def px(twips):
    return round(twips / 15)


# ---- The window manager (xprop, wmctrl) ----------------------------------------------

def frame_extents(window):
    """Left, right, top and bottom of the frame the window manager drew around
    the window, or None before it has framed it."""
    out = run("xprop", "-id", window, "_NET_FRAME_EXTENTS")
    if "=" not in out:
        return None
    return tuple(int(v) for v in out.split("=", 1)[1].split(","))


def check_placed(window, title):
    """The window manager framed the window and put it wholly on the screen,
    at a place of its choosing: the program asks for no position."""
    left, right, top, bottom = wait_for(f'"{title}" to be framed',
                                        lambda: frame_extents(window))
    if top <= 0:
        raise Failure(f'"{title}" has no title bar: frame extents {left, right, top, bottom}')
    hints = run("xprop", "-id", window, "WM_NORMAL_HINTS")
    if "specified location" in hints:
        raise Failure(f'"{title}" asks for its own place: {hints.strip()}')
    # Every window has a fixed size and a close box: the manager must offer
    # closing, and neither resizing nor maximizing.
    actions = wait_for(f'the actions "{title}" allows', lambda: run(
        "xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS").partition("=")[2])
    if "_NET_WM_ACTION_CLOSE" not in actions or any(
            f"_NET_WM_ACTION_{a}" in actions for a in ("RESIZE", "MAXIMIZE_HORZ",
                                                        "MAXIMIZE_VERT")):
        raise Failure(f'"{title}" allows{actions}')
    # The window with its frame, on the screen.
    x, y, w, h = geometry(window)
    x, y, w, h = x - left, y - top, w + left + right, h + top + bottom
    if x < 0 or y < 0 or x + w > SCREEN[0] or y + h > SCREEN[1]:
        raise Failure(f'"{title}" lies off the screen: frame at {x},{y} size {w}x{h}')
    log(f'"{title}" placed at {x},{y}, {w}x{h} with its frame {left, right, top, bottom}')
    return x, y, w, h


def check_focus(window, title):
    """The window manager has made the window active and the keyboard focus is in it."""
    def focused():
        return (run("xdotool", "getactivewindow").strip() == window and
                run("xdotool", "getwindowfocus").strip() == window)

    try:
        wait_for(f'the keyboard focus in "{title}"', focused)
    except Failure:
        raise Failure(f'the keyboard focus is not in "{title}" ({window}): active window '
                      f'{run("xdotool", "getactivewindow").strip()}, focus '
                      f'{run("xdotool", "getwindowfocus").strip()}')
    wait_for(f'"{title}" to be active in the accessibility tree', lambda: accessible_window(
        title).getState().contains(pyatspi.STATE_ACTIVE))
    log(f'keyboard focus in "{title}"')


def close_box(window):
    """Closes a window as its close box does: the window manager asks the program."""
    run("wmctrl", "-i", "-c", hex(int(window)))


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def client_point(window, client_twips, place):
    """Screen point at the centre of a control's place. The client area is the
    bottom part of the window, below the menu bar, of the size in twips."""
    left, top, width, height = geometry(window)
    client_top = top + height - px(client_twips[1])
    if width != px(client_twips[0]) or client_top < top:
        raise Failure(f"window {window} is {width}x{height}; its client area should be "
                      f"{px(client_twips[0])}x{px(client_twips[1])}")
    l, t, w, h = place
    return left + px(l + w // 2), client_top + px(t + h // 2)


def click_at(x, y):
    run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")


def type_text(text):
    run("xdotool", "type", "--delay", "15", text, timeout=TIMEOUT + len(text))


def key(*names):
    run("xdotool", "key", *names)


# ---- AT-SPI: the tree as a screen reader sees it -----------------------------------

def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "brevoxtest":
            return app
    return None


def accessible_window(title):
    app = application()
    if app is None:
        return None
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == title and \
                window.getState().contains(pyatspi.STATE_SHOWING):
            return window
    return None


def descendants(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(title, role, name=None, showing=True):
    window = accessible_window(title)
    if window is None:
        return None
    for acc in descendants(window):
        if acc.getRoleName() != role or (name is not None and acc.name != name):
            continue
        if showing and not acc.getState().contains(pyatspi.STATE_SHOWING):
            continue
        return acc
    return None


def at_point(title, x, y):
    """The showing accessibles of the window under a screen point, innermost first.

    Qt's own hit test (Component.getAccessibleAtPoint) returns the first child
    whose box holds the point, which is a frame when a control lies over it; the
    children come in stacking order, so the last one that holds the point is the
    one drawn on top, the one a click reaches."""
    chain = []
    acc = accessible_window(title)
    while acc is not None:
        chain.insert(0, acc)
        hit = None
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            if child.queryComponent().contains(x, y, pyatspi.DESKTOP_COORDS):
                hit = child
        acc = hit
    return chain


def centre(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def enabled(acc):
    return acc.getState().contains(pyatspi.STATE_ENABLED)


# ---- What a person does ------------------------------------------------------------

class Window:
    def __init__(self, title, client_twips, places):
        self.title, self.client_twips, self.places = title, client_twips, places
        self.xid = find_window(title)
        wait_for(f'"{title}" in the accessibility tree', lambda: accessible_window(title))

    def point(self, control):
        return client_point(self.xid, self.client_twips, self.places[control])

    def click(self, control, role, name):
        """Clicks a control at its place once it is on and the tree shows it there."""
        x, y = self.point(control)

        def ready():
            # The innermost control of that role: a text box holds a viewport, a
            # click on which reaches the box.
            for acc in at_point(self.title, x, y):
                if acc.getRoleName() == role:
                    return (name is None or acc.name == name) and enabled(acc)
            return False

        try:
            wait_for(f"{control} ({role} {name!r}) to be on at {x},{y}", ready)
        except Failure:
            found = ", in ".join(f"{a.getRoleName()} {a.name!r}"
                                 for a in at_point(self.title, x, y)) or "nothing"
            raise Failure(f"{control}: at {x},{y} the tree shows {found}, "
                          f"not an enabled {role} {name!r}")
        click_at(x, y)

    def type_into(self, control, role, text):
        self.click(control, role, None)
        type_text(text)
        # A text box carries what it holds as its accessible name.
        wait_for(f"{control} to hold {text!r}", lambda: any(
            acc.getRoleName() == role and acc.name == text
            for acc in descendants(accessible_window(self.title))))

    def menu(self, bar_item, item):
        """Opens a menu of the menu bar and chooses an item, by pointer."""
        title = self.title

        def showing_item(role, name):
            return lambda: find(title, role, name)

        click_at(*centre(wait_for(f'menu "{bar_item}"', showing_item("menu item", bar_item))))
        entry = wait_for(f'menu item "{item}" to show', showing_item("menu item", item))
        wait_for(f'menu item "{item}" to be on', lambda: enabled(entry))
        click_at(*centre(entry))


def file_dialog(title, path):
    """Types a full path into the real file dialog and accepts it."""
    find_window(title)
    name_box = wait_for(f'the file name box of "{title}"',
                        lambda: find(title, "text", "File name:"))
    wait_for("the file name box to have the keyboard focus",
             lambda: name_box.getState().contains(pyatspi.STATE_FOCUSED))
    type_text(path)
    wait_for(f"the file name box to hold {path}",
             lambda: name_box.queryText().getText(0, -1) == path)
    key("Return")
    try:
        window_gone(title, timeout=5)
    except Failure:
        # The name box's completer may have taken the first Return to close its list.
        key("Return")
        window_gone(title)


def label_reads(title, text):
    return lambda: find(title, "label", text)


def answer_box(title, text, button):
    """Reads a message box of the program and presses one of its buttons."""
    find_window(title)
    wait_for(f'the box "{title}" to say {text!r}', label_reads(title, text))
    pressed = wait_for(f'the button "{button}"', lambda: find(title, "push button", button))
    click_at(*centre(pressed))
    window_gone(title)


# ---- The test's own knowledge of the file format ------------------------------------

def item(text, width):
    return b'"' + text.encode("cp1252").ljust(width, b" ") + b'"\r\n'


def group(question, options, answer, kind):
    out = item(question, 250)
    for i in range(4):
        out += item(options[i] if i < len(options) else "", 50)
    return out + item(answer, 1) + item(kind, 1)


COMPANION = b'"F"\r\n0\r\n"F"\r\n"G"\r\n'

Q1 = "Which city is the capital of France?"
Q1_OPTIONS = ["Berlin", "Madrid", "Paris", "Rome"]
Q2 = "The sun is a star."
Q3 = "Not saved yet."
CLOSE_PROMPT = "Test has changed, do you want to save before closing this window?"
TAKE_PROMPT = "Test has changed, do you want to save before taking a test?"


def arrived(window):
    """Under a window manager: the window is placed by it and has the keyboard focus."""
    if WM:
        check_placed(window.xid, window.title)
        check_focus(window.xid, window.title)


def about_and_unsaved_work(author):
    """Under a window manager: the about window comes and goes by its close box,
    and the authoring window's close box asks about an unsaved question; Cancel
    keeps the window and the question. Take a Test asks too; No leaves it unsaved."""
    author.menu("About", "BrevoxTech")
    about = find_window("Form1")
    check_placed(about, "Form1")
    close_box(about)
    window_gone("Form1")
    wait_for('"Brevox Test Vorev" to stay', lambda: accessible_window(author.title))
    log("the about window came and went by its close box")

    author.click("cmdClearTemplate", "push button", "Clear")
    author.type_into("txtQuestTemplate", "text", Q3)
    author.click("optTrueFalse", "radio button", "True/False")
    author.click("opt1template", "radio button", "Answer 1")
    author.click("cmdAddToTest", "push button", "Add Question To  Test")
    wait_for("question 3 in the list", lambda: find(author.title, "list", f"{Q1}\n{Q2}\n{Q3}"))
    close_box(author.xid)
    answer_box("Warning!", CLOSE_PROMPT, "Cancel")
    if find_window(author.title) != author.xid or not find(author.title, "list",
                                                              f"{Q1}\n{Q2}\n{Q3}"):
        raise Failure("Cancel at the close box's question did not keep the window and its list")
    check_focus(author.xid, author.title)
    log("the close box asked about the unsaved question; Cancel kept it")
    author.menu("Test", "Take a Test")
    answer_box("Warning!", TAKE_PROMPT, "No")


def road(test_path):
    student = Window("Test", STUDENT_CLIENT, STUDENT)
    log("frmStudent is up")
    arrived(student)
    student.menu("Test", "Edit a Test")

    author = Window("Brevox Test Vorev", INSTRUCTOR_CLIENT, INSTRUCTOR)
    window_gone("Test")
    log("frmInstructor is up, frmStudent gone")
    arrived(author)

    # Question 1: multiple choice, answer 3.
    author.type_into("txtQuestTemplate", "text", Q1)
    author.click("optMultiple", "radio button", "Multiple Choice")
    for n, text in enumerate(Q1_OPTIONS, 1):
        author.type_into(f"txtOption{n}", "text", text)
    author.click("opt3Template", "radio button", "Answer 3")
    author.click("cmdAddToTest", "push button", "Add Question To  Test")
    # The first question of an unnamed test asks for the test's name.
    file_dialog("Choose A Name For The Test", test_path)
    wait_for("the current test label", label_reads(author.title, "Current Test: " + test_path))
    wait_for("question 1 in the list", lambda: find(author.title, "list", Q1))
    log("question 1 added, test named", test_path)

    # Question 2: true/false, answer 1 ("True").
    author.click("cmdClearTemplate", "push button", "Clear")
    wait_for("the template to be empty", lambda: find(author.title, "text", "") and
             not find(author.title, "text", Q1))
    author.type_into("txtQuestTemplate", "text", Q2)
    author.click("optTrueFalse", "radio button", "True/False")
    wait_for("True and False in options 1 and 2", lambda: find(author.title, "text", "True")
             and find(author.title, "text", "False"))
    author.click("opt1template", "radio button", "Answer 1")
    author.click("cmdAddToTest", "push button", "Add Question To  Test")
    wait_for("question 2 in the list", lambda: find(author.title, "list", Q1 + "\n" + Q2))
    log("question 2 added")

    author.click("cmdSaveTest", "push button", "Save Test")
    expected_test = (group(Q1, Q1_OPTIONS, "C", "M") +
                     group(Q2, ["True", "False"], "A", "T"))
    companion_path = test_path[:-3] + "lyt"

    def saved():
        try:
            with open(test_path, "rb") as f:
                return f.read() == expected_test
        except OSError:
            return False

    wait_for("the test file to hold the two questions", saved)
    with open(test_path, "rb") as f:
        written = f.read()
    with open(companion_path, "rb") as f:
        companion = f.read()
    if len(written) != 960 or written != expected_test:
        raise Failure(f"test file: {len(written)} bytes, not the 960 expected")
    if companion != COMPANION:
        raise Failure(f"companion file: {companion!r}")
    log("saved: test file 960 bytes, companion 18 bytes, both as expected")

    if WM:
        about_and_unsaved_work(author)
    else:
        author.menu("Test", "Take a Test")
    student = Window("Test", STUDENT_CLIENT, STUDENT)
    window_gone("Brevox Test Vorev")
    log("back in frmStudent")
    arrived(student)

    student.menu("File", "Open")
    file_dialog("Choose Test To Take", test_path)
    wait_for("the test's path in the window", label_reads(student.title, test_path))

    student.click("Command1", "push button", "Begin")
    wait_for("question 1 on screen", lambda: find(student.title, "text", Q1.ljust(250)))
    wait_for('"Multiple Choice"', label_reads(student.title, "Multiple Choice"))
    # Question 1 answered right (Paris, C), question 2 wrong (False, B).
    student.click("opt3", "radio button", "Paris".ljust(50))
    student.click("cmdNextQuestion", "push button", "Next Question")
    wait_for("question 2 on screen", lambda: find(student.title, "text", Q2.ljust(250)))
    wait_for('"True/False"', label_reads(student.title, "True/False"))
    student.click("opt2", "radio button", "False".ljust(50))
    student.click("cmdFinished", "push button", "Finished")

    results = find_window("Results")
    # The picture boxes carry the lines printed in them as their description, one
    # line a line, the entries of a row apart by tabs. (Qt gives a plain frame the
    # role "frame"; the frames around them are panels of the same names.)
    expected_score = "Out of 2 questions\nyou answered 1 correctly.\nYour score is 50."
    expected_answers = "1 - C\tX2 - BX"
    score = wait_for("the score box", lambda: find("Results", "frame", "Score"))
    answers = wait_for("the answer box", lambda: find("Results", "frame", "Answers"))
    wait_for("the score lines", lambda: score.description == expected_score)
    if answers.description != expected_answers:
        raise Failure(f"answer box: {answers.description!r}, not {expected_answers!r}")
    log("results read through AT-SPI:", repr(score.description), repr(answers.description))
    run("import", "-window", "root", os.path.join(WORK, "results.png"))

    if not WM:
        # With no window manager every window opens in the top-left corner: move the
        # results aside, as a person would, to reach the menu under them. The taking
        # window is usable beside the results, and its Exit ends the program.
        run("xdotool", "windowmove", "--sync", results, "720", "0")
        student.menu("File", "Exit")
        return

    results_frame = check_placed(results, "Results")
    # The results open beside the test window, which keeps the keyboard: the next
    # File > Open is one Alt+F away, and the results are read by a look or a click.
    check_focus(student.xid, student.title)
    file_menu = wait_for('the menu "File"', lambda: find(student.title, "menu item", "File"))
    box = file_menu.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if overlap(results_frame, (box.x, box.y, box.width, box.height)):
        raise Failure(f"the results window {results_frame} covers the File menu of the test "
                      f"window at {box.x},{box.y} {box.width}x{box.height}")
    # The next test begins with File > Open, the results window still open beside.
    student.menu("File", "Open")
    find_window("Choose Test To Take")
    name_box = wait_for('the file name box', lambda: find("Choose Test To Take", "text",
                                                          "File name:"))
    wait_for("the file name box to have the keyboard focus",
             lambda: name_box.getState().contains(pyatspi.STATE_FOCUSED))
    key("Escape")
    window_gone("Choose Test To Take")
    wait_for('"Begin" to be on after the cancelled Open',
             lambda: enabled(find(student.title, "push button", "Begin")))
    log("File > Open reached beside the results window; cancelled, Begin on")

    # The results window goes by its close box and the program goes on; the test
    # window is then the last, and its close box ends the program.
    close_box(results)
    window_gone("Results")
    wait_for('"Test" to stay', lambda: accessible_window(student.title))
    log("the results window went by its close box")
    close_box(student.xid)


def dump_tree(path):
    """Writes the program's accessibility tree, for a look after a failure."""
    def lines(acc, depth):
        try:
            box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            where = f"{box.x},{box.y} {box.width}x{box.height}"
        except Exception:
            where = ""
        yield f"{'  ' * depth}[{acc.getRoleName()}] {acc.name!r} {acc.description!r} {where}"
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                yield from lines(child, depth + 1)

    app = application()
    with open(path, "w") as f:
        f.write("\n".join(lines(app, 0)) if app else "no application in the tree")


def main():
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    # Under AddressSanitizer, strict string checks stop the program before its first
    # window: libxkbcommon-x11 copies the X server's names, which carry no closing
    # NUL, with strndup and their exact length, and the strict check wants the NUL.
    # Every other check stays on.
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] = ":".join(
            option for option in env["ASAN_OPTIONS"].split(":")
            if not option.startswith("strict_string_checks=")) + ":strict_string_checks=0"
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    try:
        test_path = os.path.join(WORK, "files", "road.tst")
        os.makedirs(os.path.dirname(test_path))
        with open(os.path.join(WORK, "program.log"), "w") as program_log:
            program = subprocess.Popen([PROGRAM], cwd=WORK, env=env,
                                       stdout=program_log, stderr=subprocess.STDOUT)
        road(test_path)
        try:
            code = program.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the " + ("close box of the last window" if WM else "Exit") +
                          " did not end the program")
        if code != 0:
            raise Failure(f"the program ended with {code}")
        log("the program ended; all checks passed")
        return 0
    except Exception as error:
        log("FAILED:", error)
        try:
            run("import", "-window", "root", os.path.join(WORK, "failure.png"))
            log("screen at the failure:", os.path.join(WORK, "failure.png"))
            dump_tree(os.path.join(WORK, "failure-tree.txt"))
            log("accessibility tree at the failure:", os.path.join(WORK, "failure-tree.txt"))
        except Exception:
            pass
        return 1
    finally:
        for process in (program, launcher):
            if process is not None and process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if program is not None:
            with open(os.path.join(WORK, "program.log")) as f:
                output = f.read().strip()
            if output:
                log("program output:\n" + output)


if __name__ == "__main__":
    sys.exit(main())

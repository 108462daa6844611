#!/usr/bin/python3
"""Takes the test as pupils would, twice: once by clicks through the X
server (xdotool), once by the keyboard alone. Reads what the window shows
through the accessibility tree (AT-SPI), checks each screen, and sees the
program end by itself each time.

Needs DISPLAY with a window manager, and a D-Bus session (run_e2e.sh)."""

import argparse
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

TITLE = " Синус, косинус, тангенс, котангенс." + " " * 86 + "Миртанова Велина Радимовна"
TOPIC = ("Вы открыли тест по теме:" + " " * 32 +
         "Синус, косинус, тангенс, котангенс острого угла прямоугольного треугольника.")
HEADING = "  рекомендации:"
COUNT_TEXT = "   прав ответ               "
FINISH = " " * 8 + "ТЕСТИРОВАНИЕ" + " " * 31 + "ЗАКОНЧЕНО"


def count_caption(n):
    return COUNT_TEXT + " " + str(n)


def grade_caption(percent):
    return "       " + " " + str(percent) + " %  "


SINE = "синус острого угла прямоугольного треугольника "
COSINE = "косинус острого угла прямоугольного треугольника "
TANGENT = "тангенс острого угла прямоугольного треугольника "
COTANGENT = "котангенс острого угла прямоугольного треугольника "
OPP_HYP = "противолежащего катета к гипотенузе"
ADJ_HYP = "прилежащего к этому углу катета к гипотенузе"
OPP_ADJ = "противолежащего этому углу катета к прилежащему катету"
ADJ_OPP = "прилежащего катета к противолежащему"

# What a pupil who knows the subject answers, by the question shown.
RIGHT_ANSWER = {
    "Отношение противолежащего катета к гипотенузе - это": SINE,
    "Синус острого угла прямоугольного треугольника это отношение ": OPP_HYP,
    "Отношение прилежащего к углу катета к гипотенузе - это...": COSINE,
    "Косинус острого угла прямоугольного треугольника это отношение...": ADJ_HYP,
    "Отношение противолежащего этому углу катета к прилежащему катету": TANGENT,
    "Тангенс острого угла прямоугольного треугольника это отношение": OPP_ADJ,
    "Отношение прилежащего катета к противолежащему это...": COTANGENT,
    "Котангенс острого угла прямоугольного треугольника это отношение": ADJ_OPP,
    "Дан треугольник АВС. Определить стороны треугольника. ": " а - катет; b - катет; с - гипотенуза",
    "Сумма острых углов прямоугольного треугольника равна...": "90 градусов",
}
TRIANGLE_QUESTION = "Дан треугольник АВС. Определить стороны треугольника. "

# How the pupil answers at each position of the test. Each entry is the list
# of clicks on options: "right", "wrong" (a wrong option of Option1 to
# Option3), "option4" (never right); the last click decides.
PLAN = [
    ["right"],
    ["wrong", "right"],  # changes their mind to the right answer
    ["wrong"],
    ["right"],
    [],  # answers nothing
    ["right"],
    ["option4"],
    ["right"],
    ["right"],
    ["right", "wrong"],  # changes their mind to a wrong answer
]
EXPECTED_RIGHT = sum(1 for clicks in PLAN if clicks and clicks[-1] == "right")

# How the keyboard pupil answers at each position: the answer ("right",
# "wrong": a wrong one of Option1 to Option3, "option4"), the arrows that
# reach it from Option3, where Tab enters the group ("short": Up or Down the
# short way, "wrap": Down past Option4 and round, "sideways": Left or
# Right), and the key that leaves the group for the Question button.
KEY_PLAN = [
    ("right", "short", "Tab"),
    ("wrong", "short", "Tab"),
    ("right", "wrap", "Tab"),
    ("right", "sideways", "shift+Tab"),
    ("option4", "short", "Tab"),
    ("right", "short", "shift+Tab"),
    ("wrong", "wrap", "Tab"),
    ("right", "sideways", "Tab"),
    ("right", "wrap", "shift+Tab"),
    ("right", "short", "Tab"),
]
KEY_EXPECTED_RIGHT = sum(1 for answer, _, _ in KEY_PLAN if answer == "right")

# Where each control stands, in twips from the client area's top-left corner
# (options: from the frame's), and which kind of accessible it is. An
# option's accessible covers only its circle and caption, centred in its box,
# so options are known by their left edge and their box's height.
LAYOUT = {
    "Command1": ("button", 4680, 7080), "Command2": ("button", 5160, 7440),
    "Command3": ("button", 5160, 7560), "Command4": ("button", 4800, 5880),
    "Frame1": ("frame", 360, 2040),
    "Option1": ("option", 240, 480, 1095), "Option2": ("option", 240, 1560, 1155),
    "Option3": ("option", 240, 2880, 975), "Option4": ("option", 240, 4320, 735),
    "Label1": ("label", 1920, 600), "Label2": ("label", 1800, 480),
    "Label3": ("label", 750, 2160), "Label4": ("label", 3600, 2520),
    "Label5": ("label", 10560, 7440),
    "Image1": ("plain", 8280, 2880), "Image2": ("plain", 8760, 1080),
    "Image3": ("plain", 4920, 360), "Image4": ("plain", 4440, 360),
    "Image5": ("plain", 7800, 1440), "Image6/7": ("plain", 1440, 2640),
    "Image8": ("plain", 11520, 3720),
    "Line1": ("plain", 750, 3840), "Line2": ("plain", 780, 3900),
}
OPTIONS = ["Option1", "Option2", "Option3", "Option4"]
ROLE_KIND = {
    pyatspi.ROLE_PUSH_BUTTON: "button",
    pyatspi.ROLE_LABEL: "label",
    pyatspi.ROLE_PANEL: "frame",
    pyatspi.ROLE_GROUPING: "frame",
    # Options only as radio buttons: a check box would not tell a screen
    # reader that the four are one group.
    pyatspi.ROLE_RADIO_BUTTON: "option",
    pyatspi.ROLE_FILLER: "plain",
}

# The controls each screen shows (the frame's options only with the frame).
QUESTION_SET = {"Label1", "Label5", "Command2", "Frame1"} | set(OPTIONS)
SCREENS = {
    "start": {"Label2", "Label3", "Label4", "Line1", "Line2", "Command1", "Image8"},
    "ready": QUESTION_SET | {"Image8"},
    "question": QUESTION_SET,
    "question9": QUESTION_SET | {"Image2"},
    "finish": {"Label1", "Label5", "Command3"},
    "grade": {"Label4", "Label5", "Command4"},
}

DPI = 96  # run_e2e.sh starts Xvfb with -dpi 96


def px(twips):
    return round(twips * DPI / 1440)


class Failure(Exception):
    pass


def log(message):
    print("e2e: " + message, flush=True)


def run(*args, check=True):
    result = subprocess.run(args, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


def wait_for(what, probe, timeout=20.0, interval=0.1):
    """Calls probe until it returns something true; retries on errors, since
    the tree and the window come up and change while we look."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except (Failure, GLib.Error, RuntimeError) as error:
            last = error
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}" + (f" (last error: {last})" if last else ""))
        time.sleep(interval)


class Pupil:
    """One run of the program; `name` tells its files and screenshots apart."""

    def __init__(self, program, out, name):
        self.out = out
        self.name = name
        self.shots = []
        env = dict(os.environ)
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_QPA_PLATFORM"] = "xcb"
        self.stdout = open(os.path.join(out, f"trigtest-{name}.stdout"), "w")
        self.stderr_path = os.path.join(out, f"trigtest-{name}.stderr")
        self.stderr = open(self.stderr_path, "w")
        self.started = time.monotonic()
        self.process = subprocess.Popen([program], env=env, stdout=self.stdout, stderr=self.stderr,
                                        stdin=subprocess.DEVNULL)
        self.window = None
        self.app = None
        self.root = None

    # --- the X side ---------------------------------------------------------

    def find_window(self):
        def probe():
            if self.process.poll() is not None:
                raise Failure(f"the program ended early with status {self.process.returncode}")
            listing = run("xprop", "-root", "-notype", "_NET_CLIENT_LIST", check=False)
            if "#" not in listing:
                return None
            for wid in listing.split("#", 1)[1].replace(",", " ").split():
                pid = run("xprop", "-id", wid, "-notype", "_NET_WM_PID", check=False)
                if pid.strip().endswith("= " + str(self.process.pid)) and self.viewable(wid):
                    return wid
            return None
        self.window = wait_for("the program's window to be mapped", probe, timeout=60)
        log(f"window {self.window} mapped after {time.monotonic() - self.started:.2f} s")

    def viewable(self, wid):
        return "IsViewable" in run("xwininfo", "-id", wid, check=False)

    def geometry(self, wid=None):
        info = run("xwininfo", *(["-id", wid] if wid else ["-root"]))
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def check_window(self):
        name = run("xprop", "-id", self.window, "-notype", "_NET_WM_NAME")
        value = name.split("=", 1)[1].strip() if "=" in name else ""
        if not (value.startswith('"') and value.endswith('"')):
            raise Failure(f"no _NET_WM_NAME: {name.strip()}")
        title = value[1:-1]
        if title != TITLE:
            raise Failure(f"title is {title!r} ({len(title)} characters), not the {len(TITLE)}-character title")
        log(f"title: {len(title)} characters, as expected")

        state = run("xprop", "-id", self.window, "-notype", "_NET_WM_STATE")
        for atom in ("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"):
            if atom not in state:
                raise Failure(f"window not maximized: {state.strip()}")
        x, y, width, height = self.geometry(self.window)
        _, _, screen_width, screen_height = self.geometry()
        if x != 0 or width != screen_width or y + height != screen_height:
            raise Failure(f"maximized window at {x},{y} {width}x{height} does not fill the "
                          f"{screen_width}x{screen_height} screen below its title bar")
        log(f"maximized: client area {width}x{height} at {x},{y}")

        icon = run("xprop", "-id", self.window, "-notype", "-f", "_NET_WM_ICON", "32c",
                   " $0+\n", "_NET_WM_ICON")
        numbers = [int(n) for n in icon.replace(",", " ").split()[1:] if n.strip().isdigit()]
        if not numbers:
            raise Failure(f"no window icon: {icon.strip()[:200]}")
        sizes, at = [], 0
        while at + 2 <= len(numbers):
            w, h = numbers[at], numbers[at + 1]
            pixels = numbers[at + 2:at + 2 + w * h]
            if w <= 0 or h <= 0 or len(pixels) != w * h:
                raise Failure(f"malformed _NET_WM_ICON at entry {len(sizes)}")
            if not any(p >> 24 for p in pixels):
                raise Failure(f"the {w}x{h} icon is wholly transparent")
            sizes.append((w, h))
            at += 2 + w * h
        if (32, 32) not in sizes:
            raise Failure(f"the icon has no 32x32 image, only {sizes}")
        log(f"icon: images {sizes}")

    def click(self, name, where="middle"):
        x, y, w, h = self.rect(name)
        if where == "circle":
            # An option reacts on its circle, left in its box.
            cx, cy = x + 7, y + h // 2
        else:
            cx, cy = x + w // 2, y + h // 2
        # The client area's origin from the X server: under a window manager
        # xdotool's own idea of the window's place can be off by the frame.
        ox, oy, _, _ = self.geometry(self.window)
        run("xdotool", "mousemove", str(ox + cx), str(oy + cy), "click", "1")

    def key(self, keys):
        """Presses keys as a keyboard would: to the window with the input
        focus, whatever the pointer does."""
        run("xdotool", "key", "--clearmodifiers", keys)

    def check_input_focus(self):
        """The window manager gives a new window the focus, which a pupil
        without a mouse cannot give it."""
        def probe():
            active = run("xprop", "-root", "-notype", "_NET_ACTIVE_WINDOW", check=False)
            ids = [w for w in active.replace(",", " ").split() if w.startswith("0x")]
            focus = run("xdotool", "getwindowfocus", check=False).strip()
            return (ids and int(ids[0], 16) == int(self.window, 16) and focus.isdigit()
                    and int(focus) == int(self.window, 16))
        try:
            wait_for("the program's window to get the input focus", probe, timeout=20)
        except Failure:
            raise Failure("the window manager did not give the program's window the input focus: "
                          f"{run('xprop', '-root', '-notype', '_NET_ACTIVE_WINDOW', check=False).strip()}, "
                          f"xdotool getwindowfocus {run('xdotool', 'getwindowfocus', check=False).strip()}")
        log("the program's window has the input focus")

    def screenshot(self, label):
        path = os.path.join(self.out, f"screen-{self.name}-{label}.png")
        run("import", "-window", "root", path)
        self.shots.append(path)
        log(f"screenshot {path}")

    # --- the accessibility side --------------------------------------------

    def find_tree(self):
        desktop = pyatspi.Registry.getDesktop(0)

        def probe():
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.get_process_id() == self.process.pid:
                    for j in range(app.childCount):
                        child = app.getChildAtIndex(j)
                        if child is not None and child.name == TITLE:
                            self.app, self.root = app, child
                            return True
            return None
        wait_for("the program's accessibility tree", probe, timeout=60)
        # Read fresh values every time: without an event loop here the
        # cache would keep what it saw first.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        wait_for("the controls in the accessibility tree", lambda: "Command1" in self.showing())

    def showing(self):
        """The controls now on screen: name -> (accessible, rect in client
        coordinates), found by their kind and place."""
        self.app.clear_cache()
        origin = self.root.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        found = {}

        def visit(acc, frame_at):
            for i in range(acc.childCount):
                child = acc.getChildAtIndex(i)
                if child is None:
                    continue
                if child.getState().contains(pyatspi.STATE_SHOWING):
                    e = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    rect = (e.x - origin.x, e.y - origin.y, e.width, e.height)
                    kind = ROLE_KIND.get(child.getRole(), "other: " + child.getRoleName())
                    name = self.identify(kind, rect, frame_at)
                    if name in found:
                        raise Failure(f"two accessibles at the place of {name}")
                    found[name] = (child, rect)
                    visit(child, rect[:2] if name == "Frame1" else frame_at)
        visit(self.root, None)
        return found

    def identify(self, kind, rect, frame_at):
        for name, (want, left, top, *height) in LAYOUT.items():
            if want != kind:
                continue
            if height:
                if frame_at is None:
                    continue
                x = frame_at[0] + px(left)
                middle = frame_at[1] + (px(top) + px(top + height[0])) / 2
                if abs(rect[0] - x) <= 2 and abs(rect[1] + rect[3] / 2 - middle) <= 3:
                    return name
            elif abs(rect[0] - px(left)) <= 2 and abs(rect[1] - px(top)) <= 2:
                return name
        return f"unknown {kind} at {rect}"

    def rect(self, name):
        controls = self.showing()
        if name not in controls:
            raise Failure(f"{name} is not on screen")
        return controls[name][1]

    def text(self, name):
        controls = self.showing()
        if name not in controls:
            raise Failure(f"{name} is not on screen")
        return controls[name][0].name

    def with_state(self, state, among=None):
        controls = self.showing()
        return [n for n in (among or controls) if n in controls and controls[n][0].getState().contains(state)]

    def checked(self):
        return self.with_state(pyatspi.STATE_CHECKED, OPTIONS)

    def expect_focus(self, name):
        """Exactly `name` has the keyboard focus."""
        try:
            wait_for(f"the focus on {name}", lambda: self.with_state(pyatspi.STATE_FOCUSED) == [name],
                     timeout=10)
        except Failure:
            raise Failure(f"the focus is on {self.with_state(pyatspi.STATE_FOCUSED) or 'nothing shown'}, "
                          f"not on {name}")

    def expect_chosen(self, name):
        """`name` alone chosen, and holding the focus, as after an arrow."""
        wait_for(f"{name} to be chosen", lambda: self.checked() == [name], timeout=10)
        self.expect_focus(name)

    def expect_radio_buttons(self):
        """The options are a radio group to a screen reader, each a radio
        button, not a check box that could be cleared on its own."""
        self.app.clear_cache()
        roles = []

        def visit(acc):
            for i in range(acc.childCount):
                child = acc.getChildAtIndex(i)
                if child is None:
                    continue
                if child.getRole() in (pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX):
                    roles.append(child.getRoleName())
                visit(child)
        visit(self.root)
        if roles != ["radio button"] * len(OPTIONS):
            raise Failure(f"the options are {roles or 'nowhere'}, not {len(OPTIONS)} radio buttons")
        # Only a radio button passes for an option (ROLE_KIND).
        missing = [n for n in OPTIONS if n not in self.showing()]
        if missing:
            raise Failure(f"no radio button at the place of {missing}")
        log("the options are radio buttons")

    def expect_screen(self, screen):
        def probe():
            shown = set(self.showing())
            return shown == SCREENS[screen]
        try:
            wait_for(f"the {screen} screen", probe, timeout=20)
        except Failure:
            shown = set(self.showing())
            raise Failure(f"{screen} screen: shows {sorted(shown)}; "
                          f"missing {sorted(SCREENS[screen] - shown)}, extra {sorted(shown - SCREENS[screen])}")

    def expect_text(self, name, text):
        try:
            wait_for(f"{name} to show {text!r}", lambda: self.text(name) == text, timeout=20)
        except Failure:
            raise Failure(f"{name} shows {self.text(name)!r}, not {text!r}")

    def dump(self):
        lines = []

        def visit(acc, depth):
            for i in range(acc.childCount):
                child = acc.getChildAtIndex(i)
                if child is None:
                    continue
                e = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                states = [pyatspi.stateToString(s) for s in child.getState().getStates()]
                lines.append(f"{'  ' * depth}{child.getRoleName()} {child.name!r} "
                             f"({e.x},{e.y} {e.width}x{e.height}) {states}")
                visit(child, depth + 1)
        if self.root is not None:
            self.app.clear_cache()
            visit(self.root, 0)
        return "\n".join(lines)

    # --- the test -------------------------------------------------------------

    def open_start_screen(self):
        self.find_window()
        self.find_tree()
        self.check_window()
        self.expect_screen("start")
        self.expect_text("Label2", TOPIC)
        self.expect_text("Label3", HEADING)
        self.screenshot("1-start")

    def check_ready_screen(self):
        self.expect_screen("ready")
        self.expect_text("Label1", "")
        self.expect_text("Label5", "")
        if self.checked():
            raise Failure(f"an option is chosen on the ready screen: {self.checked()}")
        self.expect_radio_buttons()
        self.screenshot("2-ready")

    def next_question(self, position, seen, right):
        """Waits for the question at `position` after a press of the Question
        button; returns it and its right option."""
        previous = seen[-1] if seen else ""

        def new_question():
            shown = self.text("Label1")
            return shown if shown in RIGHT_ANSWER and shown != previous else None
        question = wait_for(f"question {position}", new_question)
        if question in seen:
            raise Failure(f"question {question!r} came twice")
        seen.append(question)
        self.expect_screen("question9" if question == TRIANGLE_QUESTION else "question")
        self.expect_text("Label5", count_caption(right))
        if self.checked():
            raise Failure(f"question {position} comes with {self.checked()} chosen")
        captions = [self.text(n) for n in OPTIONS]
        if RIGHT_ANSWER[question] not in captions[:3]:
            raise Failure(f"question {question!r}: the right answer is not among {captions[:3]}")
        if position == 1:
            self.screenshot("3-question")
        if question == TRIANGLE_QUESTION:
            self.screenshot("3-question-triangle")
        return question, OPTIONS[captions.index(RIGHT_ANSWER[question])]

    @staticmethod
    def option_for(choice, right_option):
        if choice == "right":
            return right_option
        if choice == "option4":
            return "Option4"
        return next(n for n in OPTIONS[:3] if n != right_option)

    def check_finish_screen(self, right, expected):
        self.expect_screen("finish")
        self.expect_text("Label1", FINISH)
        self.expect_text("Label5", count_caption(right))
        if right != expected:
            raise Failure(f"the plan gave {right} right answers, not {expected}")
        self.screenshot("4-finish")

    def check_grade_screen(self, right):
        self.expect_screen("grade")
        self.expect_text("Label4", grade_caption(right * 10))
        self.expect_text("Label5", count_caption(right))
        self.screenshot("5-grade")
        log(f"grade {right * 10} % shown")

    def expect_exit(self):
        try:
            status = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after the End button")
        if status != 0:
            raise Failure(f"the program ended with status {status}, not 0")
        log("the program ended by itself with status 0")

    def take_test(self):
        """By the mouse."""
        self.open_start_screen()
        self.click("Command1")
        self.check_ready_screen()

        right = 0
        seen = []
        for position, clicks in enumerate(PLAN, start=1):
            self.click("Command2")
            question, right_option = self.next_question(position, seen, right)
            for choice in clicks:
                option = self.option_for(choice, right_option)
                self.click(option, where="circle")
                wait_for(f"{option} to be chosen", lambda: self.checked() == [option], timeout=10)
            if clicks and clicks[-1] == "right":
                right += 1
            log(f"question {position}: {question!r}, chose {clicks or 'nothing'}, right so far {right}")

        self.click("Command2")
        self.check_finish_screen(right, EXPECTED_RIGHT)
        self.click("Command3")
        self.check_grade_screen(right)
        self.click("Command4")
        self.expect_exit()

    def take_test_by_keyboard(self):
        """By Tab, Shift+Tab, the arrows, Space and Enter; the mouse is never
        used, so the focus must be where the pupil needs it on every screen."""
        self.open_start_screen()
        self.check_input_focus()
        self.expect_focus("Command1")
        self.key("space")
        self.check_ready_screen()
        self.expect_focus("Command2")
        self.key("space")

        right = 0
        seen = []
        for position, (choice, route, leave) in enumerate(KEY_PLAN, start=1):
            question, right_option = self.next_question(position, seen, right)
            self.expect_focus("Command2")
            # Tab enters the group at Option3, next after the Question button
            # in tab order; entering chooses nothing.
            self.key("Tab")
            self.expect_focus("Option3")
            if self.checked():
                raise Failure(f"entering the options chose {self.checked()}")
            target = OPTIONS.index(self.option_for(choice, right_option))
            at = OPTIONS.index("Option3")
            pressed = []
            if target == at:
                pressed.append("space")
                self.key("space")
                self.expect_chosen(OPTIONS[at])
            while at != target:
                step = 1 if route == "wrap" or target > at else -1
                name = {("short", 1): "Down", ("short", -1): "Up", ("wrap", 1): "Down",
                        ("sideways", 1): "Right", ("sideways", -1): "Left"}[(route, step)]
                pressed.append(name)
                self.key(name)
                at = (at + step) % len(OPTIONS)
                self.expect_chosen(OPTIONS[at])
            if choice == "right":
                right += 1
            # Only the chosen option is a tab stop of the group, so either way
            # out of it reaches the Question button.
            self.key(leave)
            self.expect_focus("Command2")
            if self.checked() != [OPTIONS[target]]:
                raise Failure(f"leaving the options left {self.checked()} chosen, not {OPTIONS[target]}")
            self.key("Return")
            log(f"question {position}: {question!r}, chose {OPTIONS[target]} ({choice}) by "
                f"{' '.join(pressed)}, left by {leave}, right so far {right}")

        self.check_finish_screen(right, KEY_EXPECTED_RIGHT)
        self.expect_focus("Command3")
        self.key("Return")
        self.check_grade_screen(right)
        self.expect_focus("Command4")
        self.key("Return")
        self.expect_exit()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.stdout.close()
        self.stderr.close()


def take(program, out, name, how):
    """One run of the program by `how`; True if it passed."""
    pupil = Pupil(program, out, name)
    log(f"{name}: started")
    try:
        how(pupil)
        ok = True
    except Failure as failure:
        ok = False
        log(f"{name}: FAILED: {failure}")
        try:
            pupil.screenshot("failure")
            tree_name = f"failure-tree-{name}.txt"
            with open(os.path.join(out, tree_name), "w") as tree:
                tree.write(pupil.dump())
            log(f"accessibility tree written to {tree_name}")
        except Exception as error:  # the evidence is a bonus; the failure stands
            log(f"could not record the failure: {error}")
    finally:
        pupil.close()
        with open(pupil.stderr_path) as err:
            text = err.read().strip()
        if text:
            log(f"{name}: program's standard error:\n" + text)
    log(f"{name}: " + ("passed" if ok else "FAILED"))
    return ok


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    # Nothing of an earlier run may pass for this one's.
    for old in os.listdir(args.out):
        if old.endswith(".png") or old.startswith("failure-tree"):
            os.remove(os.path.join(args.out, old))

    # Both runs, even when the first fails: each says something of its own.
    results = [take(args.program, args.out, "mouse", Pupil.take_test),
               take(args.program, args.out, "keyboard", Pupil.take_test_by_keyboard)]
    ok = all(results)
    log("PASSED" if ok else "FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

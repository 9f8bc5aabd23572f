"""Every page by keyboard alone: the menu, Add and the pages' controls reached with Tab and changed with
the arrow keys, Space and typing; radio buttons of a pair are reached and chosen with the arrows."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk import *  # noqa: E402,F403
import time  # noqa: E402

KINDS = ("combo box", "check box", "radio button", "text", "list")


def focused_control():
    for acc in find_all(window):
        try:
            if acc.getState().contains(pyatspi.STATE_FOCUSED) and acc.getRoleName() in KINDS + ("push button",):
                return acc
        except Exception:
            continue
    return None


def describe(acc):
    return "%s %r" % (acc.getRoleName(), acc.name)


def place(acc):
    return tuple(acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))


def checked(acc):
    return acc.getState().contains(pyatspi.STATE_CHECKED)


def page_area():
    """The page's controls: those right of the window's lists and above its bottom buttons."""
    save = find(window, "push button", "Save")
    contents = find(window, "list", "Contents:")
    left = place(contents)[0] + place(contents)[2]
    bottom = place(save)[1]
    return [a for a in find_all(window) if a.getRoleName() in KINDS and place(a)[0] > left and place(a)[1] < bottom
            and a.getState().contains(pyatspi.STATE_ENABLED)]


def walk(title):
    """Tabs once round the window from the page's first control and changes one control of each kind."""
    controls = page_area()
    reached, changed = [], set()
    start = place(focused_control()) if focused_control() else None
    for _ in range(60):
        xdotool("key", "Tab")
        time.sleep(0.06)
        acc = focused_control()
        if acc is None:
            continue
        where = place(acc)
        if where == start:
            break
        if start is None:
            start = where
        reached.append(where)
        kind = acc.getRoleName()
        if acc not in controls and where not in [place(c) for c in controls] or kind in changed:
            continue
        if kind == "combo box":
            before = acc.name
            key("Down")
            if acc.name == before:
                key("Up")
            if acc.name != before:
                changed.add(kind)
        elif kind == "check box":
            before = checked(acc)
            key("space")
            if checked(acc) != before:
                changed.add(kind)
            key("space")
        elif kind == "radio button":
            key("Down")
            now = focused_control()
            if now is not None and place(now) != where and checked(now):
                changed.add(kind)
            # Back to the first choice, which may be the one that enables the rest of the page.
            key("Up")
        elif kind == "text":
            before = acc.queryText().getText(0, -1)
            key("End")
            type_text("1")
            if acc.queryText().getText(0, -1) != before:
                changed.add(kind)
            key("BackSpace")
        elif kind == "list":
            key("space")
            changed.add(kind)
            key("space")
    missed = [describe(c) for c in controls if place(c) not in reached and not (
        c.getRoleName() == "radio button" and any(o.getRoleName() == "radio button" and place(o) in reached and
                                                  abs(place(o)[1] - place(c)[1]) < 60 for o in controls))]
    if missed:
        fail("%s: Tab does not reach %s" % (title, ", ".join(missed)))
    kinds = {c.getRoleName() for c in controls}
    for kind in kinds - changed:
        fail("%s: no %s was changed by keyboard" % (title, kind))


program = Program()
# The menu by its mnemonics: File > New > Any Receiver...
key("alt+f")
key("n")
key("v")
window = program.window("Configuration File")
available = wait("the Available list", lambda: find(window, "list", "Available:"))
titles = [i.name for i in find_all(available, "list item", visible=False)]
for title in titles:
    if title == "Coordinate System":
        continue  # opens the coordinate system database: walked in its own tests
    key("alt+v")
    type_text(title)
    key("alt+a")
    contents = find(window, "list", "Contents:")
    try:
        wait('"%s" in Contents' % title, lambda: any(i.name.startswith(title) for i in find_all(contents, "list item")))
        walk(title)
    except AssertionError as error:
        fail("%s: %s" % (title, error))
    # Escape closes a drop-down list left open, never the window.
    key("Escape")

program.process.kill()
program.process.wait()
finish("desktop keyboard_walk")

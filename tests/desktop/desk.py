"""Driving the real Rigwell on the test desktop (desktop.sh) as a user would: controls are found by
their accessible names on the AT-SPI bus and clicked and typed at with xdotool's real input events."""
import os
import subprocess
import sys
import time

import pyatspi

BUILD = os.environ["RIGWELL_BUILD"]
WORK = os.environ["RIGWELL_WORK"]
failures = []


def fail(text):
    print("FAIL " + text, file=sys.stderr)
    failures.append(text)


def finish(name):
    if failures:
        sys.exit(1)
    print(name + ": all passed")
    sys.exit(0)


def wait(what, probe, timeout=40.0):
    """Waits until probe() gives something; fails the test with what when it does not."""
    end = time.time() + timeout
    while True:
        try:
            found = probe()
        except Exception:  # a node that went away while it was read
            found = None
        if found:
            return found
        if time.time() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


def children(acc):
    out = []
    for i in range(acc.childCount):
        c = acc.getChildAtIndex(i)
        if c is not None:
            out.append(c)
    return out


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def find_all(root, role=None, name=None, visible=True):
    found, todo = [], [root]
    while todo:
        acc = todo.pop(0)
        try:
            if (role is None or acc.getRoleName() == role) and (name is None or acc.name == name) \
                    and (not visible or showing(acc)):
                found.append(acc)
            if not visible or showing(acc) or acc.getRoleName() in ("application", "menu bar", "menu item", "popup menu"):
                todo.extend(children(acc))
        except Exception:
            continue
    return found


def find(root, role=None, name=None, visible=True):
    found = find_all(root, role, name, visible)
    return found[0] if found else None


def labelled(root, label, role=None):
    """The control whose label (through the "labelled by" relation) is label."""
    for acc in find_all(root, role):
        for rel in acc.getRelationSet():
            if rel.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for i in range(rel.getNTargets()):
                    if rel.getTarget(i).name == label:
                        return acc
    return None


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def click(acc, double=False):
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
    time.sleep(0.05)
    xdotool("click", "--repeat", "2" if double else "1", "--delay", "80", "1")
    time.sleep(0.15)


def key(*keys):
    xdotool("key", "--delay", "60", *keys)
    time.sleep(0.15)


def type_text(text):
    xdotool("type", "--delay", "20", text)
    time.sleep(0.1)


class Program:
    """The program started with its arguments, found on the accessibility bus."""

    def __init__(self, *args):
        self.log = open(os.path.join(WORK, "rigwell.log"), "w")
        self.process = subprocess.Popen([os.path.join(BUILD, "rigwell"), *args], cwd=WORK,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.app = wait("Rigwell on the accessibility bus", self._application, 90)
        self.main = wait("the main window", lambda: find(self.app, "frame", "Rigwell"))

    def _application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for acc in children(desktop):
            if acc.name == "Rigwell" and acc.get_process_id() == self.process.pid:
                return acc
        return None

    def window(self, name, role=None):
        """A top-level window of the program by its caption (a prefix is enough)."""
        def probe():
            for acc in children(self.app):
                if acc.name.startswith(name) and showing(acc) and (role is None or acc.getRoleName() == role):
                    return acc
            return None
        return wait('the window "%s"' % name, probe)

    def gone(self, name):
        wait('"%s" to close' % name,
             lambda: not any(a.name.startswith(name) and showing(a) for a in children(self.app)))

    def menu(self, *path):
        """Clicks through the menu bar: menu("File", "New", "Survey (Hxx)", "H10...")."""
        node = self.main
        for i, name in enumerate(path):
            item = wait('menu item "%s"' % name, lambda: find(self.app if i else node, "menu item", name))
            click(item)

    def answer(self, caption_text, button):
        """Clicks a button of the message box whose text contains caption_text; gives the box's text."""
        def probe():
            for acc in children(self.app):
                if acc.getRoleName() in ("dialog", "alert") and showing(acc):
                    texts = " ".join(l.name for l in find_all(acc, "label"))
                    if caption_text in texts or caption_text in acc.name:
                        return acc, texts
            return None
        box, texts = wait('a message "%s"' % caption_text, probe)
        click(wait('button "%s"' % button, lambda: find(box, "push button", button)))
        return texts

    def end(self):
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            fail("the program did not end")
            self.process.kill()
        return self.process.returncode


def cli(*args):
    return subprocess.run([os.path.join(BUILD, "rigwell-cli"), *args], capture_output=True, text=True)


def choose(window, label, item):
    """Opens the drop-down list labelled label and clicks item in it."""
    combo = wait('the list "%s"' % label, lambda: labelled(window, label, "combo box"))
    click(combo)
    entry = wait('"%s" in the list "%s"' % (item, label),
                 lambda: next((e for e in find_all(combo, "list item", item) if e.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).height > 0), None))
    click(entry)
    wait('"%s" chosen in "%s"' % (item, label), lambda: combo.name == item)


def add_page(window, title):
    """Selects title in the Available list and presses Add; gives the new page's title label."""
    available = wait("the Available list", lambda: find(window, "list", "Available:"))
    click(wait('"%s" in Available' % title, lambda: find(available, "list item", title)))
    click(find(window, "push button", "Add"))
    contents = find(window, "list", "Contents:")
    wait('"%s" in Contents' % title, lambda: find(contents, "list item", title) or
         any(i.name.startswith(title) for i in find_all(contents, "list item")))

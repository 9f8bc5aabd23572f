"""The configuration file window under a window manager: it opens at its own size and cannot be made
smaller, enlarged its Contents and Available lists and its page area grow with it, and the size the
user left it at is the size it opens at, in the same run and after the program is started again."""
import configparser
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk import *  # noqa: E402,F403


def extents(acc):
    return tuple(acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))


def window_id():
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Configuration File"],
                         capture_output=True, text=True).stdout.split()
    return wait("the configuration file window on the X server", lambda: ids[-1] if ids else None)


def size_of(xid):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", xid], capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["WIDTH"]), int(values["HEIGHT"])


def resize(xid, width, height):
    xdotool("windowsize", "--sync", xid, str(width), str(height))
    time.sleep(0.5)


def open_new_file(program):
    program.menu("File", "New", "Any Receiver...")
    window = program.window("Configuration File")
    return window, window_id()


def close_window(program, window):
    click(find(window, "push button", "Close"))
    try:
        program.answer("save", "No")
    except AssertionError:
        pass  # nothing to save
    program.gone("Configuration File")


program = Program()
window, xid = open_new_file(program)
own = size_of(xid)
contents = find(window, "list", "Contents:")
available = find(window, "list", "Available:")
help_button = find(window, "push button", "Help")
before = {"contents": extents(contents), "available": extents(available), "help": extents(help_button)}

# Not smaller than its own layout: the window manager keeps to the size hints.
resize(xid, 200, 150)
if size_of(xid) != own:
    fail("made smaller than its own size: %s, own %s" % (size_of(xid), own))

# Enlarged by 300 x 240: the lists share the height, the page area takes the rest of the width.
add_page(window, "General")
page_list = wait("the Measurement rate list", lambda: labelled(window, "Measurement rate:", "combo box"))
page_before = extents(page_list)
resize(xid, own[0] + 300, own[1] + 240)
grown = size_of(xid)
if grown != (own[0] + 300, own[1] + 240):
    fail("the window could not be enlarged: %s, own %s" % (grown, own))
after = {"contents": extents(contents), "available": extents(available), "help": extents(help_button)}
if after["contents"][3] - before["contents"][3] != 120 or after["available"][3] - before["available"][3] != 120:
    fail("the lists did not grow by half the height each: %s -> %s" % (before, after))
if after["contents"][2] - before["contents"][2] != 100:
    fail("the Contents list did not take a third of the width: %s -> %s" % (before["contents"], after["contents"]))
if after["available"][1] - before["available"][1] != 120:
    fail("the Available list did not move down with the Contents list")
if (after["help"][0] - before["help"][0], after["help"][1] - before["help"][1]) != (300, 240):
    fail("the Help button did not keep to the bottom right corner: %s -> %s" % (before["help"], after["help"]))
# The page moves with the page area (the lists took a third of the new width).
page_after = extents(page_list)
if page_after[0] - page_before[0] != 100 or page_after[1] != page_before[1]:
    fail("the page did not move with the page area: %s -> %s" % (page_before, page_after))

# Closed and opened again: the size the user left.
close_window(program, window)
window, xid = open_new_file(program)
if size_of(xid) != grown:
    fail("opened again at %s, not at the size left %s" % (size_of(xid), grown))
close_window(program, window)
program.menu("File", "Exit")
if program.end() != 0:
    fail("rigwell ended badly")

ini = configparser.ConfigParser()
ini.read(os.path.join(os.environ["XDG_CONFIG_HOME"], "Veradyn", "Rigwell.ini"))
print("settings:", {s: dict(ini[s]) for s in ini.sections()})

# A new run opens it at that size too.
program = Program()
window, xid = open_new_file(program)
if size_of(xid) != grown:
    fail("after a new start opened at %s, not at %s" % (size_of(xid), grown))
close_window(program, window)
program.menu("File", "Exit")
program.end()
finish("desktop window_size")

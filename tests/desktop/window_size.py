"""The configuration file window keeps its described size as its least, grows when the user enlarges
it (the Contents and Available lists and the page area with it), and opens again at that size."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk import *  # noqa: E402,F403

FILE = os.path.join(os.environ["RIGWELL_SRC"], "examples", "rover-z6x.cfg")


def window_id():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Configuration File"],
                           capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def size_of(wid):
    text = subprocess.run(["xdotool", "getwindowgeometry", wid], capture_output=True, text=True).stdout
    w, h = re.search(r"Geometry: (\d+)x(\d+)", text).groups()
    return int(w), int(h)


def extents(acc):
    return acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def resize(wid, w, h):
    xdotool("windowsize", "--sync", wid, str(w), str(h))
    time.sleep(0.5)


program = Program(FILE)
window = program.window("Configuration File")
wid = wait("the window on the X server", window_id)
base = size_of(wid)
contents = find(window, "list", "Contents:")
available = find(window, "list", "Available:")
frame_before = [extents(contents).height, extents(available).height]

# Smaller than described is refused; larger is the user's choice.
resize(wid, base[0] - 100, base[1] - 100)
if size_of(wid)[0] < base[0] or size_of(wid)[1] < base[1]:
    fail("the window shrank below its described size: %s < %s" % (size_of(wid), base))
resize(wid, base[0] + 300, base[1] + 240)
grown = size_of(wid)
after = [extents(contents).height, extents(available).height]
if not (after[0] >= frame_before[0] + 100 and after[1] >= frame_before[1] + 100):
    fail("the lists did not grow with the window: %s -> %s" % (frame_before, after))
save = find(window, "push button", "Save")
if extents(save).y + extents(save).height < extents(window).y + extents(window).height - 40:
    fail("the bottom buttons did not move down with the window")
# Every page of the file is now in view in the Contents list.
items = find_all(contents, "list item", visible=False)
hidden = [i.name for i in items if extents(i).height <= 0 or extents(i).y + extents(i).height > extents(contents).y + extents(contents).height]
if hidden:
    fail("pages not in view in the enlarged Contents list: %s" % hidden)

click(find(window, "push button", "Close"))
program.gone("Configuration File")
program.menu("File", "Exit")
program.end()

# The next run opens the window at the size the user gave it.
program = Program(FILE)
window = program.window("Configuration File")
wid = wait("the window on the X server", window_id)
if size_of(wid) != grown:
    fail("the window opened at %s, not at the size it was given, %s" % (size_of(wid), grown))
program.process.kill()
program.process.wait()
finish("desktop window_size")

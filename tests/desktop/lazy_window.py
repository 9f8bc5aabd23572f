"""A file without coordinate system records opens without the coordinate system components: the
window is up while /proc/PID/maps holds neither librigwell-cs.so nor PROJ, and a new user's database
does not exist yet. Showing the Coordinate System page loads them and prepares the database."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk import *  # noqa: E402,F403

SRC = os.environ["RIGWELL_SRC"]
database = os.path.join(os.environ["HOME"], ".local", "share", "Rigwell", "coordsys.db")
COMPONENTS = ("librigwell-cs.so", "libproj.so", "libsqlite3.so")


def mapped(program):
    with open("/proc/%d/maps" % program.process.pid) as maps:
        return {os.path.basename(line.split()[-1]) for line in maps if "/" in line}


def components(program):
    return sorted(name for name in mapped(program) if name.startswith(COMPONENTS))


program = Program(os.path.join(SRC, "examples", "rover-z6x.cfg"))
window = program.window("Configuration File")
wait("the File page", lambda: find(window, "label", "Modified:"))
if components(program):
    fail("the window of a file without coordinate system records maps %s" % components(program))
if os.path.exists(database):
    fail("the database was prepared before any coordinate system was needed")

# Other pages come and go without the components.
contents = find(window, "list", "Contents:")
click(wait("General in Contents", lambda: find(contents, "list item", "General")))
wait("the General page", lambda: find(window, "label", "General"))
if components(program):
    fail("showing the General page maps %s" % components(program))

# The Coordinate System page, chosen by typing its name in the Available list.
available = find(window, "list", "Available:")
click(find_all(available, "list item")[0])
type_text("Coordinate")
wait("the Coordinate System page", lambda: find(window, "label", "Coordinate System"))
wait("the page's names", lambda: labelled(window, "System:") or find(window, "label", "None"))
wait("the components once the page is shown", lambda: "librigwell-cs.so" in mapped(program))
wait("the prepared database", lambda: os.path.exists(database))
if "libproj.so" not in {n.split(".so")[0] + ".so" for n in mapped(program)}:
    fail("PROJ is not mapped once the Coordinate System page is shown")

click(find(window, "push button", "Close"))
program.gone("Configuration File")
program.menu("File", "Exit")
status = program.end()
if status != 0:
    fail("rigwell ended with status %s" % status)
finish("desktop lazy_window")

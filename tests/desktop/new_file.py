"""File > New for a receiver family, pages added and values chosen with the mouse, Save through the
file dialog, and the saved file read back with rigwell-cli dump."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk import *  # noqa: E402,F403

saved = os.path.join(WORK, "Survey base.cfg")
program = Program()
program.menu("File", "New", "Survey (Hxx)", "H10...")
window = program.window("Configuration File")
contents = find(window, "list", "Contents:")
if [i.name for i in find_all(contents, "list item")] != ["File"]:
    fail("a new file holds only the File page")
if not find(window, "label", "H10"):
    fail("the File page does not name the family H10")

add_page(window, "General")
choose(window, "Measurement rate:", "1 Hz")
choose(window, "RTK Mode:", "Synchronized")
add_page(window, "Output")
choose(window, "Message type:", "NMEA")
choose(window, "Port:", "Port 2")

# Save asks for a name: the file dialog takes the path typed into it.
click(find(window, "push button", "Save"))
dialog = program.window("Save", "dialog")
type_text(saved)
key("Return")
program.gone("Save")
wait("the saved file", lambda: os.path.exists(saved))
wait("the caption to name the file", lambda: find(program.app, None, "Configuration File: " + saved) or
     any(a.name == "Configuration File: " + saved for a in children(program.app)))

dump = cli("dump", saved)
if dump.returncode != 0:
    fail("rigwell-cli dump: " + dump.stderr)
text = dump.stdout
# The values chosen with the mouse are the values saved.
for wanted in ("device type: 8", "measurement rate: 0 ", 'RTK mode: 0 "Synchronized"', 'message type: 6 "NMEA',
               'port: 1 "Port 2"'):
    if wanted not in text:
        fail("the saved file lacks %s:\n%s" % (wanted, text))
written = sorted(f for f in os.listdir(WORK) if f.endswith(".cfg"))
if written != [os.path.basename(saved)]:
    fail("files written: %s" % written)

click(find(window, "push button", "Close"))
program.gone("Configuration File")
program.menu("File", "Exit")
status = program.end()
if status != 0:
    fail("rigwell ended with status %s" % status)
finish("desktop new_file")

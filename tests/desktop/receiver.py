"""The receiver dialogs against the simulator, as a user works them: the port chosen in the Port menu,
Receiver Details, Get File into a configuration file window, and Transmit back with the replace
question answered Yes."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk import *  # noqa: E402,F403

log = open(os.path.join(WORK, "rxsim.log"), "w")
sim = subprocess.Popen([os.path.join(BUILD, "rigwell-rxsim"), "--lifetime=140", "--product=H10", "--stored=Survey"],
                       stdout=subprocess.PIPE, stderr=log, text=True)
pty = sim.stdout.readline().strip()
port = pty[len("/dev/"):]


def sim_log():
    return open(os.path.join(WORK, "rxsim.log")).read()


try:
    program = Program("--port=" + pty)
    program.menu("Communications", "Port", port)
    status_bar = find(program.main, "status bar")
    wait("the status bar to show " + port,
         lambda: any(l.name.startswith(port + ":") for l in find_all(status_bar, "label")))

    program.menu("Communications", "Receiver Details...")
    details = program.window("Receiver Details")
    wait("the receiver's type in Receiver Details", lambda: find(details, "label", "H10"))
    click(find(details, "push button", "OK"))
    program.gone("Receiver Details")

    program.menu("Communications", "Get File...")
    remote = program.window("Get File")
    survey = wait("Survey in the receiver's directory",
                  lambda: next((c for c in find_all(remote) if c.name.strip() == "Survey" and
                                c.getRoleName() in ("table cell", "tree item", "list item")), None))
    click(survey)
    click(wait("an enabled Get File button", lambda: next(
        (b for b in find_all(remote, "push button", "Get File") if b.getState().contains(pyatspi.STATE_ENABLED)), None)))
    program.gone("Get File")
    window = program.window("Configuration File")
    contents = find(window, "list", "Contents:")
    if not find(contents, "list item", "File"):
        fail("the fetched file has no File page")

    # The fetched file goes back under its own name: the receiver holds it already.
    click(find(window, "push button", "Transmit"))
    question = program.answer("already exists on the receiver", "Yes")
    if 'Application file "Survey"' not in question:
        fail("replace question: " + question)
    program.answer("successfully transmitted", "OK")
    wait("the simulator to store the file", lambda: 'stored as "Survey"' in sim_log())

    click(find(window, "push button", "Close"))
    program.gone("Configuration File")
    program.menu("File", "Exit")
    if program.end() != 0:
        fail("rigwell ended with status %s" % program.process.returncode)
finally:
    sim.kill()
    sim.wait()
finish("desktop receiver")

"""A refused value under a window manager: after the message and OK the focus is back in the field,
so that what the user types next reaches it, on every page with checked fields."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk import *  # noqa: E402,F403


def screenshot(name):
    """A picture of the screen in the work folder, where ImageMagick is installed."""
    try:
        subprocess.run(["import", "-window", "root", os.path.join(WORK, name + ".png")], timeout=20)
    except (OSError, subprocess.SubprocessError):
        pass


def field_text(acc):
    return acc.queryText().getText(0, -1)


def focused(acc):
    return acc.getState().contains(pyatspi.STATE_FOCUSED)


def message_box():
    for acc in children(program.app):
        if acc.getRoleName() in ("dialog", "alert") and showing(acc) and find(acc, "push button", "OK"):
            return acc
    return None


def refuse(page, label, bad, good="", leave="Tab", before=()):
    """Types bad into the field labelled label on page, leaves it (Tab or a click elsewhere), answers the
    message with OK, then types "7": the field must hold the refused text with the 7 behind it. leave
    names another field to click instead of Tab; good is left in the field for the next case."""
    name = "%s / %s" % (page, label)
    try:
        show_page(page)
        for radio in before:
            click(wait('"%s"' % radio, lambda: find(window, None, radio)))
        field = wait('the field "%s"' % label, lambda: labelled(window, label, "text"))
        click(field)
        key("ctrl+a")
        type_text(bad)
        if leave == "Tab":
            key("Tab")
        else:
            click(wait('the field "%s"' % leave, lambda: labelled(window, leave, "text")))
        box = wait("the refusal of %s" % name, message_box)
        if box.name not in ("Data error", "Data Error", "Error", "Rigwell"):
            fail("%s: the refusal is captioned %r" % (name, box.name))
        click(find(box, "push button", "OK"))
        wait("the message of %s to close" % name, lambda: message_box() is None)
        wait("the focus back in %s" % name, lambda: focused(field), 10)
        type_text("7")
        if field_text(field) != bad + "7":
            fail("%s: typing after the refusal gave %r" % (name, field_text(field)))
        # A value the page takes, for the next case.
        key("ctrl+a")
        key("BackSpace")
        if good:
            type_text(good)
    except AssertionError as error:
        fail("%s: %s" % (name, error))
        screenshot("refused")
        # Whatever is open (a message box) is closed, so that the next case starts clean.
        key("Escape")


def choose_typed(label, item):
    """Opens the drop-down list labelled label, finds item by typing it, and takes it with Return."""
    combo = wait('the list "%s"' % label, lambda: labelled(window, label, "combo box"))
    click(combo)
    type_text(item)
    key("Return")
    wait('"%s" chosen in "%s"' % (item, label), lambda: combo.name == item)


def show_page(title):
    contents = find(window, "list", "Contents:")
    item = find(contents, "list item", title)
    if item is None:
        # The Available list's own search by typing finds the page wherever it is in the list.
        click(find(window, "label", "Available:"))
        key("alt+v")
        type_text(title)
        key("alt+a")
        wait('"%s" in Contents' % title,
             lambda: any(i.name.startswith(title) for i in find_all(contents, "list item")))
    else:
        click(item)
    wait('the page "%s"' % title, lambda: any(l.name.startswith(title) for l in find_all(window, "label")))


program = Program()
program.menu("File", "New", "Any Receiver...")
window = program.window("Configuration File")

refuse("File", "As", "ab-c", before=("Stored in receiver", "As"))
refuse("Reference", "Name (8 characters):", "a-b")
refuse("Reference", "RTCM Station ID (0-1023):", "2000", "5", leave="Height (m) :")
refuse("Logging", "File name:", "log-1")
refuse("RTCM Input", "RTK/DGPS mode switch (m)", "12x", "100")
refuse("RTCM Input", "ID (0-1023):", "2000", "5", before=("Use Only Station",))
refuse("CMR Input", "ID (0-31):", "40", "5", before=("Use Only Station",))
refuse("Position Mode", "Baseline cutoff length", "40000", "100")

# The NMEA Heading Adjustment dialog opens with the focus on its list.
try:
    show_page("Output")
    choose(window, "Message type:", "NMEA")
    choose(window, "Frequency:", "1 Hz")
    choose_typed("Message subtype:", "HDT")
    click(wait('"Additional Settings"', lambda: find(window, "push button", "Additional Settings")))
    dialog = program.window("NMEA Heading Adjustment")
    solution = wait("the minimum solution list", lambda: labelled(dialog, "Minimum Required Solution :", "combo box"))
    wait("the focus on the minimum solution list", lambda: focused(solution), 10)
    click(find(dialog, "push button", "Cancel"))
    program.gone("NMEA Heading Adjustment")
except AssertionError as error:
    fail("NMEA Heading Adjustment: %s" % error)

# Choosing a delay between CAN packets puts the focus in the delay field, which shows 1.
try:
    show_page("Device")
    choose(window, "Device:", "CAN Delay")
    click(wait('"Delay between CAN packets:"', lambda: find(window, "radio button", "Delay between CAN packets:")))
    delay = wait("the delay field", lambda: labelled(window, "Amount of delay", "text"))
    wait("the focus in the delay field", lambda: focused(delay), 10)
    type_text("5")
    if field_text(delay) != "15":
        fail("CAN Delay: typing 5 after choosing the delay gave %r" % field_text(delay))
except AssertionError as error:
    fail("CAN Delay: %s" % error)
    screenshot("refused")

program.process.kill()
program.process.wait()
finish("desktop refused_values")

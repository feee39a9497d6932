"""Types a comment into the running program and saves it, by the keyboard
alone, each key sent only once the accessibility bus says where the focus
is: type_with_atspi.py PROGRAM FILE TEXT

Starts PROGRAM on FILE (in FILE's folder, on the display its environment
names), waits until its window shows on the bus with the focus on Close,
goes back with Shift+Tab to the comment box and waits until the box has the
focus, types TEXT and waits until the box holds it, then Tab to Save, which
must get the focus, and Space presses it; mutagen then reads TEXT as the
file's comment. Prints what it waited for and did not get, and ends with 1;
ends with 0 once the comment is in the file. Each wait is bounded by a
minute.
"""
import os
import subprocess
import sys
import time

import pyatspi
from mutagen.id3 import ID3

program, song, text = sys.argv[1], sys.argv[2], sys.argv[3]
WITHIN = 60


def fail(message):
    print("FAIL: " + message)
    child.terminate()
    child.wait(10)
    sys.exit(1)


def wait_for(what, check, seen=None):
    """Calls check until it gives something, and gives that; fails with
    what was awaited (and what seen() then says) when it never does."""
    deadline = time.monotonic() + WITHIN
    while True:
        try:
            found = check()
        except Exception:  # an object that went away while it was read
            found = None
        if found:
            return found
        if child.poll() is not None:
            fail("the program ended (status %d) while waiting for %s" % (child.returncode, what))
        if time.monotonic() > deadline:
            fail("no %s within %d seconds%s" % (what, WITHIN, "" if seen is None else ": " + seen()))
        time.sleep(0.05)


def window():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == "ID3v2 Lumbrel" and application.childCount > 0:
            frame = application.getChildAtIndex(0)
            if frame is not None and frame.childCount > 20:
                return frame
    return None


def named(frame, name, role):
    return pyatspi.findDescendant(frame, lambda node: node.name == name and node.getRole() == role)


def has_focus(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def focused_in(frame):
    # A list's current row says it has the focus too.
    return "the focus is on %r" % [node.name for node in pyatspi.findAllDescendants(frame, has_focus)]


def text_of(node):
    box = node.queryText()
    return box.getText(0, box.characterCount)


def saved_comment():
    tag = ID3(song)
    return "".join(c.text[0] for c in tag.getall("COMM") if c.desc == "")


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True, timeout=WITHIN)


environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
child = subprocess.Popen([program, os.path.basename(song)], cwd=os.path.dirname(song), env=environment)
frame = wait_for("window of the program on the accessibility bus", window)
close = wait_for("Close button", lambda: named(frame, "Close", pyatspi.ROLE_PUSH_BUTTON))
comment = wait_for("comment box", lambda: named(frame, "Comment", pyatspi.ROLE_TEXT))
save = wait_for("Save button", lambda: named(frame, "Save", pyatspi.ROLE_PUSH_BUTTON))
# Weston gives a new window the keyboard; Close has the focus at the start.
wait_for("focus on Close", lambda: has_focus(close), lambda: focused_in(frame))
# Back over Remove and Save to the comment box.
keys("shift+Tab", "shift+Tab", "shift+Tab")
wait_for("focus on the comment box after three Shift+Tab", lambda: has_focus(comment), lambda: focused_in(frame))
subprocess.run(["xdotool", "type", "--delay", "30", text], check=True, timeout=WITHIN)
wait_for("comment box that reads %r" % text, lambda: text_of(comment) == text,
         lambda: "it reads %r" % text_of(comment))
keys("Tab")
wait_for("focus on Save after Tab", lambda: has_focus(save), lambda: focused_in(frame))
keys("space")
wait_for("comment %r saved in the file" % text, lambda: saved_comment() == text,
         lambda: "the saved comment is %r" % saved_comment())
child.terminate()
child.wait(10)

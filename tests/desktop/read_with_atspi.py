"""Reads the running program's window as a screen reader does, through the
desktop's accessibility bus: read_with_atspi.py PROGRAM FILE

Starts PROGRAM on FILE (an MP3 file with a tag), finds its application on
the bus, and checks that every object it reaches has a role and a name
that says what it is, that the tag's values and the boxes' texts can be
read, and that Tab moves the focus with an event for the control that got
it. Prints one line a failure and ends with 1, or with 0 when all held.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

program, song = sys.argv[1], sys.argv[2]
failures = []


def fail(text):
    failures.append(text)


environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
environment.pop("QT_QPA_PLATFORM", None)
child = subprocess.Popen([program, song], env=environment)


def find_application():
    # A minute at most: a busy machine is slow to start the program.
    for _ in range(600):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.name == "ID3v2 Lumbrel":
                frames = [application.getChildAtIndex(i) for i in range(application.childCount)]
                if frames and frames[0] is not None and frames[0].childCount > 20:
                    return application
        time.sleep(0.1)
    return None


def walk(node, found, depth=0):
    found.append(node)
    # The rows of the drop-down and the lists are read as the lists are.
    if depth > 6:
        return
    for index in range(node.childCount):
        walk(node.getChildAtIndex(index), found, depth + 1)


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return None


try:
    application = find_application()
    if application is None:
        fail("the program's application did not appear on the accessibility bus within a minute")
        sys.exit(1)
    frame = application.getChildAtIndex(0)
    if frame.getRole() != pyatspi.ROLE_FRAME or frame.name != "ID3v2 Lumbrel":
        fail("the window is %s %r, not a frame named ID3v2 Lumbrel" % (frame.getRoleName(), frame.name))

    def read_window():
        """Every check of what the window holds; an object that went away
        while it was read raises GLib.GError."""
        nodes = []
        walk(frame, nodes)
        by_name = {}
        for node in nodes:
            if node.getRole() in (pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN):
                fail("an object without a role: %r" % node.name)
            if not node.name.strip():
                fail("an object without a name: %s" % node.getRoleName())
            by_name.setdefault(node.name, node)
        expected = {
            "Drive": pyatspi.ROLE_COMBO_BOX, "Folders": pyatspi.ROLE_LIST, "Files": pyatspi.ROLE_LIST,
            "Tag information": pyatspi.ROLE_PANEL, "ID3v2 Lumbrel logo": pyatspi.ROLE_IMAGE,
            "Tag exists": pyatspi.ROLE_TEXT, "Version": pyatspi.ROLE_TEXT, "Size": pyatspi.ROLE_TEXT,
            "Title": pyatspi.ROLE_TEXT, "Artist": pyatspi.ROLE_TEXT, "Album": pyatspi.ROLE_TEXT,
            "Track": pyatspi.ROLE_TEXT, "Year": pyatspi.ROLE_TEXT, "Genre": pyatspi.ROLE_TEXT,
            "Comment": pyatspi.ROLE_TEXT, "Save": pyatspi.ROLE_PUSH_BUTTON, "Remove": pyatspi.ROLE_PUSH_BUTTON,
            "Close": pyatspi.ROLE_PUSH_BUTTON, "Title:": pyatspi.ROLE_LABEL,
        }
        for name, role in expected.items():
            node = by_name.get(name)
            if node is None:
                fail("nothing named %r" % name)
            elif role is not None and node.getRole() != role:
                fail("%r is a %s" % (name, node.getRoleName()))
        if "/" in by_name and by_name["/"].getRole() == pyatspi.ROLE_COMBO_BOX:
            fail("the drive list is named by its value")
        values = {"Tag exists": "Yes", "Version": "2.3", "Title": "Read aloud", "Artist": "The Speakers"}
        for name, value in values.items():
            node = by_name.get(name)
            if node is not None and text_of(node) != value:
                fail("%r reads %r, not %r" % (name, text_of(node), value))
        files = by_name.get("Files")
        if files is not None and "song.mp3" not in [files.getChildAtIndex(i).name for i in range(files.childCount)]:
            fail("the file list's rows do not hold song.mp3")

    # While the window still fills its lists, an object read a moment ago
    # can be gone: the whole window is read again then, a minute at most.
    deadline = time.monotonic() + 60
    before = len(failures)
    while True:
        del failures[before:]
        try:
            read_window()
            break
        except GLib.GError as error:
            if time.monotonic() > deadline:
                fail("the window's objects were still changing after a minute: %s" % error)
                break
            time.sleep(0.2)

    # Tab from Close (the focus at every start) goes to the drive list,
    # then the folder list: each gets a focus event a screen reader speaks.
    focused = []

    def on_focus(event):
        if event.detail1 == 1:
            parent = event.source.parent
            focused.append((event.source.name, parent.name if parent is not None else ""))

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    # Keys go to the window with the keyboard's focus: there is no window
    # manager to give it.
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--classname", "id3v2-lumbrel",
                    "windowfocus", "--sync"], check=True, timeout=60)
    context = GLib.MainContext.default()
    # A list's focus is on its current row: the row or its list is named.
    for expected_name in ["Drive", "Folders", "Files"]:
        focused.clear()
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        deadline = time.time() + 30
        while time.time() < deadline and not any(expected_name in pair for pair in focused):
            context.iteration(False)
            time.sleep(0.02)
        if not any(expected_name in pair for pair in focused):
            fail("Tab to %r was announced as %r" % (expected_name, focused))
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
finally:
    child.terminate()
    child.wait(10)
    for failure in failures:
        print("FAIL: " + failure)

sys.exit(1 if failures else 0)

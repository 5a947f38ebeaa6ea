#!/usr/bin/python3
"""What a screen reader learns of the program's window, through the AT-SPI registry (pyatspi).

    screen_reader.py APPLICATION PROGRAM [ARGUMENT...]

Starts PROGRAM once it listens, so that no event is missed, and ends it when standard input
ends. Prints one JSON object a line on standard output, flushed at once:
- {"started": true} once it listens and PROGRAM is started;
- for every event from APPLICATION's objects: {"event": TYPE, "role": ROLE, "name": NAME};
- after each line "tree" read on standard input, the tree of APPLICATION's first window:
  {"tree": {"role", "name", "description", "children": [...]}} (no window yet: "tree": null).
It ends when standard input does.
"""
import json
import subprocess
import sys

import pyatspi
from gi.repository import GLib

APPLICATION = sys.argv[1]
PROGRAM = sys.argv[2:]
EVENTS = [
    "object:state-changed:showing",
    "object:children-changed",
    "object:property-change:accessible-name",
    "object:text-changed",
    "object:property-change:accessible-value",
]


def say(message):
    print(json.dumps(message, ensure_ascii=False), flush=True)


def described(accessible):
    return {
        "role": accessible.getRoleName(),
        "name": accessible.name,
        "description": accessible.description,
        "children": [described(child) for child in accessible if child is not None],
    }


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app is not None and app.name == APPLICATION), None)


def heard(event):
    try:
        if event.host_application is None or event.host_application.name != APPLICATION:
            return
        say({"event": event.type, "role": event.source.getRoleName(), "name": event.source.name,
             "detail": event.detail1})
    except GLib.Error:
        pass  # the object left before it could be read


def asked(source, condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        program.terminate()
        program.wait()
        return False
    if line.strip() == "tree":
        app = application()
        window = app.getChildAtIndex(0) if app is not None and app.childCount else None
        say({"tree": described(window) if window is not None else None})
    return True


pyatspi.Registry.registerEventListener(heard, *EVENTS)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, asked)
program = None


def start():
    global program
    program = subprocess.Popen(PROGRAM)
    say({"started": True})


GLib.idle_add(start)
pyatspi.Registry.start()

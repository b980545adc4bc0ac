#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
"""Presses Submit through AT-SPI and prints the names of the save dialog's
push buttons, then cancels it and quits. Usage: dialog_language.py"""
import sys
import time

import pyatspi


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def poll(find, what, timeout=15):
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            found = find()
        except Exception:  # a node can vanish between two calls
            found = None
        if found:
            return found
        time.sleep(0.05)
    print(f"FAIL: {what}")
    sys.exit(1)


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((a for a in (desktop.getChildAtIndex(i) for i in range(desktop.childCount))
                 if a is not None and a.name == "padbinder"), None)


def of_role(root, role):
    return [n for n in walk(root) if n.getRole() == role]


padbinder = poll(app, "padbinder never appeared on the accessibility bus")
submit = poll(lambda: [b for b in of_role(padbinder, pyatspi.ROLE_PUSH_BUTTON) if b.name == "Submit"],
              "no Submit button")[0]
submit.queryAction().doAction(0)
dialog = poll(lambda: [d for d in of_role(padbinder, pyatspi.ROLE_DIALOG)
                       if d.getState().contains(pyatspi.STATE_SHOWING)], "no save dialog")[0]
buttons = [b.name.replace("&", "") for b in of_role(dialog, pyatspi.ROLE_PUSH_BUTTON)]
print(" | ".join(buttons))
cancel = [b for b in of_role(dialog, pyatspi.ROLE_PUSH_BUTTON) if b.name.replace("&", "") in ("Cancel", "Abbrechen")]
cancel[0].queryAction().doAction(0)
quit_item = poll(lambda: [m for m in of_role(padbinder, pyatspi.ROLE_MENU_ITEM)
                          if m.name.replace("&", "") == "Quit"], "no Quit item")[0]
quit_item.queryAction().doAction(0)

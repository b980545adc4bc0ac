# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
"""What the accessibility clients share: finding padbinder on the AT-SPI bus,
walking its tree, waiting by bounded polls and running actions."""
import sys
import time

import pyatspi


def fail(what):
    print(f"FAIL: {what}")
    sys.exit(1)


def poll(find, what, timeout=15):
    """Returns find()'s first true answer, polling every 50 ms; fails with
    what after timeout seconds."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            found = find()
        except Exception:  # a node can vanish between two calls
            found = None
        if found:
            return found
        time.sleep(0.05)
    fail(f"{what} (after {timeout} s)")


def find_app(name="padbinder"):
    """The application on the bus, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def wait_for_app(name="padbinder", timeout=20):
    """The application, once it has registered (it does after start-up)."""
    return poll(lambda: find_app(name), f"{name} never appeared on the accessibility bus", timeout)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def plain(name):
    """A name without its mnemonic marks."""
    return (name or "").replace("&", "")


def nodes(root, role, name=None):
    return [n for n in walk(root)
            if n.getRole() == role and (name is None or plain(n.name) == name)]


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def press(node, action=None):
    """Runs the node's action called action, or its first one."""
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(names.index(action) if action else 0)

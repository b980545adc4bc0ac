#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
"""The whole task through AT-SPI alone, as a screen reader user does it: pick
an action, press Submit, name the file in the save dialog, save; then a save
that fails, its report read and closed, a save that works; then File > Quit.
No X input at all, so the same flow runs on X11 and on Wayland.
Usage: screen_reader_flow.py SAVE_FOLDER [--wayland BACKDROP_X BACKDROP_Y]"""
import hashlib
import os
import subprocess
import sys
import tempfile

import pyatspi

from atspi_client import fail, nodes, poll, press, showing, wait_for_app

BIND_FILE_SHA256 = "bfb73a216eaa9b074b3eb212f13a8f56438a65be7723c7fe1724bedb7c3952e2"
folder = sys.argv[1]
wayland = sys.argv[2:3] == ["--wayland"]
backdrop_at = [int(v) for v in sys.argv[3:5]] if wayland else None
passed = 0


def ok(what):
    global passed
    passed += 1
    print(f"ok: {what}")


def dialogs(app, name, role=pyatspi.ROLE_DIALOG):
    return [d for d in nodes(app, role, name) if showing(d)]


def bind_file_at(path):
    try:
        with open(path, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest() == BIND_FILE_SHA256
    except OSError:
        return False


def save_through_dialog(app, path):
    """Submit's action, then the save dialog answered with path."""
    submit = poll(lambda: nodes(app, pyatspi.ROLE_PUSH_BUTTON, "Submit"), "no Submit button")[0]
    press(submit)
    dialog = poll(lambda: dialogs(app, "Save As"), "no Save As dialog appeared")[0]
    field = poll(lambda: nodes(dialog, pyatspi.ROLE_TEXT, "File name:"), "no File name: field")[0]
    field.queryEditableText().setTextContents(path)
    save = poll(lambda: nodes(dialog, pyatspi.ROLE_PUSH_BUTTON, "Save"), "no Save button")[0]
    press(save)


app = wait_for_app()

# The window's content area is 439x505 below its menu bar, whatever the
# platform adds around the window.
frame = poll(lambda: nodes(app, pyatspi.ROLE_FRAME, "Created By Pemberwick"), "no window")[0]
bar = poll(lambda: nodes(frame, pyatspi.ROLE_MENU_BAR), "no menu bar")[0]
size = frame.queryComponent().getSize()
bar_height = bar.queryComponent().getSize()[1]
if (size[0], size[1] - bar_height) != (439, 505):
    fail(f"the window is {size[0]}x{size[1]} with a {bar_height}-pixel menu bar, not 439x505 below it")
ok(f"a 439x505 content area below a {bar_height}-pixel menu bar")

# The A drop-down, found by its caption.
combo = poll(lambda: [c for c in nodes(app, pyatspi.ROLE_COMBO_BOX)
                      if [t.name for r in c.getRelationSet()
                          if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                          for t in (r.getTarget(i) for i in range(r.getNTargets()))] == ["A"]],
             "no drop-down labelled A")[0]
lists = nodes(combo, pyatspi.ROLE_LIST)
if not lists:
    fail("the A drop-down has no list")


def selected_entries():
    return [e.name for e in nodes(lists[0], pyatspi.ROLE_LIST_ITEM)
            if e.getState().contains(pyatspi.STATE_SELECTED)]


def choice_is(name):
    """Opened, the list shows the chosen entry selected; closed again."""
    press(combo, "ShowMenu")
    poll(lambda: showing(lists[0]) and selected_entries() == [name],
         f"{name} is not the A drop-down's choice (selected: {selected_entries()})")
    press(combo, "ShowMenu")
    poll(lambda: not showing(lists[0]), "the list did not close again")


# Closed: selecting an entry in the drop-down's list chooses it. (Qt 6.4's
# Wayland client crashes opening a popup on a compositor without a seat, as
# a headless Weston is, so there the list stays closed.)
def a_drop_down_pixels():
    """The A drop-down as drawn on Weston's screen (content area at 11,21)."""
    shots = tempfile.mkdtemp()
    subprocess.run(["weston-screenshooter"], cwd=shots, check=True, capture_output=True)
    shot = os.path.join(shots, os.listdir(shots)[0])
    x, y = backdrop_at[0] + 11, backdrop_at[1] + 21
    return subprocess.run(["convert", shot, "-crop", f"80x23+{x}+{y}", "-depth", "8", "rgb:-"],
                          check=True, capture_output=True).stdout


reload_entry = poll(lambda: nodes(lists[0], pyatspi.ROLE_LIST_ITEM, "Reload"), "no Reload entry")[0]
before = a_drop_down_pixels() if wayland else None
press(reload_entry)
if wayland:
    poll(lambda: a_drop_down_pixels() != before, "the A drop-down still shows its old entry")
    ok("selecting Reload in the closed list chooses it (the drop-down is drawn anew)")
else:
    choice_is("Reload")
    ok("selecting Reload in the closed list chooses it")
    # Open: select "Jump" in the list, press the drop-down: Jump is chosen.
    press(combo, "ShowMenu")
    poll(lambda: showing(lists[0]), "the A drop-down's list did not open")
    jump = poll(lambda: nodes(lists[0], pyatspi.ROLE_LIST_ITEM, "Jump"), "no Jump entry")[0]
    press(jump)
    poll(lambda: selected_entries() == ["Jump"], "Jump was not selected in the list")
    press(combo, "Press")
    poll(lambda: not showing(lists[0]), "the list did not close")
    choice_is("Jump")
    ok("picked Jump in the A drop-down's open list with its Press action")

target = os.path.join(folder, "UserSettingsCode")
save_through_dialog(app, target)
poll(lambda: bind_file_at(target), f"{target} is not the 1266-byte bind file")
poll(lambda: not dialogs(app, "Save As"), "the save dialog stayed open")
ok("Submit, File name:, Save: the bind file is written")

missing = os.path.join(folder, "missing", "UserSettingsCode")
save_through_dialog(app, missing)
report = poll(lambda: dialogs(app, "padbinder", pyatspi.ROLE_ALERT), "no report of the failed save")[0]
texts = " ".join(n.name or "" for n in nodes(report, pyatspi.ROLE_LABEL))
if f"Cannot create file {missing}" not in texts or "No such file or directory" not in texts:
    fail(f"the report does not name the file and the reason: {texts!r}")
press(poll(lambda: nodes(report, pyatspi.ROLE_PUSH_BUTTON, "OK"), "no OK button on the report")[0])
poll(lambda: not dialogs(app, "padbinder", pyatspi.ROLE_ALERT), "the report stayed open")
if os.path.exists(os.path.dirname(missing)):
    fail("something was created for the missing folder")
again = os.path.join(folder, "again")
save_through_dialog(app, again)
poll(lambda: bind_file_at(again), f"{again} is not the bind file after the report")
ok("a failed save is reported with the file and the reason, OK closes it, the next save works")

quit_item = poll(lambda: nodes(app, pyatspi.ROLE_MENU_ITEM, "Quit"), "no Quit menu item")[0]
press(quit_item)
ok("File > Quit through its action")
print(f"{passed} passed, 0 failed")

#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
"""Reads the running padbinder's accessibility tree over AT-SPI, as a screen
reader would, and checks that every drop-down can be told apart."""
import sys

import pyatspi

from atspi_client import wait_for_app, walk

CAPTIONS = {"A", "B", "X", "Y", "Left Bumper", "Right Bumper", "Left Trigger",
            "Right Trigger", "Dpad Up", "Dpad Down", "Dpad Left", "Dpad Right",
            "Left Stick", "Right Stick"}
failures = []


def check(condition, what):
    print(("ok: " if condition else "FAIL: ") + what)
    if not condition:
        failures.append(what)


def labelled_by(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


app = wait_for_app()

nodes = list(walk(app))
combos = [n for n in nodes if n.getRole() == pyatspi.ROLE_COMBO_BOX]
check(len(combos) == 14, f"14 combo boxes (found {len(combos)})")
names = {c.name for c in combos}
check(names == CAPTIONS, f"each combo box is named by its gamepad control ({sorted(names)})")
check(all(labelled_by(c) == [c.name] for c in combos), "each combo box is labelled by its caption")

entries = [n for n in walk(combos[0]) if n.getRole() == pyatspi.ROLE_LIST_ITEM]
check(len(entries) == 48, f"a drop-down offers 48 entries (found {len(entries)})")
check(entries and entries[0].name == "" and entries[1].name == "Jump"
      and entries[-1].name == "Force witch spawn", "the blank entry, then Jump ... Force witch spawn")

buttons = [n.name for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
check(buttons == ["Submit"], f"one push button, Submit ({buttons})")

bars = [n for n in nodes if n.getRole() == pyatspi.ROLE_MENU_BAR]
menus = [bars[0].getChildAtIndex(i).name for i in range(bars[0].childCount)] if bars else []
check([m.replace("&", "") for m in menus] == ["File", "Edit"], f"a menu bar with File and Edit ({menus})")

passed = 7 - len(failures)
print(f"{passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)

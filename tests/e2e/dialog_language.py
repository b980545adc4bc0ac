#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
"""Presses Submit through AT-SPI and prints the names of the save dialog's
push buttons, then cancels it and quits. Usage: dialog_language.py"""
import pyatspi

from atspi_client import nodes, plain, poll, press, showing, wait_for_app

padbinder = wait_for_app()
press(poll(lambda: nodes(padbinder, pyatspi.ROLE_PUSH_BUTTON, "Submit"), "no Submit button")[0])
dialog = poll(lambda: [d for d in nodes(padbinder, pyatspi.ROLE_DIALOG) if showing(d)], "no save dialog")[0]
buttons = nodes(dialog, pyatspi.ROLE_PUSH_BUTTON)
print(" | ".join(plain(b.name) for b in buttons))
press([b for b in buttons if plain(b.name) in ("Cancel", "Abbrechen")][0])
press(poll(lambda: nodes(padbinder, pyatspi.ROLE_MENU_ITEM, "Quit"), "no Quit item")[0])

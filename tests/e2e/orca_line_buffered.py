#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
"""Runs Debian's Orca unchanged, except that its --debug-file is written line
by line: Orca opens it block-buffered, so what it has just said would reach
the file only kilobytes later, and a test reading it would wait in vain.
Usage: orca_line_buffered.py ORCA-ARGUMENTS..."""
import builtins
import runpy
import sys

arguments = sys.argv[1:]
log = arguments[arguments.index("--debug-file") + 1]
plain_open = builtins.open


def open_log_line_buffered(file, mode="r", buffering=-1, *rest, **named):
    if file == log and "w" in mode:
        buffering = 1
    return plain_open(file, mode, buffering, *rest, **named)


builtins.open = open_log_line_buffered
sys.argv = ["/usr/bin/orca"] + arguments
runpy.run_path("/usr/bin/orca", run_name="__main__")

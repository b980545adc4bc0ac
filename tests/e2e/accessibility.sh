#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Starts padbinder on a private display and session bus with accessibility
# on, and reads its tree from an independent AT-SPI client.
# Usage: accessibility.sh PROGRAM
if [ -z "${PADBINDER_IN_SESSION:-}" ]; then
    PADBINDER_IN_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_display
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_app "$1"
timeout 60 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/accessibility.py"

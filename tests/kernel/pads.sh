#!/bin/sh
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# In the real-kernel VM: the pad support against a real evdev pad made
# through uinput (tst_evdevpad), as root. Fails, never skips, when uinput
# is missing.
# Usage (by stage-init): pads.sh BUILD_DIR
build="$1"
# Without udev nothing loads evdev, which makes the pads' event nodes.
modprobe uinput 2>/dev/null
modprobe evdev 2>/dev/null
[ -w /dev/uinput ] || { echo "FAIL: the kernel has no uinput"; exit 1; }
mkdir -p /tmp/home
cd /tmp/home || exit 1
HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/home QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: \
    "$build/tests/tst_evdevpad" >/tmp/pads.log 2>&1
status=$?
cat /tmp/pads.log
if grep -q '^SKIP' /tmp/pads.log; then
    echo "FAIL: the pad test skipped on the real kernel"
    exit 1
fi
exit $status

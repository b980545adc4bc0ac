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
. /job/kernel/qt_test.sh
qt_test "$build" tst_evdevpad

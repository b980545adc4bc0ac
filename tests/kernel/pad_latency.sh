#!/bin/sh
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# In the real-kernel VM (by hand: stage.sh BUILD kernel/pad_latency.sh):
# bench/pad-wakeups on an X display (Xvfb), where it also plugs in a real
# evdev pad through uinput, and a DualSense through uhid for hid-playstation,
# and times their d-pads against the keyboard's Tab sent through XTest. A benchmark: it reports, it does not judge. The VM
# emulates its processor (about 32 times slower than this machine): the
# two are comparable with each other, not with the host's figures.
# Usage (by stage-init): pad_latency.sh BUILD_DIR
build="$1"
modprobe -a uinput evdev uhid hid_playstation 2>/dev/null
[ -w /dev/uinput ] || { echo "FAIL: the kernel has no uinput"; exit 1; }
Xvfb :7 -nolisten tcp >/tmp/xvfb.log 2>&1 &
xvfb=$!
tries=0
until [ -S /tmp/.X11-unix/X7 ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 600 ] && { echo "FAIL: Xvfb did not start: $(cat /tmp/xvfb.log)"; exit 1; }
    sleep 0.1
done
mkdir -p /tmp/home && cd /tmp/home || exit 1
HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/home QT_QPA_PLATFORM=xcb DISPLAY=:7 DBUS_SESSION_BUS_ADDRESS=disabled: \
    PADBINDER_UHID_PAD="$build/tests/kernel/uhid-pad" "$build/bench/pad-wakeups" 2
status=$?
kill "$xvfb"
exit $status

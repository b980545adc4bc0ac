#!/bin/sh
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# In the real-kernel VM: PlayStation and Switch pads made through uhid from
# their real report descriptors, taken by the kernel's own drivers
# (hid-playstation, hid-sony, hid-nintendo), against the pad support
# (tst_hidpads), as root. Fails, never skips, when uhid or a driver is
# missing.
# Usage (by stage-init): hid_pads.sh BUILD_DIR
build="$1"
# Without udev nothing loads these as a pad appears.
modprobe -a uhid evdev hid_playstation hid_sony hid_nintendo 2>/dev/null
[ -c /dev/uhid ] || { echo "FAIL: the kernel has no uhid"; exit 1; }
for driver in playstation sony nintendo; do
    [ -d /sys/bus/hid/drivers/$driver ] || { echo "FAIL: the kernel has no hid-$driver"; exit 1; }
done
. /job/kernel/qt_test.sh
qt_test "$build" tst_hidpads PADBINDER_UHID_PAD="$build/tests/kernel/uhid-pad"
status=$?
if [ "$status" -ne 0 ]; then
    echo "the kernel said:"
    dmesg | grep -i -E 'hid|playstation|input' | tail -n 20 | sed 's/^/    /'
fi
exit $status

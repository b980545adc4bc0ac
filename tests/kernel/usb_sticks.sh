#!/bin/sh
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# In the real-kernel VM: USB sticks plugged in and pulled out while a
# player saves by pad (tst_usbsticks), the host plugging and pulling them
# through QEMU's USB controller (usb_sticks.host.py), udisks2 mounting
# them by label as a desktop does. As root. Fails, never skips.
# Usage (by stage-init): usb_sticks.sh BUILD_DIR
build="$1"
fail() { echo "FAIL: $*"; exit 1; }
modprobe -a xhci_pci usb_storage uas sd_mod vfat exfat nls_cp437 nls_utf8 nls_iso8859_1 uinput evdev dm_delay 2>/dev/null
[ -w /dev/uinput ] || fail "the kernel has no uinput"
[ -d /out/requests ] || fail "no host side: stage.sh gives one to a job with a .host.py beside it"
# What a desktop runs: udev (which udisks2 reads), the system bus, udisks2,
# which makes its mount points in /media (here on a read-only root).
mount -t tmpfs media /media || fail "no /media to mount sticks in"
mount -t tmpfs run /run || fail "no /run"
/lib/systemd/systemd-udevd --daemon || fail "udev did not start"
udevadm trigger --action=add && udevadm settle
mkdir -p /run/dbus
dbus-daemon --system --fork || fail "the system bus did not start"
/usr/libexec/udisks2/udisksd --no-debug >/tmp/udisksd.log 2>&1 &
i=0
until udisksctl status >/dev/null 2>&1; do
    i=$((i + 1))
    [ "$i" -le 120 ] || fail "udisks2 did not answer in 60 s: $(tail -n3 /tmp/udisksd.log)"
    sleep 0.5
done
. /job/kernel/qt_test.sh
qt_test "$build" tst_usbsticks PADBINDER_HOST_REQUESTS=/out/requests QTEST_FUNCTION_TIMEOUT=600000
status=$?
if [ "$status" -ne 0 ]; then
    echo "the disks:"
    ls -l /sys/block /dev/sd* 2>&1 | sed 's/^/    /'
    echo "udisks2 said:"
    tail -n 20 /tmp/udisksd.log | sed 's/^/    /'
    echo "the kernel said:"
    dmesg | tail -n 20 | sed 's/^/    /'
fi
exit $status

# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Sourced by the real-kernel stage's jobs that run one of the program's
# QtTests (pads.sh, hid_pads.sh, usb_sticks.sh).
#
# qt_test BUILD_DIR TEST [NAME=VALUE...]: runs BUILD_DIR/tests/TEST as a
# player's session has it (a home and runtime folder of its own, Qt
# offscreen, no session bus), with the names given set too; prints what it
# said, and fails a test that skipped, as nothing may on the stage.
qt_test() {
    qt_build="$1" qt_name="$2"
    shift 2
    mkdir -p /tmp/home/config && chmod 700 /tmp/home
    (cd /tmp/home && env HOME=/tmp/home XDG_CONFIG_HOME=/tmp/home/config XDG_RUNTIME_DIR=/tmp/home \
        QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: "$@" "$qt_build/tests/$qt_name") \
        >"/tmp/$qt_name.log" 2>&1
    qt_status=$?
    cat "/tmp/$qt_name.log"
    if grep -q '^SKIP' "/tmp/$qt_name.log"; then
        echo "FAIL: $qt_name skipped on the real kernel"
        return 1
    fi
    return $qt_status
}

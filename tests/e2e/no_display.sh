#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The built program where no GUI can start: each case ends with status 1
# (never a signal) and one line on standard error, the program's own,
# naming the cause: none of Qt's warnings before it, nor its advice to
# reinstall. Usage: no_display.sh PROGRAM
set -euo pipefail
program="$1"
# Whatever displays this machine runs, none answers here: a network
# namespace of the test's own (X's abstract sockets are per namespace) and
# an empty folder over X's socket folder, in a mount namespace of its own.
# As a user without privileges, in a user namespace too.
if [ -z "${PADBINDER_NO_DISPLAY_HERE:-}" ]; then
    for flags in "--net --mount" "--user --map-root-user --net --mount"; do
        # shellcheck disable=SC2086
        if unshare $flags true 2>/dev/null; then
            # shellcheck disable=SC2086
            exec env PADBINDER_NO_DISPLAY_HERE=1 unshare $flags -- bash -c '
                if [ -d /tmp/.X11-unix ]; then mount -t tmpfs tmpfs /tmp/.X11-unix; fi
                exec "$0" "$@"' "$0" "$@"
        fi
    done
    echo "FAIL: no namespace of its own could be made (unshare)"
    exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime" DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0

# expect CASE CAUSE VAR=VALUE...: runs the program with only the given
# display variables and checks how it ended.
expect() {
    local name="$1" cause="$2" status=0
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" \
        timeout 20 "$program" >"$work/out" 2>"$work/err" || status=$?
    local problem=""
    if [ "$status" -ne 1 ]; then
        problem="status $status, not 1"
    elif ! grep -qF "padbinder: cannot open a display: $cause" "$work/err"; then
        problem="no line naming the cause \"$cause\""
    elif [ "$(wc -l <"$work/err")" -ne 1 ]; then
        problem="more than the one line on standard error"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL: $name: $problem; stderr was:"
        sed 's/^/    /' "$work/err"
        failures=$((failures + 1))
    else
        echo "ok: $name: $(tail -n1 "$work/err")"
    fi
}

expect "no display variable" "no X11 or Wayland session found"
# A display number nothing listens on, here.
expect "an X11 display that does not answer" 'the X11 display ":87" does not answer' DISPLAY=:87
expect "a Wayland socket that is not there" 'the Wayland display "padbinder-none"' WAYLAND_DISPLAY=padbinder-none
expect "a platform plugin that cannot load" 'the Qt platform plugin "nosuch"' QT_QPA_PLATFORM=nosuch DISPLAY=:87
# Without XDG_RUNTIME_DIR libwayland writes a line of its own while Qt tries.
expect "Wayland asked for, no XDG_RUNTIME_DIR" 'the Qt platform plugin "wayland"' -u XDG_RUNTIME_DIR \
    QT_QPA_PLATFORM=wayland
expect "a Wayland socket, no XDG_RUNTIME_DIR" 'the Wayland display "padbinder-none"' -u XDG_RUNTIME_DIR \
    WAYLAND_DISPLAY=padbinder-none

echo "$((6 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The whole task through the accessibility bus alone (screen_reader_flow.py),
# on a private X display or, with --wayland, a private headless Weston.
# Usage: screen_reader.sh [--wayland] PROGRAM
if [ -z "${PADBINDER_IN_SESSION:-}" ]; then
    PADBINDER_IN_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
here="$(dirname "${BASH_SOURCE[0]}")"
platform=x11
if [ "${1:-}" = "--wayland" ]; then
    platform=wayland
    shift
fi
program="$1"

# The dialog keeps its own settings file; keep it in the test's folder.
export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$WORK/saves"

if [ "$platform" = wayland ]; then
    start_weston
    export QT_QPA_PLATFORM=wayland
else
    start_display
fi
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$WORK/app.out" 2>"$WORK/app.err" &
APP_PID=$!

if [ "$platform" = wayland ]; then
    # Qt draws its own title bar on Wayland; the backdrop is still drawn 1:1
    # in the content area.
    deadline=$((SECONDS + 15))
    until screenshot_weston "$WORK/wayland.png" \
        && /usr/bin/python3 "$here/find_backdrop.py" "$WORK/wayland.png" "$(dirname "$program")/../Resources/p.png" \
            >"$WORK/backdrop-at"; do
        kill -0 "$APP_PID" 2>/dev/null || fail "the program exited on Wayland: $(cat "$WORK/app.err")"
        [ "$SECONDS" -ge "$deadline" ] && fail "no backdrop on the Wayland screen: $(cat "$WORK/backdrop-at")"
        sleep 0.2
    done
    echo "ok: the backdrop is drawn 1:1 at $(cat "$WORK/backdrop-at") on Weston's screen"
fi

# shellcheck disable=SC2046 # the backdrop's X and Y, on Wayland
timeout 120 /usr/bin/python3 "$here/screen_reader_flow.py" "$WORK/saves" \
    $([ "$platform" = wayland ] && echo --wayland $(cat "$WORK/backdrop-at")) \
    || fail "the screen-reader flow failed on $platform; the program said: $(cat "$WORK/app.err")"
expect_app_exit "File > Quit through AT-SPI on $platform"
echo "ok: the program ended with status 0"

# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Helpers for the tests that run what ships for Windows under Wine on a
# real X display, on top of the real-window helpers. Sourced.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

# A Wine prefix and a home of the test's own, in its work folder; no
# window of Wine's debugger, and winemenubuilder off (Wine would copy
# Start-menu entries into the Unix desktop's menus).
export HOME="$WORK/home" WINEPREFIX="$WORK/wine" WINEDEBUG=-all \
       WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d"
mkdir -p "$HOME"
wine() { /usr/lib/wine/wine64 "$@"; }

# One Wine server for the whole test, kept running (-p): a server that ends
# when its last program does can be ending just as the next one starts,
# which then finds the server's folder gone. Stopped and waited for before
# the prefix goes, so that no server outlives it.
stop_wine() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
trap 'stop_program; stop_wine; cleanup' EXIT

# start_wine: the display, the server and the prefix made.
start_wine() {
    start_display
    mkdir -p "$WINEPREFIX" && wineserver -p
    wine wineboot -i >"$WORK/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -n 5 "$WORK/wineboot.log")"
}

# The program's first visible window, once there (for poll); whether the
# program started in the background (APP_PID) has ended.
main_window() { xdotool search --onlyvisible --class 'padbinder' | head -n1; }
ended() { ! kill -0 "$APP_PID" 2>/dev/null; }

# launch EXE: the program started in the background (APP_PID), its output
# in $WORK/app.out and app.err, and its window waited for.
launch() {
    wine "$1" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
    poll 60 main_window || fail "no window came up: $(tail -n 5 "$WORK/app.err")"
}

# quit WINDOW: Ctrl+Q there, and the program's end waited for; its exit
# status in STATUS.
quit() {
    xdotool windowfocus --sync "$1"
    xdotool key ctrl+q
    poll 30 ended || fail "Ctrl+Q did not end the program"
    STATUS=0
    wait "$APP_PID" || STATUS=$?
    APP_PID=""
}

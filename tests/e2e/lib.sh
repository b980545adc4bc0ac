# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Helpers for the tests that drive the real program on a real X display.
# Sourced. Every wait is a bounded poll.

set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1 # the clients write nothing into the source tree
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}" # no bus auto-launch
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
# Qt's own dialogs unless a test asks for a desktop's (the session's desktop
# would otherwise choose).
unset XDG_CURRENT_DESKTOP QT_QPA_PLATFORMTHEME

# sha256 of the 1266-byte bind file.
BIND_FILE_SHA256=bfb73a216eaa9b074b3eb212f13a8f56438a65be7723c7fe1724bedb7c3952e2

WORK="$(mktemp -d)"
XVFB_PID=""
WESTON_PID=""
APP_PID=""

# stop_program: ends the program if it still runs.
stop_program() {
    if [ -n "$APP_PID" ]; then
        kill "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
        APP_PID=""
    fi
}

cleanup() {
    stop_program
    # Waited for, so that the next run cannot meet this server on its way out.
    local server
    for server in "$XVFB_PID" "$WESTON_PID"; do
        [ -n "$server" ] || continue
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    done
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# pass WHAT: one check passed; the count goes into the closing line.
passed=0
pass() {
    echo "ok: $*"
    passed=$((passed + 1))
}

# show_windows: the program's windows, where the keyboard is and what the
# program said last, for a step that failed.
show_windows() {
    local w
    echo "  windows:"
    for w in $(xdotool search --onlyvisible --class padbinder 2>/dev/null); do
        echo "    $w \"$(xdotool getwindowname "$w")\""
    done
    echo "  the X input focus: $(xdotool getwindowfocus 2>/dev/null)" \
        "\"$(xdotool getwindowfocus getwindowname 2>/dev/null || echo none)\""
    echo "  the program said: $(tail -n 5 "$WORK/app.err" 2>/dev/null | tr '\n' ' ')"
}

# poll SECONDS COMMAND...: retries COMMAND every 50 ms until it succeeds.
poll() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

# has_bind_file_size FILE: whether FILE holds 1266 bytes, as the bind file
# does (for poll; the bytes are checked once it is in place).
has_bind_file_size() { [ "$(stat -c %s "$1" 2>/dev/null)" = 1266 ]; }

# is_bind_file FILE: whether FILE holds exactly the bind file.
is_bind_file() {
    [ "$(sha256sum <"$1" 2>/dev/null | cut -d' ' -f1)" = "$BIND_FILE_SHA256" ]
}

# windows_at_least N TITLE: whether N or more visible X windows are called
# TITLE (for poll).
windows_at_least() {
    [ "$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | wc -l)" -ge "$1" ]
}

# none TITLE: whether no visible window is called TITLE (for poll).
none() { ! windows_at_least 1 "$1"; }

# keeps_focus WINDOW: gives WINDOW the keyboard (X focus, as a window
# manager would) and says whether it still has it a moment later: with no
# window manager, a program still busy activating another of its windows
# can take it back, and the next keys would go there.
keeps_focus() {
    xdotool windowfocus --sync "$1" 2>/dev/null || return 1
    sleep 0.3
    [ "$(xdotool getwindowfocus)" = "$1" ]
}

# give_keyboard WINDOW: gives WINDOW the keyboard and waits until it keeps it.
give_keyboard() {
    poll 5 keeps_focus "$1" || fail "\"$(xdotool getwindowname "$1" 2>/dev/null)\" does not keep the keyboard;" \
        "it is with \"$(xdotool getwindowfocus getwindowname 2>/dev/null || echo none)\""
}

# focus_dialog TITLE N: the id of the Nth visible window called TITLE, once
# it is up, given the keyboard as a window manager gives a new window. A key
# sent as soon as a window is mapped can reach the window below it: without
# a window manager the X focus moves only when the program asks for it.
focus_dialog() {
    poll 10 windows_at_least "$2" "$1" || { show_windows; fail "no window \"$1\" came up"; }
    local id
    id="$(xdotool search --onlyvisible --name "^$1\$" | tail -n1)"
    give_keyboard "$id"
    echo "$id"
}

# save_key: Ctrl+S in the main window; waits for the save dialog and gives
# it the keyboard.
save_key() {
    xdotool windowfocus --sync "$WID"
    xdotool key ctrl+s
    focus_dialog 'Save As' 1 >/dev/null
}

# What a path and Return in the save dialog can lead to besides a save (for
# poll): the replace question over the dialog, or, the dialog gone, the
# report of a failed save. Qt's completion list is also called "padbinder".
asked() { windows_at_least 2 'Save As'; }
reported() { none 'Save As' && windows_at_least 1 padbinder; }

# save_through_dialog OPEN PATH CHECK...: runs OPEN, a command that opens the
# save dialog and gives it the keyboard; types PATH into the name field,
# presses Return and waits until CHECK holds. Qt's dialog, typed into at
# xdotool's speed, now and then is left with its completion list open and
# the path not taken (seen about once in 150 saves, more on a loaded
# machine); what was on the screen is then shown, the dialogs closed, and
# the whole step tried once more. A dialog that took the path and closed
# with nothing to show for it is a fault of the program: never tried again.
save_through_dialog() {
    local open="$1" path="$2" attempt deadline
    shift 2
    for attempt in 1 2; do
        "$open"
        xdotool type --delay 2 "$path"
        xdotool key Return
        poll 10 "$@" && return 0
        # The dialog took the path and closed, and still nothing came of
        # it: the program's fault, which a second try must not hide.
        if ! windows_at_least 1 'Save As'; then
            echo "the save dialog closed on the path, and then nothing: no retry"
            show_windows
            return 1
        fi
        echo "note: the path and Return did not take (try $attempt of 2):"
        show_windows
        # Escape closes the completion list, then the dialog.
        deadline=$((SECONDS + 10))
        while windows_at_least 1 'Save As' && [ "$SECONDS" -lt "$deadline" ]; do
            keeps_focus "$(xdotool search --onlyvisible --name '^Save As$' | tail -n1)" || true
            xdotool key Escape
            sleep 0.3
        done
    done
    return 1
}

# Starts Xvfb on a free display and exports DISPLAY.
start_display() {
    local number="$WORK/display"
    # -noreset: otherwise the server resets when its last client (the poll
    # below) leaves, and refuses the program if it connects just then.
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$number" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    poll 10 test -s "$number" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -n1 "$number")"
    poll 10 xdpyinfo || fail "display $DISPLAY does not answer"
}

# Starts a private headless Weston, in a runtime folder of its own, and
# exports WAYLAND_DISPLAY; DISPLAY is unset so nothing reaches X by mistake.
start_weston() {
    export XDG_RUNTIME_DIR="$WORK/wayland-runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY=padbinder-test
    unset DISPLAY
    # --debug lets weston-screenshooter take pictures.
    weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" \
        --width=1024 --height=768 --idle-time=0 --debug >"$WORK/weston.log" 2>&1 &
    WESTON_PID=$!
    poll 15 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" \
        || fail "Weston did not start: $(tail -n 20 "$WORK/weston.log")"
}

# screenshot_weston FILE: the whole Weston output, as a PNG.
screenshot_weston() {
    local shots="$WORK/shots"
    rm -rf "$shots" && mkdir -p "$shots"
    (cd "$shots" && weston-screenshooter >/dev/null 2>&1) || fail "weston-screenshooter failed"
    poll 5 bash -c "ls '$shots'/*.png" || fail "weston-screenshooter wrote no picture"
    mv "$shots"/*.png "$1"
}

# start_app PROGRAM [ARGS...]: starts it and waits for its window; sets
# APP_PID and WID.
start_app() {
    launch_app "$@"
    xdotool windowfocus --sync "$WID"
}

# launch_app PROGRAM...: start_app without giving the window the keyboard.
launch_app() {
    "$@" >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
    wait_for_window 15
}

# wait_for_window SECONDS: waits that long at most for the program's window,
# while APP_PID runs; sets WID.
wait_for_window() {
    WID=""
    local deadline=$((SECONDS + $1))
    while [ -z "$WID" ]; do
        WID="$(xdotool search --onlyvisible --name '^Created By Pemberwick$' 2>/dev/null | head -n1 || true)"
        kill -0 "$APP_PID" 2>/dev/null || fail "the program exited: $(cat "$WORK/app.err")"
        [ "$SECONDS" -ge "$deadline" ] && fail "no window appeared: $(cat "$WORK/app.err")"
        [ -z "$WID" ] && sleep 0.05
    done
    return 0
}

# window_changed [AREA...]: whether the window now differs from the shot
# $WORK/before.png, in each AREA (WxH+X+Y) given, else anywhere (for poll).
window_changed() {
    import -window "$WID" "$WORK/after.png" 2>/dev/null || return 1
    local areas=("$@") area diff
    [ ${#areas[@]} -gt 0 ] || areas=("")
    for area in "${areas[@]}"; do
        diff="$(compare -metric AE <(convert "$WORK/before.png" ${area:+-crop "$area"} png:-) \
            <(convert "$WORK/after.png" ${area:+-crop "$area"} png:-) null: 2>&1 || true)"
        [ "${diff%% *}" != 0 ] || return 1
    done
}

# pixel X Y: the window's pixel as "R G B", each 0 to 255.
pixel() {
    import -window "$WID" png:- 2>/dev/null \
        | convert png:- -crop "1x1+$1+$2" -format '%[fx:int(255*r+.5)] %[fx:int(255*g+.5)] %[fx:int(255*b+.5)]' info:
}

# expect_app_exit WHAT: the program ends, with status 0, after WHAT.
expect_app_exit() {
    local deadline=$((SECONDS + 10))
    while kill -0 "$APP_PID" 2>/dev/null; do
        [ "$SECONDS" -ge "$deadline" ] && fail "the program did not end after $1"
        sleep 0.05
    done
    local status=0
    wait "$APP_PID" || status=$?
    APP_PID=""
    [ "$status" -eq 0 ] || fail "$1 ended the program with status $status: $(tail -n 30 "$WORK/app.err" 2>/dev/null)"
}

# stop_app_with_keys KEYS: sends KEYS to the focused window and expects the
# program to end with status 0.
stop_app_with_keys() {
    xdotool windowfocus --sync "$WID"
    xdotool key "$@"
    expect_app_exit "$*"
}

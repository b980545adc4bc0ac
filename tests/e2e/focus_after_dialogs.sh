#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The window is active when it first shows, and again after each dialog it
# opened closes: the save dialog, its replace question (No goes back to the
# dialog, Yes to the window) and the report of a failed save. Driven by the
# keyboard alone, which goes where the X input focus is: the test never
# hands the focus to the window itself. Without a window manager (as in a
# kiosk session) by default; with openbox given --openbox; with GNOME's
# platform theme, whose save dialog is GTK's, given --gtk; with the desktop
# portal's dialog (xdg-desktop-portal and its GTK backend, another process,
# on a session bus of the test's own), given --portal.
# Usage: focus_after_dialogs.sh PROGRAM [--openbox | --gtk | --portal]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
program="$1"
with_wm="${2:-}"
export XDG_CONFIG_HOME="$WORK/config"
target="$WORK/saves/UserSettingsCode"
mkdir -p "$WORK/saves"

WM_PID=""
BUS_PID=""
stop_wm() { [ -z "$WM_PID" ] || { kill "$WM_PID" 2>/dev/null || true; wait "$WM_PID" 2>/dev/null || true; }; }
# The portal's services end with their bus; the document portal's FUSE
# mount may outlive it.
stop_bus() {
    [ -n "$BUS_PID" ] || return 0
    kill "$BUS_PID" 2>/dev/null || true
    fusermount3 -u -z "$XDG_RUNTIME_DIR/doc" 2>/dev/null || true
}
trap 'stop_wm; stop_bus; cleanup' EXIT

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# expect_active WINDOW AFTER: WINDOW gets the X input focus within 5 s.
expect_active() {
    poll 5 has_focus "$1" || { show_windows; fail "after $2 the window \"$(xdotool getwindowname "$1")\" did not get the keyboard back"; }
}

# open_save: Ctrl+S once the window has the keyboard back (the first time
# it is given it); waits for the save dialog, gives it the keyboard and
# keeps its id in save_as.
save_as=""
open_save() {
    expect_active "$WID" "the dialogs closed"
    xdotool key ctrl+s
    save_as="$(focus_dialog 'Save As' 1)"
}

start_display
if [ "$with_wm" = --openbox ]; then
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    poll 10 wm_up || fail "openbox did not start: $(cat "$WORK/openbox.log")"
fi
if [ "$with_wm" = --gtk ]; then
    export QT_QPA_PLATFORMTHEME=gtk3 XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=memory
fi
if [ "$with_wm" = --portal ]; then
    # The portal picks its GTK backend for GNOME; D-Bus starts both on
    # demand, with this bus's environment (the display among it).
    export QT_QPA_PLATFORMTHEME=xdgdesktopportal XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=memory
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=1)" || fail "no D-Bus session bus"
    export DBUS_SESSION_BUS_ADDRESS="${bus%%$'\n'*}"
    BUS_PID="${bus##*$'\n'}"
fi
launch_app "$program"
expect_active "$WID" "start-up"
give_keyboard "$WID"
pass "shown: the window has the keyboard"

if [ "$with_wm" = --gtk ] || [ "$with_wm" = --portal ]; then
    # GTK's save dialog, in this process or in the portal's: Qt is not told
    # where the keyboard goes when it closes.
    # GTK's dialog has no title; it takes the keyboard as it maps.
    xdotool key ctrl+s
    dialog_has_it() {
        local focus
        focus="$(xdotool getwindowfocus 2>/dev/null)" && [ "$focus" != "$WID" ] \
            && [ -z "$(xdotool getwindowname "$focus" 2>/dev/null)" ] && xwininfo -id "$focus" | grep -q IsViewable
    }
    poll 20 dialog_has_it || { show_windows; fail "GTK's save dialog did not come up with the keyboard"; }
    gtk_dialog="$(xdotool getwindowfocus)"
    dialog="GTK's save dialog"
    if [ "$with_wm" = --portal ]; then
        dialog="the portal's save dialog"
        xprop -id "$gtk_dialog" WM_CLASS | grep -q '"xdg-desktop-portal-gtk"' \
            || fail "the save dialog is not the portal's: $(xprop -id "$gtk_dialog" WM_CLASS)"
    fi
    xdotool key Escape
    dialog_gone() { ! xwininfo -id "$gtk_dialog" 2>/dev/null | grep -q IsViewable; }
    poll 10 dialog_gone || { show_windows; fail "$dialog did not close"; }
    expect_active "$WID" "Escape in $dialog"
    pass "$dialog closed: the window has the keyboard"
    stop_app_with_keys ctrl+q
    echo "$passed passed, 0 failed"
    exit 0
fi

# The save dialog, closed with Escape.
open_save
xdotool key Escape
expect_active "$WID" "Escape in the save dialog"
pass "the save dialog closed: the window has the keyboard"

# The report of a save that failed, closed with Return.
save_through_dialog open_save "$WORK/missing/UserSettingsCode" reported ||
    fail "no report for a missing folder"
focus_dialog padbinder 1 >/dev/null
xdotool key Return
expect_active "$WID" "Return in the report"
pass "the report closed: the window has the keyboard"

# The replace question: No goes back to the save dialog, Yes to the window.
printf 'old' >"$target"
save_through_dialog open_save "$target" asked || fail "no replace question for $target"
focus_dialog 'Save As' 2 >/dev/null
xdotool key Escape # No, the default answer
expect_active "$save_as" "No in the replace question"
pass "No in the replace question: the save dialog has the keyboard"
xdotool key Return
focus_dialog 'Save As' 2 >/dev/null
xdotool key alt+y
expect_active "$WID" "Yes in the replace question"
# The window is given the keyboard as the dialog hides, before the save
# that follows has written: wait for the file.
poll 10 is_bind_file "$target" || { show_windows; fail "Yes did not save the bind file: $(stat -c %s "$target") bytes"; }
pass "Yes in the replace question: saved, and the window has the keyboard"

stop_app_with_keys ctrl+q
echo "$passed passed, 0 failed"

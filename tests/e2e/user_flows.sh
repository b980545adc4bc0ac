#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The built program in a real window, driven by keyboard and mouse from
# outside as a user would: pick actions, save through the real dialog, save
# over the file, cancel, fail to save, and quit both ways.
# Usage: user_flows.sh PROGRAM
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
program="$1"

# wait_gone TITLE: waits until no window called TITLE is shown.
wait_gone() {
    poll 10 none "$1" || fail "the \"$1\" window stayed open"
}

# click_content X Y: clicks a point of the content area (below the menu bar).
click_content() {
    xdotool mousemove --window "$WID" "$1" "$(($2 + MENUBAR))" click 1
}

# submit: presses Submit, gives the save dialog the keyboard and selects its
# name field's text, which the path then replaces.
submit() {
    click_content 326 482
    focus_dialog 'Save As' 1 >/dev/null
    xdotool key ctrl+a
}

# A drop-down's open list is a window of its own.
visible_windows() { xdotool search --onlyvisible --class padbinder 2>/dev/null | wc -l; }
list_open() { [ "$(visible_windows)" -ge 2 ]; }
list_closed() { [ "$(visible_windows)" -eq 1 ]; }

# expect_bind_file PATH: waits for the bind file to be in place there (the
# new file replaces any old one in one step).
expect_bind_file() {
    poll 10 has_bind_file_size "$1" \
        || fail "$1 has $(stat -c %s "$1" 2>/dev/null || echo no) bytes, not 1266"
    wait_gone 'Save As'
    is_bind_file "$1" || fail "$1 is not the bind file"
}

start_display
mkdir -p "$WORK/saves"
cd "$WORK"

# --- The window.
start_app "$program"
read -r width height < <(xwininfo -id "$WID" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
MENUBAR=$((height - 505))
[ "$width" = 439 ] || fail "the window is $width wide, not 439"
[ "$MENUBAR" -ge 10 ] && [ "$MENUBAR" -le 60 ] || fail "no menu bar above a 505-high content area (height $height)"
[ "$(xdotool getwindowname "$WID")" = "Created By Pemberwick" ] || fail "wrong title"
pass "window: title, 439x505 content area below a ${MENUBAR}-pixel menu bar"

# --- Pick actions: one drop-down by keyboard, one by mouse.
import -window "$WID" "$WORK/before.png"
xdotool key Down Down # the first drop-down in tab order has the focus
click_content 135 32 # the B drop-down opens
poll 5 list_open || fail "a click on the B drop-down opened no list"
xdotool key Down Down Down Return
poll 5 list_closed || fail "Return left the list open"
poll 5 window_changed "80x23+265+$((67 + MENUBAR))" "80x23+95+$((21 + MENUBAR))" \
    || fail "the drop-downs picked by keyboard and mouse did not change"
pass "picked actions in two drop-downs by keyboard and mouse"

# --- Keyboard only: Tab to the next drop-down in tab order (X after B), open
# its list with Space, pick with Down and Return.
import -window "$WID" "$WORK/before.png"
xdotool key Tab space
poll 5 list_open || fail "Space opened no list"
xdotool key Down Down Return
poll 5 list_closed || fail "Return left the list open"
poll 5 window_changed "80x23+10+$((67 + MENUBAR))" || fail "Tab, Space, Down, Return did not pick in the X drop-down"
pass "Tab reaches the next drop-down, which opens and picks by keyboard"

# --- Save through the real dialog; no extension is added.
save_through_dialog submit "$WORK/saves/UserSettingsCode" has_bind_file_size "$WORK/saves/UserSettingsCode" || true
expect_bind_file "$WORK/saves/UserSettingsCode"
[ "$(ls "$WORK/saves")" = UserSettingsCode ] || fail "unexpected files: $(ls "$WORK/saves")"
pass "saved the 1266-byte bind file as UserSettingsCode"

# --- Save again over it: the dialog asks, the answer is yes.
printf 'old' >"$WORK/saves/UserSettingsCode"
save_through_dialog submit "$WORK/saves/UserSettingsCode" asked || fail "no question before replacing the file"
focus_dialog 'Save As' 2 >/dev/null # the "already exists" question
xdotool key alt+y
expect_bind_file "$WORK/saves/UserSettingsCode"
pass "saved over the file: 1266 bytes again"

# --- Cancel writes nothing.
stamp="$(stat -c %Y.%s "$WORK/saves/UserSettingsCode")"
submit
xdotool key Escape
wait_gone 'Save As'
[ "$(ls "$WORK/saves")" = UserSettingsCode ] || fail "cancel left files: $(ls "$WORK/saves")"
[ "$(stat -c %Y.%s "$WORK/saves/UserSettingsCode")" = "$stamp" ] || fail "cancel touched the file"
pass "cancel writes nothing"

# --- A folder that does not exist: one report, and the program goes on.
save_through_dialog submit "$WORK/missing/UserSettingsCode" reported || fail "no report for a missing folder"
focus_dialog padbinder 1 >/dev/null
xdotool key Return
wait_gone padbinder
[ ! -e "$WORK/missing" ] || fail "something was created for a missing folder"
grep -q "Cannot create file $WORK/missing/UserSettingsCode" "$WORK/app.err" \
    || fail "the report does not name the file: $(cat "$WORK/app.err")"
save_through_dialog submit "$WORK/saves/again" has_bind_file_size "$WORK/saves/again" || true
expect_bind_file "$WORK/saves/again"
pass "a save into a missing folder is reported and the program stays usable"

# --- Quit: Ctrl+Q.
stop_app_with_keys ctrl+q
pass "Ctrl+Q ends the program with status 0"

# --- Quit: File > Quit with the mouse. Started with arguments, even Qt's own
# -platform: the program reads none, so its window is still on this display.
start_app "$program" -platform offscreen --help UserSettingsCode
xdotool mousemove --window "$WID" 20 8 click 1 # File
poll 5 list_open || fail "a click on File opened no menu"
xdotool mousemove --window "$WID" 40 $((MENUBAR + 14)) click 1 # Quit, its first item
expect_app_exit "File > Quit"
pass "command-line arguments are ignored; File > Quit ends the program with status 0"

echo "$passed passed, 0 failed"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The whole task from the keyboard alone, on a real X display: not one mouse
# event. Tab to a drop-down, pick with the arrows, Ctrl+S, name the file,
# Return; save over it; cancel with Escape; Ctrl+Q.
# Usage: keyboard_only.sh PROGRAM
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
program="$1"

export XDG_CONFIG_HOME="$WORK/config"
target="$WORK/saves/UserSettingsCode"
mkdir -p "$WORK/saves"
passed=0

pass() {
    echo "ok: $*"
    passed=$((passed + 1))
}

# none TITLE: whether no visible window is called TITLE (for poll).
none() { ! windows_at_least 1 "$1"; }

# save_key: Ctrl+S in the main window; waits for the save dialog and gives
# it the keyboard (X focus, as a window manager would).
save_key() {
    xdotool windowfocus --sync "$WID"
    xdotool key ctrl+s
    poll 10 windows_at_least 1 'Save As' || fail "Ctrl+S opened no save dialog"
    xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^Save As$' | head -n1)"
}

# completion_closed: whether no list of the program's is open (the name
# field's completion list is a window of its own, placed by the program).
completion_closed() {
    local w
    for w in $(xdotool search --onlyvisible --class padbinder); do
        ! xwininfo -id "$w" | grep -q 'Override Redirect State: *yes' || return 1
    done
}

# return_until CMD...: Return in the save dialog once the name's completion
# list has closed, until CMD holds. While the list is open, Return only
# closes it (the file system is listed in the background, so the list can
# still be open for a moment after the last key); a person then presses
# Return again, and so does this, once, if the dialog is still waiting.
return_until() {
    local attempt
    for attempt in 1 2; do
        poll 10 completion_closed || fail "the name field's completion list stayed open"
        xdotool key Return
        poll 5 "$@" && return 0
        [ "$(xdotool search --onlyvisible --name '^Save As$' | wc -l)" = 1 ] || break
        echo "note: Return closed only the completion list; pressed again"
    done
    return 1
}

has_bind_file_size() { [ "$(stat -c %s "$target" 2>/dev/null)" = 1266 ]; }

expect_bind_file() {
    poll 10 has_bind_file_size || fail "$target has $(stat -c %s "$target" 2>/dev/null || echo no) bytes, not 1266"
    is_bind_file "$target" || fail "$target is not the bind file"
    poll 10 none 'Save As' || fail "the save dialog stayed open"
}

start_display
start_app "$program"

# Tab moves from the first drop-down to the next; Down picks its next entry.
import -window "$WID" "$WORK/before.png"
xdotool key Tab Down Down
sleep 0.3
import -window "$WID" "$WORK/after.png"
[ "$(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1 || true)" != 0 ] \
    || fail "Tab, Down, Down changed nothing in the window"
pass "Tab reaches a drop-down and the arrows pick an entry"

# Ctrl+S: the dialog's name field has the focus with the suggested name
# selected, so typing replaces it.
save_key
xdotool type --delay 2 "$target"
return_until has_bind_file_size || true
expect_bind_file
pass "Ctrl+S, a typed path and Return save the 1266-byte bind file"

# Again onto the same name: the replace question is answered from the keys.
printf 'old' >"$target"
save_key
xdotool type --delay 2 "$target"
return_until windows_at_least 2 'Save As' || fail "no question before replacing the file"
xdotool key alt+y
expect_bind_file
pass "Ctrl+S onto the same name: Alt+Y answers the question, 1266 bytes again"

# Escape in the dialog writes nothing.
stamp="$(stat -c %Y.%s "$target")"
save_key
xdotool key Escape
poll 10 none 'Save As' || fail "Escape left the dialog open"
[ "$(ls "$WORK/saves")" = UserSettingsCode ] || fail "Escape left files: $(ls "$WORK/saves")"
[ "$(stat -c %Y.%s "$target")" = "$stamp" ] || fail "Escape touched the file"
pass "Escape in the dialog writes nothing"

stop_app_with_keys ctrl+q
pass "Ctrl+Q ends the program with status 0"
echo "$passed passed, 0 failed"

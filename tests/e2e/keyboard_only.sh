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

# none TITLE: whether no visible window is called TITLE (for poll).
none() { ! windows_at_least 1 "$1"; }

# save_key: Ctrl+S in the main window; waits for the save dialog and gives
# it the keyboard.
save_key() {
    xdotool windowfocus --sync "$WID"
    xdotool key ctrl+s
    poll 10 windows_at_least 1 'Save As' || fail "Ctrl+S opened no save dialog"
    give_keyboard "$(xdotool search --onlyvisible --name '^Save As$' | head -n1)"
}

# seen: what the screen and the program showed, for a step that failed.
seen() {
    local shot="$WORK/seen-$SECONDS.png"
    show_windows
    echo "  saves: $(ls -la "$WORK/saves" | tail -n +2 | tr '\n' ';')"
    import -window root "$shot" 2>/dev/null && echo "  screenshot: $shot"
}

# save_as CMD...: Ctrl+S, the target's path typed into the dialog's name
# field, Return; then waits until CMD holds. On a loaded machine the keys can
# race Qt giving the new dialog its keyboard; so a step that did not take is
# shown (seen), its dialog closed, and the whole step tried once more. A real
# fault fails both times.
save_as() {
    local attempt
    for attempt in 1 2; do
        save_key
        xdotool type --delay 2 "$target"
        xdotool key Return
        poll 10 "$@" && return 0
        echo "note: Ctrl+S, the path and Return did not take (try $attempt of 2):"
        seen
        local deadline=$((SECONDS + 10))
        while windows_at_least 1 'Save As' && [ "$SECONDS" -lt "$deadline" ]; do
            keeps_focus "$(xdotool search --onlyvisible --name '^Save As$' | tail -n1)" || true
            xdotool key Escape
            sleep 0.3
        done
    done
    return 1
}

has_bind_file_size() { [ "$(stat -c %s "$target" 2>/dev/null)" = 1266 ]; }

expect_bind_file() {
    poll 10 has_bind_file_size || { seen; fail "$target has $(stat -c %s "$target" 2>/dev/null || echo no) bytes, not 1266"; }
    is_bind_file "$target" || fail "$target is not the bind file"
    poll 10 none 'Save As' || fail "the save dialog stayed open"
}

start_display
start_app "$program"

# Tab moves from the first drop-down to the next; Down picks its next entry.
import -window "$WID" "$WORK/before.png"
xdotool key Tab Down Down
poll 5 window_changed || fail "Tab, Down, Down changed nothing in the window"
pass "Tab reaches a drop-down and the arrows pick an entry"

# Ctrl+S: the dialog's name field has the focus with the suggested name
# selected, so typing replaces it.
save_as has_bind_file_size || true
expect_bind_file
pass "Ctrl+S, a typed path and Return save the 1266-byte bind file"

# Again onto the same name: the replace question is answered from the keys.
printf 'old' >"$target"
save_as windows_at_least 2 'Save As' || fail "no question before replacing the file"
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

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

# seen: what the screen and the program showed, for a step that failed.
seen() {
    local shot="$WORK/seen-$SECONDS.png"
    show_windows
    echo "  saves: $(ls -la "$WORK/saves" | tail -n +2 | tr '\n' ';')"
    import -window root "$shot" 2>/dev/null && echo "  screenshot: $shot"
}

expect_bind_file() {
    poll 10 has_bind_file_size "$target" || { seen; fail "$target has $(stat -c %s "$target" 2>/dev/null || echo no) bytes, not 1266"; }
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
save_through_dialog save_key "$target" has_bind_file_size "$target" || true
expect_bind_file
pass "Ctrl+S, a typed path and Return save the 1266-byte bind file"

# Again onto the same name: the replace question is answered from the keys.
printf 'old' >"$target"
save_through_dialog save_key "$target" asked || fail "no question before replacing the file"
focus_dialog 'Save As' 2 >/dev/null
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

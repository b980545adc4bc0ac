#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The shipped Windows program, unpacked from its zip into a folder with
# spaces in its name, under Wine on a real X display, by the keyboard:
# the window, Ctrl+S and a path typed into Windows' own save dialog (Wine's),
# the 1266 bytes with the bind file's SHA-256, a save over that file, a
# save refused (a read-only file) reported with the file and the reason
# and the old file left as it was, and Ctrl+Q ending with status 0. In a
# Wine prefix of its own with nothing of the build's: the zip alone must
# hold what the program needs.
# Usage: program.sh ZIP
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
zip="$1"
mkdir -p "$WORK/saves"

start_wine
folder="$WORK/Program Files (test)"
mkdir -p "$folder" && (cd "$folder" && unzip -q "$zip")
exe="$(ls "$folder"/*/bin/padbinder.exe)"
target="$WORK/saves/UserSettingsCode"
winpath="$(wine winepath -w "$target" 2>/dev/null | tr -d '\r')"
[ -n "$winpath" ] || fail "winepath gave no Windows path for $target"

launch "$exe"
WID="$(main_window)"
pass "the window shows"
windows() { xdotool search --onlyvisible --class 'padbinder' 2>/dev/null | wc -l; }
more_windows_than() { [ "$(windows)" -gt "$1" ]; }
as_many_windows_as() { [ "$(windows)" -le "$1" ]; }

# save_to PATH: Ctrl+S in the window, PATH in the dialog's name field (its
# Ctrl+A does nothing: End, Shift+Home and BackSpace clear it), Return.
save_to() {
    xdotool windowfocus --sync "$WID"
    xdotool key ctrl+s
    poll 30 more_windows_than 1 || { show_windows; fail "Ctrl+S opened no dialog"; }
    local dialog
    dialog="$(xdotool search --onlyvisible --class 'padbinder' | tail -n1)"
    give_keyboard "$dialog"
    xdotool key End shift+Home BackSpace
    xdotool type --delay 5 "$1"
    xdotool key Return
}
# answer_yes: the "already exists" question of the dialog, answered Yes.
answer_yes() {
    poll 15 more_windows_than 2 || { show_windows; fail "no question whether to replace the file"; }
    give_keyboard "$(xdotool search --onlyvisible --class 'padbinder' | tail -n1)"
    xdotool key alt+y
}

save_to "$winpath"
poll 30 has_bind_file_size "$target" || { show_windows; fail "nothing saved at $target"; }
is_bind_file "$target" || fail "the saved file is not the bind file: $(sha256sum "$target")"
poll 15 as_many_windows_as 1 || fail "the dialog did not close"
pass "saved the 1266 bytes through Windows' dialog"

printf 'the old contents' >"$target"
save_to "$winpath"
answer_yes
poll 30 is_bind_file "$target" || { show_windows; fail "saving over the file did not write it: $(head -c 40 "$target")"; }
[ -z "$(find "$WORK/saves" -name '.save-*')" ] || fail "a new file was left beside it: $(ls -a "$WORK/saves")"
poll 15 as_many_windows_as 1 || fail "the dialog did not close"
pass "saved over the file"

printf 'the old contents' >"$target"
chmod a-w "$target" # read-only, as Windows sees it
save_to "$winpath"
answer_yes
reported() { grep -q 'Cannot create file' "$WORK/app.err"; }
poll 30 reported || { show_windows; fail "the refused save was not reported: $(cat "$WORK/app.err")"; }
grep -qF "$winpath" "$WORK/app.err" || fail "the report does not name the file: $(cat "$WORK/app.err")"
grep -q 'Access denied\|Access is denied' "$WORK/app.err" || fail "the report gives no reason: $(cat "$WORK/app.err")"
[ "$(cat "$target")" = 'the old contents' ] || fail "the refused save changed the file"
poll 15 more_windows_than 1 || { show_windows; fail "no report box"; }
give_keyboard "$(xdotool search --onlyvisible --class 'padbinder' | tail -n1)"
xdotool key Return
poll 15 as_many_windows_as 1 || fail "the report did not close"
pass "a read-only file refused with the file and the reason, and left as it was"
chmod u+w "$target"

quit "$WID"
[ "$STATUS" = 0 ] || fail "the program ended with status $STATUS: $(tail -n 5 "$WORK/app.err")"
pass "Ctrl+Q ends it with status 0"
echo "$passed passed, 0 failed"

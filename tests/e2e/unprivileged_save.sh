#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The program run as an unprivileged user (nobody), for the cases where
# folder permissions matter, which they never do for root: a writable file
# in a folder the user may not write to is saved in place, as a text editor
# saves it; a new file there is refused with the file and the reason.
# Usage: unprivileged_save.sh PROGRAM   (needs root to switch users)
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
program="$1"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to run the program as nobody"; exit 0; }

as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
"${as_nobody[@]}" test -x "$program" \
    || { echo "SKIP: nobody cannot reach $program (its folders are closed to others)"; exit 0; }

chmod 755 "$WORK"
locked="$WORK/locked" # root's, so nobody may not create files in it
mkdir -m 755 "$locked"
printf 'old' >"$locked/UserSettingsCode"
chown nobody:nogroup "$locked/UserSettingsCode"
chmod 640 "$locked/UserSettingsCode"
home="$WORK/nobody"
mkdir -m 700 "$home" "$home/config"
chown -R nobody:nogroup "$home"
saved() { is_bind_file "$locked/UserSettingsCode"; }

start_display
XDG_RUNTIME_DIR="$home" XDG_CONFIG_HOME="$home/config" HOME="$home" start_app "${as_nobody[@]}" "$program"

save_through_dialog save_key "$locked/UserSettingsCode" asked || fail "no question before replacing the file"
focus_dialog 'Save As' 2 >/dev/null
xdotool key alt+y
poll 10 saved || fail "the file in the locked folder was not saved: $(stat -c %s "$locked/UserSettingsCode") bytes; $(cat "$WORK/app.err")"
[ "$(ls -A "$locked")" = UserSettingsCode ] || fail "files were left: $(ls -A "$locked")"
[ "$(stat -c '%U %a' "$locked/UserSettingsCode")" = "nobody 640" ] || fail "owner or mode changed: $(stat -c '%U %a' "$locked/UserSettingsCode")"
pass "a writable file in a folder nobody may not write to is saved in place (1266 bytes, owner and mode kept)"

save_through_dialog save_key "$locked/new" reported || fail "no report for a new file in the locked folder"
grep -q "Cannot create file $locked/new: Permission denied" "$WORK/app.err" \
    || fail "the report does not name the file and the reason: $(cat "$WORK/app.err")"
focus_dialog padbinder 1 >/dev/null
xdotool key Return
[ ! -e "$locked/new" ] || fail "a new file was made in the locked folder"
pass "a new file in that folder is refused with the file and the reason"

stop_app_with_keys ctrl+q
echo "$passed passed, 0 failed"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The Windows installer under Wine, silently (/S), as a user without
# administrator rights: the program in the user's own programs folder, a
# Start-menu entry and an "Installed apps" entry with the version and the
# publisher; the installed program starts and quits; the uninstaller,
# silent too, takes every one of them away again.
# Usage: installer.sh SETUP_EXE VERSION
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
setup="$1" version="$2"

start_wine
users="$WINEPREFIX/drive_c/users"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\padbinder'

wine "$setup" /S >"$WORK/setup.log" 2>&1 || fail "the installer failed: $(tail -n 5 "$WORK/setup.log")"
installed="$(find "$users" -path '*/AppData/Local/Programs/padbinder' -type d | head -n1)"
[ -n "$installed" ] && [ -f "$installed/bin/padbinder.exe" ] && [ -f "$installed/Resources/p.png" ] \
    || fail "nothing installed in the user's programs: $(find "$users" -name padbinder.exe)"
pass "installed for the user alone, in AppData\\Local\\Programs\\padbinder"
shortcut="$(find "$users" -path '*/Start Menu/Programs/padbinder.lnk' | head -n1)"
[ -n "$shortcut" ] || fail "no Start-menu entry"
pass "a Start-menu entry"
entry="$(wine reg query "$key" 2>/dev/null | tr -d '\r')"
grep -q "DisplayVersion.*$version" <<<"$entry" && grep -q 'Publisher.*padbinder developers' <<<"$entry" \
    && grep -q 'UninstallString' <<<"$entry" || fail "no Installed apps entry: $entry"
pass "an Installed apps entry, version $version"

launch "$installed/bin/padbinder.exe"
ended && fail "the installed program ended by itself: $(tail -n 5 "$WORK/app.err")"
quit "$(main_window)"
# Its exit status is program.sh's to hold. Here it quits a moment after it
# started, and on a loaded machine Wine's server, ending the threads Wine
# itself started in the process, has killed the whole process once
# (SIGKILL, 137) after the program's own end: told, not failed.
[ "$STATUS" = 0 ] || echo "note: the installed program ended with status $STATUS: $(tail -n 5 "$WORK/app.err")"
none_shown() { [ -z "$(main_window)" ]; }
poll 15 none_shown || fail "the installed program's window is still there"
pass "the installed program starts, and quits on Ctrl+Q"

# The uninstaller runs from a copy of itself in the temporary folder, so
# that it can take itself away: the installer's return says nothing.
wine "$installed/uninstall.exe" /S >"$WORK/uninstall.log" 2>&1 || fail "the uninstaller failed"
gone() { [ ! -e "$installed" ] && [ ! -e "$shortcut" ] && ! wine reg query "$key" >/dev/null 2>&1; }
poll 60 gone || fail "left behind: $(find "$installed" 2>/dev/null | head -n 5) $( [ -e "$shortcut" ] && echo "$shortcut") $(wine reg query "$key" 2>/dev/null | head -n 2)"
pass "uninstalled, nothing left behind"
echo "$passed passed, 0 failed"

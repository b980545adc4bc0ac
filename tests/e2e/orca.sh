#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# What a blind user hears: Orca, the screen reader, runs as a person would
# (its own preferences folder, speech generated with no sound device: what it
# would say is written to its debug log as SPEECH OUTPUT lines), and the keys
# come from xdotool. Checks the drop-downs (control and action), a change of
# action, the save dialog's name field and the report of a failed save.
# Usage: orca.sh PROGRAM
if [ -z "${PADBINDER_IN_SESSION:-}" ]; then
    PADBINDER_IN_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
program="$1"
export XDG_CONFIG_HOME="$WORK/config"
log="$WORK/orca.log"
ORCA_PID=""
stop_orca() {
    if [ -n "$ORCA_PID" ]; then
        kill "$ORCA_PID" 2>/dev/null
        poll 5 bash -c "! kill -0 $ORCA_PID" || kill -9 "$ORCA_PID" 2>/dev/null || true
        wait "$ORCA_PID" 2>/dev/null || true
    fi
    cleanup
}
trap stop_orca EXIT

# What Orca said, one utterance a line (a message's own line breaks aside).
spoken() {
    grep -a "SPEECH OUTPUT:" "$log" 2>/dev/null | sed -E "s/.*SPEECH OUTPUT: '//; s/'? ?\[?\{'established.*//" || true
}
heard=0 # lines of speech already matched

# hear TEXT: waits for Orca to say TEXT (a fixed string) after what was
# heard before; prints everything it said when it does not.
hear() {
    local deadline=$((SECONDS + 15)) line
    while [ "$SECONDS" -lt "$deadline" ]; do
        line="$(spoken | tail -n +$((heard + 1)) | grep -n -m1 -F -- "$1" | cut -d: -f1 || true)"
        if [ -n "$line" ]; then
            heard=$((heard + line))
            return 0
        fi
        sleep 0.1
    done
    echo "Orca said:" >&2
    spoken | sed 's/^/    /' >&2
    fail "Orca never said \"$1\""
}

# quiet: waits until Orca has said nothing new for 1.5 s (it speaks after
# its event queue catches up).
quiet() {
    local before after deadline=$((SECONDS + 20))
    before="$(spoken | wc -l)"
    while [ "$SECONDS" -lt "$deadline" ]; do
        sleep 1.5
        after="$(spoken | wc -l)"
        [ "$after" = "$before" ] && return 0
        before="$after"
    done
}

# say_next KEYS TEXT: presses KEYS and expects Orca to say TEXT.
say_next() {
    xdotool key "$1"
    hear "$2"
    echo "ok: $1 -> \"$2\""
}

start_display
# The accessibility bus must be up before Orca and the program start.
/usr/bin/python3 -c "import pyatspi; pyatspi.Registry.getDesktop(0)"
mkdir -p "$WORK/orca-prefs"
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/orca_line_buffered.py" \
    --replace -u "$WORK/orca-prefs" --debug-file "$log" >"$WORK/orca.out" 2>&1 &
ORCA_PID=$!
hear "Screen reader on."

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_app "$program"
hear "Right Trigger combo box."
echo "ok: the first drop-down in tab order, blank: \"Right Trigger combo box.\""

say_next Tab "A combo box."
say_next Down "Jump"
say_next Tab "B combo box."
xdotool key shift+Tab
hear "A combo box."
hear "Jump."
echo "ok: back to A: \"A combo box.\" \"Jump.\""
say_next Down "Reload"

xdotool key ctrl+s
hear "Save As dialog"
hear "File name: text."
echo "ok: Ctrl+S: \"Save As dialog ...\", \"File name: text.\""
xdotool type --delay 20 "$WORK/missing/UserSettingsCode"
quiet # the typing's echo spoken
heard="$(spoken | wc -l)"
xdotool key Return
hear "alert"
hear "Cannot create file $WORK/missing/UserSettingsCode"
echo "ok: a failed save: \"alert padbinder.\" and the message"
# Orca reads the report when it opens; let it finish before closing it.
hear "OK push button"
xdotool key Return
stop_app_with_keys ctrl+q
echo "ok: what Orca said, in order (key echo left out):"
spoken | grep -v ' $' | sed 's/^/    /'

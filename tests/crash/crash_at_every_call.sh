#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Kills the real program (SIGKILL) at each system call of one save over an
# existing file, from before the new file's creation to the end, and checks
# after every kill that the target holds its old bytes or the whole new bind
# file, never anything else. Reports what each crash point left.
# With --fuse the folder is a FUSE passthrough, which has no unnamed
# temporary files: the save then goes through a named one.
# Usage: crash_at_every_call.sh [--fuse] PROGRAM KILL_POINTS_LIBRARY
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
fuse=false
[ "$1" = --fuse ] && fuse=true && shift
program="$(realpath "$1")" # absolute: the program is started in the folder
library="$(realpath "$2")"

OLD="the user's earlier bind file"
export XDG_CONFIG_HOME="$WORK/config" # the dialog's own settings, kept apart
saves="$WORK/saves"
target="$saves/UserSettingsCode"
mkdir -p "$saves"
if [ "$fuse" = true ]; then
    [ "$(id -u)" -eq 0 ] || { echo "SKIP: mounting FUSE needs root"; exit 0; }
    mkdir -p "$WORK/backing"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../filesystems/faultfs.py" "$WORK/backing" "$saves" \
        >"$WORK/fuse.log" 2>&1 &
    FUSE_PID=$!
    poll 10 mountpoint -q "$saves" || fail "the FUSE folder was not mounted: $(cat "$WORK/fuse.log")"
    # The program, started in the folder, goes first, or the folder is busy.
    trap 'stop_program; umount "$saves"; wait "$FUSE_PID"; cleanup' EXIT
fi

# show_run: whether the program still runs, the calls it made and its
# windows, for a run that went wrong.
show_run() {
    kill -0 "$APP_PID" 2>/dev/null && echo "  the program runs" || echo "  the program has ended"
    echo "  its calls in the folder:"
    sed 's/^/    /' "$WORK/points.log" 2>/dev/null || true
    show_windows
}

# run_save [KILL_AT]: one save over the old file, driven by keyboard; with
# KILL_AT the program is killed at that call and must end by SIGKILL.
# Started in the folder, the program's save dialog opens there with the name
# it suggests, UserSettingsCode, and Return takes it. Typing the whole path
# instead failed about once in 150 saves on the FUSE folder: the field was
# left holding the bare name, the dialog showing the folder above, and the
# save never began.
run_save() {
    find "$saves" -mindepth 1 -delete
    printf '%s' "$OLD" >"$target"
    pushd "$saves" >/dev/null
    LD_PRELOAD="$library" KILL_POINTS_DIR="$saves" KILL_POINTS_LOG="$WORK/points.log" \
        KILL_POINTS_AT="${1:-}" start_app "$program"
    popd >/dev/null
    xdotool key ctrl+s
    poll 10 windows_at_least 1 'Save As' || { show_run && fail "no save dialog (kill point ${1:-none})"; }
    focus_dialog 'Save As' 1 >/dev/null
    xdotool key Return
    # The replace question, answered Yes.
    poll 10 windows_at_least 2 'Save As' || { show_run && fail "no replace question (kill point ${1:-none})"; }
    focus_dialog 'Save As' 2 >/dev/null
    xdotool key alt+y
}

# The target's state: old, new, or what else it holds.
state() {
    if [ ! -e "$target" ]; then
        echo missing
    elif [ "$(cat "$target")" = "$OLD" ]; then
        echo old
    elif is_bind_file "$target"; then
        echo new
    else
        echo "damaged ($(stat -c %s "$target") bytes)"
    fi
}

saved() { [ "$(state)" = new ]; }

start_display

# A save that runs to its end lists the calls it makes in the folder.
rm -f "$WORK/points.log"
run_save
poll 10 saved || fail "the uninterrupted save did not write the bind file: $(state)"
stop_app_with_keys ctrl+q
# The library numbers the save's calls from the opening of the folder, where
# the new file is created; the dialog's look at the name before it is 0.
grep -v '^0 ' "$WORK/points.log" >"$WORK/calls.log" || true
calls="$(wc -l <"$WORK/calls.log")"
[ "$calls" -ge 8 ] || fail "only $calls calls of the save seen: $(cat "$WORK/points.log")"
echo "the save makes $calls calls that touch the folder:"
sed 's/^/    /' "$WORK/calls.log"
# The data is synced before the rename, and the folder after it.
order="$(grep -oE '^[0-9]+ (fdatasync|close|renameat|fsync) ' "$WORK/calls.log" | cut -d' ' -f2 | tr '\n' ' ')"
[[ "$order" == *"fdatasync "*"close "*"renameat fsync "* ]] \
    || fail "the save does not sync its data, close, rename, then sync the folder: $order"

failures=0
for at in $(seq 1 "$calls"); do
    rm -f "$WORK/points.log"
    run_save "$at"
    deadline=$((SECONDS + 10))
    while kill -0 "$APP_PID" 2>/dev/null; do
        [ "$SECONDS" -ge "$deadline" ] && show_run && fail "the program was not killed at call $at"
        sleep 0.05
    done
    status=0
    wait "$APP_PID" || status=$?
    APP_PID=""
    call="$(sed -n "${at}p" "$WORK/calls.log" | cut -d' ' -f2-)"
    [ "$status" -eq 137 ] || fail "call $at ($call): the program ended with status $status, not by SIGKILL"
    left="$(cd "$saves" && ls -A | grep -vx UserSettingsCode | tr '\n' ' ' || true)"
    result="$(state)"
    case "$result" in
    old | new) verdict=ok ;;
    *) verdict=FAIL && failures=$((failures + 1)) ;;
    esac
    printf '%s: killed at call %2d (%s): target %s%s\n' "$verdict" "$at" "${call/$saves\//}" "$result" \
        "${left:+, beside it: $left}"
    # Only the save's temporary file may stay beside the target. An unnamed
    # one gets its name only once it is whole, so it must hold the whole
    # bind file; a named one (FUSE) may be cut short wherever the crash was.
    for leftover in $left; do
        [[ "$leftover" == .save-?????? ]] \
            || { echo "FAIL: unexpected file $leftover"; failures=$((failures + 1)); }
        [ "$fuse" = true ] || is_bind_file "$saves/$leftover" \
            || { echo "FAIL: the leftover $leftover is not the whole bind file"; failures=$((failures + 1)); }
    done
done
echo "$calls crash points tried, $failures failed"
[ "$failures" -eq 0 ]

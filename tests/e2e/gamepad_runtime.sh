#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The real program and SDL2 at run time: SDL2 is loaded only after the first
# frame, a SIGTERM still ends the program by that signal (SDL would take it
# for itself if let), and without SDL2 the program starts and quits as ever.
# Usage: gamepad_runtime.sh PROGRAM
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
program="$1"

sdl_loaded() { grep -q 'libSDL2-2\.0\.so' "/proc/$APP_PID/maps"; }

start_display

start_app "$program"
poll 10 sdl_loaded || fail "SDL2 was not loaded after the window appeared: $(cat "$WORK/app.err")"
pass "SDL2 is loaded once the window is up"

kill -TERM "$APP_PID"
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 143 ] || fail "SIGTERM ended the program with status $status, not by the signal (143)"
pass "SIGTERM ends the program by the signal (status 143)"

# Without SDL2: its library replaced by an empty file, in a mount namespace
# of this test's own (needs root).
# awk reads to the end: leaving early would break ldconfig's pipe, and
# pipefail would end the test.
library="$(/sbin/ldconfig -p | awk '/libSDL2-2\.0\.so\.0 .*x86-64/ && !found {print $NF; found = 1}')"
if [ "$(id -u)" -eq 0 ] && [ -n "$library" ]; then
    # The dynamic loader's log says when the program has tried to load it.
    start_app env LD_DEBUG=files LD_DEBUG_OUTPUT="$WORK/ld" \
        unshare --mount sh -c 'mount --bind /dev/null "$0" && exec "$1"' "$library" "$program"
    tried_sdl() { grep -qs 'file=libSDL2-2\.0\.so\.0' "$WORK"/ld.*; }
    poll 10 tried_sdl || fail "the program never tried to load SDL2: $(cat "$WORK/app.err")"
    kill -0 "$APP_PID" || fail "the program ended without SDL2: $(cat "$WORK/app.err")"
    # unshare execs the shell, which execs the program: the same process.
    ! sdl_loaded || fail "SDL2 was loaded although it was hidden"
    stop_app_with_keys ctrl+q
    pass "without SDL2 the program starts, runs and quits with status 0"
else
    echo "SKIP: hiding SDL2 needs root"
fi
echo "$passed passed, 0 failed"

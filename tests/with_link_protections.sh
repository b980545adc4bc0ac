#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Runs a command with the kernel's link protections on, as Debian turns them
# on (fs.protected_symlinks and fs.protected_regular), and puts back what
# was there after it. The two are the whole machine's, not a namespace's.
#   with_link_protections.sh COMMAND [ARGS...]
set -euo pipefail
symlinks=/proc/sys/fs/protected_symlinks regular=/proc/sys/fs/protected_regular
was=("$(cat "$symlinks")" "$(cat "$regular")")
if [ "${was[0]}" -ge 1 ] && [ "${was[1]}" -ge 1 ]; then
    exec "$@"
fi
restore() { echo "${was[0]}" >"$symlinks" && echo "${was[1]}" >"$regular"; }
{ echo 1 >"$symlinks" && echo 1 >"$regular"; } 2>/dev/null || {
    restore 2>/dev/null || true
    echo "cannot turn the kernel's link protections on (they are ${was[0]} and ${was[1]}; root can)" >&2
    exit 1
}
trap restore EXIT
"$@"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Runs a command as a user without privileges, where permissions bite: as
# nobody when started as root (as CI is), else as whoever started it.
#   as_user.sh COMMAND [ARGS...]
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
# A folder of its own for what the command's libraries keep at run time.
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
chown nobody:nogroup "$runtime"
chmod 700 "$runtime"
setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all \
    env HOME="$runtime" XDG_RUNTIME_DIR="$runtime" TMPDIR=/tmp "$@"

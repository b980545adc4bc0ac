# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Sourced by the save's tests on real file systems, on this machine
# (matrix.sh, bash) and in the real-kernel stage (tests/kernel/, sh): the
# 10-byte file saved over, the bind file's digest, and what a file is.

OLD="old bytes!" # the 10-byte file saved over
BIND_FILE_SHA256=bfb73a216eaa9b074b3eb212f13a8f56438a65be7723c7fe1724bedb7c3952e2

# what_is FILE: old, new, missing, or the size and digest of something else.
what_is() {
    if [ ! -e "$1" ]; then
        echo missing
    elif [ "$(cat "$1")" = "$OLD" ]; then
        echo old
    elif [ "$(sha256sum <"$1" | cut -d' ' -f1)" = "$BIND_FILE_SHA256" ]; then
        echo new
    else
        echo "$(stat -c %s "$1") bytes, sha256 $(sha256sum <"$1" | cut -c1-16)"
    fi
}

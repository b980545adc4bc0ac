#!/bin/sh
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Runs inside the real-kernel stage (stage.sh BUILD kernel/sticks.sh): the
# save matrix's USB stick rows on the kernel's own vfat and exFAT drivers
# (this machine's kernel has neither; its rows go through FUSE). A skip is
# a failure here: the kernel has what the rows need.
# Usage: sticks.sh BUILD_DIR
bash /job/filesystems/matrix.sh --sticks "$1/tests/filesystems/save-probe"
status=$?
[ "$status" -eq 77 ] && echo "FAIL: the stick rows skipped on the real kernel"
[ "$status" -eq 0 ]

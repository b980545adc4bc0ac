#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Runs COMMAND on a private Xvfb display of its own, no window manager.
# Usage: on_xvfb.sh COMMAND [ARGS...]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_display
"$@"

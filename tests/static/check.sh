#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Static checks over the project's C++ sources; fails on any finding.
# Usage: check.sh format|tidy|cppcheck SOURCE_DIR BUILD_DIR
set -euo pipefail
what="$1" src="$2" build="$3"
cd "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find framework app window export tests bench Resources -name '*.cpp' -o -name '*.h')
fi

case "$what" in
format)
    clang-format --dry-run --Werror "${files[@]}"
    echo "${#files[@]} passed, 0 failed"
    ;;
tidy)
    mapfile -t sources < <(printf '%s\n' "${files[@]}" | grep '\.cpp$')
    log="$(mktemp)"
    status=0
    printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] || grep -qE '(warning|error):' "$log"; then
        grep -E '(warning|error):' -A3 "$log" | head -100
        echo "0 passed, 1 failed"
        exit 1
    fi
    echo "${#sources[@]} passed, 0 failed"
    ;;
cppcheck)
    cppcheck --library=qt --std=c++20 -I . --enable=warning,performance,portability \
        --inline-suppr --error-exitcode=1 -q -j "$(nproc)" framework app window export tests bench Resources
    echo "1 passed, 0 failed"
    ;;
*)
    echo "usage: check.sh format|tidy|cppcheck SOURCE_DIR BUILD_DIR" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Every program and DLL the Windows zip ships is marked for what Windows
# hardens it with: ASLR (DYNAMIC_BASE), 64-bit ASLR (HIGH_ENTROPY_VA) and
# DEP (NX_COMPAT), and is a 64-bit file.
# Usage: hardening.sh ZIP
set -euo pipefail
zip="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
checked=0 bad=0
while IFS= read -r -d '' file; do
    header="$(x86_64-w64-mingw32-objdump -p "$file")"
    flags="$(awk '/^DllCharacteristics/ {print $2}' <<<"$header")"
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -qw "$flag" <<<"$header" || { echo "FAIL: ${file#"$work"/} lacks $flag ($flags)"; bad=1; }
    done
    grep -q 'file format pei-x86-64' <<<"$header" || { echo "FAIL: ${file#"$work"/} is not a 64-bit file"; bad=1; }
    checked=$((checked + 1))
done < <(find "$work" \( -name '*.exe' -o -name '*.dll' \) -print0)
[ "$checked" -gt 0 ] || { echo "FAIL: no program or DLL in $zip"; exit 1; }
[ "$bad" = 0 ] || exit 1
echo "$checked passed, 0 failed"

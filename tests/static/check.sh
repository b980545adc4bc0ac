#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Static checks over the project's C++ sources; fails on any finding.
# Usage: check.sh format|tidy|cppcheck|layers|architecture SOURCE_DIR BUILD_DIR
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
    # The files this build compiles: another system's own are checked by
    # that system's build (on Windows, MinGW's warnings as errors).
    mapfile -t sources < <(printf '%s\n' "${files[@]}" | grep '\.cpp$' \
                           | grep -Fxf <(/usr/bin/python3 -c 'import json, os, sys
for entry in json.load(open(sys.argv[1])): print(os.path.relpath(entry["file"], sys.argv[2]))' \
                                         "$build/compile_commands.json" "$src"))
    log="$(mktemp)"
    status=0
    printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] || grep -qE '(warning|error):' "$log"; then
        # The findings, or, when clang-tidy failed without one, how it ended.
        grep -E '(warning|error):' -A3 "$log" | head -100 || tail -n 30 "$log"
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
layers)
    # Each folder of the program and the folders it may include from (its
    # own files by bare name, Qt and the standard library always), as
    # ARCHITECTURE.md's code map says. The link graph says the same; this
    # also catches a header used without linking.
    mapfile -t rules < <(/usr/bin/python3 "$src/tests/static/architecture.py" "$src" --rules)
    [ "${#rules[@]}" -ge 10 ] || { echo "no rules read from ARCHITECTURE.md"; exit 1; }
    bad=0
    for rule in "${rules[@]}"; do
        folder="${rule%%:*}"
        read -ra may <<<"${rule#*:}"
        while IFS=: read -r file line text; do
            included="$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$text")"
            [[ "$included" == */* ]] || continue
            ok=0
            for prefix in "$folder" "${may[@]}"; do
                [[ "$included" == "$prefix"/* ]] && ok=1
            done
            if [ "$ok" = 0 ]; then
                echo "$file:$line: $folder may not include $included"
                bad=1
            fi
        done < <(grep -rn '^#include "' "$folder" --include='*.cpp' --include='*.h' || true)
    done
    # framework/ knows nothing of the program, not even its name: the
    # application tells it (QCoreApplication::applicationName).
    if grep -rn -i padbinder framework --include='*.cpp' --include='*.h' | grep -v 'SPDX-FileCopyrightText'; then
        echo "framework/ names the program"
        bad=1
    fi
    [ "$bad" = 0 ] || { echo "0 passed, 1 failed"; exit 1; }
    echo "$((${#rules[@]} + 1)) passed, 0 failed"
    ;;
architecture)
    /usr/bin/python3 "$src/tests/static/architecture.py" "$src" || exit 1
    # A false claim of each kind, planted in a copy of the page, must be
    # found: each sed expression makes one. (The layers' rules are held by
    # check.sh layers, which reads them from the page.)
    plants=(
        's/`framework\/core` | `padbinder_framework_files` |/`framework\/core` | `padbinder_framework_files` `padbinder_x` |/' # libraries
        's/| `tst_files` | `padbinder_framework_files` |/| `tst_files` | `padbinder_framework_core` |/'            # a test's link
        's/`FailCreation.h`, //'                                                                                  # fixtures
        's/`Control.cpp`, `MenuBarView.cpp`,/`Control.cpp`,/'                                                      # invoke
        's/`pwrite`, `fchown`,/`pwrite`, `fchown`, `write`,/'                                                     # the door
        's/`SdlGamepads::pump`,/`SdlGamepads::pumpEverything`,/'                                                  # a seam
        's/`SdlLibrary.h` alone includes/`GamepadSupport.cpp` alone includes/'                                    # SDL2
        's/`PadInput` |/`PadInput`, `PadMapping` |/'                                                              # what a folder holds
        's/Twelve files, in that order/Ten files, in that order/'                                                # a walk's count
        's/`Window1.cpp`) names. Four files./`Window1.cpp`) names. Five files./'                                  # another
    )
    planted="$(mktemp)"
    trap 'rm -f "$planted"' EXIT
    missed=0
    for plant in "${plants[@]}"; do
        sed "$plant" "$src/ARCHITECTURE.md" >"$planted"
        if cmp -s "$planted" "$src/ARCHITECTURE.md"; then
            echo "FAIL: the plant $plant changed nothing on the page"
            missed=$((missed + 1))
        elif /usr/bin/python3 "$src/tests/static/architecture.py" "$src" --page "$planted" >/dev/null; then
            echo "FAIL: a false claim passed: $plant"
            missed=$((missed + 1))
        fi
    done
    echo "$((${#plants[@]} - missed)) passed, $missed failed (false claims planted)"
    [ "$missed" -eq 0 ]
    ;;
*)
    echo "usage: check.sh format|tidy|cppcheck|layers|architecture SOURCE_DIR BUILD_DIR" >&2
    exit 2
    ;;
esac

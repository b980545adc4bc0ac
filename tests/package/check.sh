#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The package as a distribution would review it; each check fails on any
# finding.
#   check.sh licences SOURCE_DIR          every file's licence known (reuse lint)
#   check.sh lintian BUILD_DIR            the .deb: no lintian error or warning
#   check.sh hardening BUILD_DIR          the shipped program's hardening
#   check.sh reproducible SOURCE_DIR      two builds from two clones, byte for byte
#   check.sh runpath DIR                  no ELF file under DIR searches the
#                                         current folder for its libraries
set -euo pipefail
mode="$1"
dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# package BUILD_DIR OUT_DIR: the .deb of a build tree; prints its path.
package() {
    (cd "$1" && cpack -G DEB -B "$2" >"$2.log" 2>&1) || fail "cpack failed: $(cat "$2.log")"
    ls "$2"/padbinder_*.deb
}

is_elf() { [ "$(head -c 4 "$1" 2>/dev/null | od -An -c | tr -d ' ')" = 177ELF ]; }

# runpath_findings DIR: each ELF file under DIR whose RUNPATH or RPATH has
# an entry the loader takes relative to the current folder (an empty one,
# or one that is neither absolute nor $ORIGIN-relative), with that entry.
runpath_findings() {
    local file entry entries
    while IFS= read -r -d '' file; do
        is_elf "$file" || continue
        entries="$(readelf -d "$file" 2>/dev/null | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')"
        [ -n "$(readelf -d "$file" 2>/dev/null | grep -E '\((RUNPATH|RPATH)\)')" ] || continue
        # An empty list, a leading, trailing or doubled colon: an empty entry.
        case ":$entries:" in *::*) echo "$file: [$entries] (an empty entry)"; continue ;; esac
        local IFS=:
        for entry in $entries; do
            case "$entry" in /* | '$ORIGIN' | '$ORIGIN/'*) ;; *) echo "$file: [$entries] ($entry)" ;; esac
        done
    done < <(find "$1" -type f -print0)
}

case "$mode" in
runpath)
    findings="$(runpath_findings "$dir")"
    [ -z "$findings" ] || fail "libraries searched for in the current folder:"$'\n'"$findings"
    echo "ok: no ELF file under $dir searches the current folder"
    # A planted finding must be found: a copy of a file given an empty entry.
    probe=""
    while IFS= read -r -d '' file; do
        is_elf "$file" && { probe="$file"; break; }
    done < <(find "$dir" -type f -print0)
    if [ -n "$probe" ] && command -v patchelf >/dev/null; then
        mkdir -p "$work/plant" && cp "$probe" "$work/plant/" && patchelf --set-rpath ':' "$work/plant/$(basename "$probe")"
        [ -n "$(runpath_findings "$work/plant")" ] || fail "a planted empty entry was not found"
        echo "ok: a planted empty entry is found"
    fi
    ;;
licences)
    cd "$dir"
    reuse lint >"$work/reuse" 2>&1 || { cat "$work/reuse"; fail "reuse lint found files without a known licence"; }
    tail -n 4 "$work/reuse"
    ;;
lintian)
    deb="$(package "$dir" "$work/deb")"
    # The default profile, as a distribution runs it. (As root lintian says
    # so on standard error; that line is not a finding.)
    lintian --fail-on error,warning "$deb" 2>"$work/lintian.err" | tee "$work/lintian" \
        || fail "lintian: $(grep -v 'root privileges' "$work/lintian.err")"
    echo "ok: lintian: no errors, no warnings ($(grep -c . "$work/lintian" || true) lines)"
    echo "lintian --pedantic --display-info, for the record:"
    lintian --pedantic --display-info "$deb" 2>/dev/null | sed 's/^/    /' || true
    ;;
hardening)
    program="$dir/bin/padbinder"
    # Control-flow protection cannot show in the binary: Debian 12's own
    # start files (Scrt1.o, crti.o, crtn.o) carry no CET note, so the linker
    # drops it from every executable. Stack clash probes appear only in
    # functions with frames larger than a page, and the program has none.
    # For those two the compile flags are the evidence.
    hardening-check --nocfprotection "$program" | tee "$work/check" || fail "hardening-check: $(cat "$work/check")"
    grep -q 'Stack clash protection: \(yes\|unknown, no -fstack-clash-protection instructions found\)' "$work/check" \
        || fail "stack clash protection: $(grep 'Stack clash' "$work/check")"
    producer="$(readelf --debug-dump=info "$program" 2>/dev/null | grep -m1 DW_AT_producer || true)"
    for flag in -fstack-clash-protection -fcf-protection=full -fstack-protector-strong; do
        [[ "$producer" == *"$flag"* ]] || fail "the program was not compiled with $flag: $producer"
    done
    echo "ok: compiled with -fstack-clash-protection and -fcf-protection=full"
    ;;
reproducible)
    # Two clean clones of the last commit, in folders of different depth,
    # built one after the other: the same bytes. Only the program and what
    # the package holds are built. The build takes its time stamps from the
    # last commit by itself.
    unset SOURCE_DATE_EPOCH
    debs=()
    for place in one "two/somewhere/else"; do
        clone="$work/$place/padbinder"
        mkdir -p "$(dirname "$clone")"
        git clone -q "$dir" "$clone"
        cmake -S "$clone" -B "$clone/build" -DPADBINDER_TESTS=OFF \
            -DPADBINDER_BENCH=OFF >"$work/configure.log" 2>&1 || fail "configure: $(cat "$work/configure.log")"
        cmake --build "$clone/build" --parallel "$(nproc)" >"$work/build.log" 2>&1 \
            || fail "build: $(tail -n 30 "$work/build.log")"
        debs+=("$(package "$clone/build" "$clone/deb")")
    done
    if ! cmp -s "${debs[0]}" "${debs[1]}"; then
        for i in 0 1; do
            mkdir -p "$work/x$i" && dpkg-deb -R "${debs[$i]}" "$work/x$i"
            dpkg-deb -c "${debs[$i]}" >"$work/list$i"
        done
        diff "$work/list0" "$work/list1" || true
        diff -r "$work/x0" "$work/x1" || true
        fail "the two packages differ"
    fi
    echo "ok: both builds give $(basename "${debs[0]}"), sha256 $(sha256sum <"${debs[0]}" | cut -d' ' -f1)"
    ;;
*)
    fail "unknown check $mode"
    ;;
esac

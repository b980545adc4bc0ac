#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# Qt's own save dialog speaks the user's language: "Speichern" under a
# German locale, "Save" under LANG=C. Read over AT-SPI on a private display.
# Usage: dialog_language.sh PROGRAM
if [ -z "${PADBINDER_IN_SESSION:-}" ]; then
    PADBINDER_IN_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
here="$(dirname "${BASH_SOURCE[0]}")"
export XDG_CONFIG_HOME="$WORK/config"
[ -f /usr/share/qt6/translations/qtbase_de.qm ] || fail "Qt's translations (qt6-translations-l10n) are not installed"
start_display

# in LANG WORD: the dialog's buttons under LANG include WORD.
expect_button() {
    local buttons
    buttons="$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$1" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        bash -c "'$2' & app=\$!; timeout 60 /usr/bin/python3 '$here/dialog_language.py'; status=\$?; wait \$app; exit \$status")" \
        || fail "LANG=$1: the dialog could not be read: $buttons"
    [[ " | $buttons | " == *" | $3 | "* ]] || fail "LANG=$1: no \"$3\" button among: $buttons"
    echo "ok: LANG=$1: the save dialog's buttons read: $buttons"
}

expect_button de_DE.UTF-8 "$1" Speichern
expect_button C "$1" Save

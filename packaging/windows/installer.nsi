; SPDX-FileCopyrightText: 2026 padbinder developers
; SPDX-License-Identifier: MIT
; The Windows installer: the staged folder (stage.sh) installed for the
; user alone, without administrator rights, in the user's own programs
; folder, with a Start-menu entry and an entry in "Installed apps" whose
; uninstaller takes all of it away. /S installs and uninstalls silently.
; makensis -DVERSION=... -DSTAGE=... -DICON=... -DOUTFILE=... installer.nsi
; A 64-bit installer for a 64-bit program (and Wine without its 32-bit half
; runs it).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
!include "MUI2.nsh"

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\padbinder"
Name "padbinder ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\padbinder"
InstallDirRegKey HKCU "${KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "padbinder"
VIAddVersionKey "CompanyName" "padbinder developers"
VIAddVersionKey "FileDescription" "padbinder installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright 2026 padbinder developers, MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\padbinder.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "padbinder"
    SetShellVarContext current
    ; What an earlier version left is replaced, not mixed in.
    RMDir /r "$INSTDIR\bin"
    RMDir /r "$INSTDIR\Resources"
    RMDir /r "$INSTDIR\licenses"
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\padbinder.lnk" "$INSTDIR\bin\padbinder.exe"
    WriteRegStr HKCU "${KEY}" "DisplayName" "padbinder"
    WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${KEY}" "Publisher" "padbinder developers"
    WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\bin\padbinder.exe"
    WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\padbinder.lnk"
    RMDir /r "$INSTDIR\bin"
    RMDir /r "$INSTDIR\Resources"
    RMDir /r "$INSTDIR\licenses"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${KEY}"
SectionEnd

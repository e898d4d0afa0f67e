; The Windows installer, Quorvels-<version>-setup.exe, made by scripts/windows_release.sh with
; makensis -DVERSION=... -DSCR32=... -DSCR64=... -DLICENSE=... -DICON=... -DWELCOME=...
; -DOUTFILE=... quorvels.nsi.
; It opens on a welcome page, then the licence, which must be accepted before anything is
; written; then it puts the build that fits the system into the system folder (the 64-bit one
; into the 64-bit System32, past WOW64's redirection of a 32-bit installer; the 32-bit one
; otherwise), registers an uninstaller in Programs and Features, and its last page offers to
; make Quorvels the current screen saver.
; Silent (/S) it asks nothing: /CURRENT makes Quorvels the screen saver; for the uninstaller,
; /REMOVESETTINGS also deletes the settings, which it otherwise keeps unless the user asks.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh
!include WinVer.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvels"
!define SETTINGS_KEY "Software\VB and VBA Program Settings\Morwick\quorvels"
!define SETTINGS_PARENT "Software\VB and VBA Program Settings\Morwick"
!define DESKTOP_KEY "Control Panel\Desktop"
!define DEVELOPERS "the Quorvels developers"

Name "Quorvels ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Quorvels"
ShowInstDetails show
ShowUninstDetails show
BrandingText "Quorvels ${VERSION}"
VIProductVersion "1.0.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Quorvels"
VIAddVersionKey /LANG=1033 "FileDescription" "Quorvels screen saver setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 ${DEVELOPERS}; MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WELCOME}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WELCOME}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TITLE "Quorvels ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "Quorvels is a generative screen saver.$\r$\n$\r$\nSetup puts \
  Quorvels.scr into the Windows system folder, where the Screen Saver settings list it, and \
  adds an uninstaller to Settings, Apps. It needs administrator rights.$\r$\n$\r$\nClick Next \
  to continue."
!insertmacro MUI_PAGE_WELCOME
!define MUI_LICENSEPAGE_TEXT_TOP "Quorvels is free software under the MIT licence."
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "Quorvels is installed"
!define MUI_FINISHPAGE_TEXT "Quorvels is in the list of the Screen Saver settings (Settings, \
  Personalization, Lock screen, Screen saver; or search for $\"Change screen saver$\")."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Make Quorvels my screen saver"
!define MUI_FINISHPAGE_RUN_FUNCTION MakeCurrent
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var Saver  ; the installed .scr, as the settings and the uninstaller name it

; Quorvels becomes the screen saver in the registry, where Windows reads it; then the Screen
; Saver settings open, to see it and set the wait. Where there are none (Wine has no desk.cpl,
; so neither "control desk.cpl" nor rundll32's InstallScreenSaver does anything), the user is
; told so.
Function MakeCurrent
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$Saver"
  ${If} ${FileExists} "$SYSDIR\desk.cpl"
    Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
  ${Else}
    MessageBox MB_OK|MB_ICONINFORMATION "Quorvels is now the screen saver, set in the registry \
      (HKEY_CURRENT_USER\${DESKTOP_KEY}, SCRNSAVE.EXE).$\r$\n$\r$\nThis system has no Screen \
      Saver settings (no desk.cpl, as under Wine): the wait cannot be set here."
  ${EndIf}
FunctionEnd

Function .onInit
  ${IfNot} ${AtLeastWinVista}
    MessageBox MB_OK|MB_ICONSTOP "Quorvels needs Windows Vista or later."
    Abort
  ${EndIf}
  ${If} ${RunningX64}
    ; The 64-bit view of the registry and of Program Files, as the 64-bit program sees them.
    SetRegView 64
    StrCpy $INSTDIR "$PROGRAMFILES64\Quorvels"
  ${EndIf}
FunctionEnd

Section "Quorvels"
  ${If} ${RunningX64}
    ; A 32-bit installer's System32 is SysWOW64 unless redirection is off.
    ${DisableX64FSRedirection}
    SetOutPath "$WINDIR\System32"
    File "/oname=Quorvels.scr" "${SCR64}"
    ${EnableX64FSRedirection}
    StrCpy $Saver "$WINDIR\System32\Quorvels.scr"
  ${Else}
    SetOutPath "$SYSDIR"
    File "/oname=Quorvels.scr" "${SCR32}"
    StrCpy $Saver "$SYSDIR\Quorvels.scr"
  ${EndIf}

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quorvels screen saver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${DEVELOPERS}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$Saver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" 2048

  ; Interactively the finish page asks.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/CURRENT" $1
  ${IfNot} ${Errors}
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$Saver"
  ${EndIf}
SectionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    StrCpy $Saver "$WINDIR\System32\Quorvels.scr"
    Delete "$Saver"
    ${EnableX64FSRedirection}
  ${Else}
    StrCpy $Saver "$SYSDIR\Quorvels.scr"
    Delete "$Saver"
  ${EndIf}
  ; Windows is not left running a screen saver that is gone.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 == $Saver
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${EndIf}

  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${If} ${Errors}
    ${IfNot} ${Silent}
      ; No is the default: Enter keeps the saved schemes.
      MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
        "Also delete your Quorvels settings and schemes?" IDNO keep
      DeleteRegKey HKCU "${SETTINGS_KEY}"
      DeleteRegKey /ifempty HKCU "${SETTINGS_PARENT}"
      keep:
    ${EndIf}
  ${Else}
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "${SETTINGS_PARENT}"
  ${EndIf}

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd

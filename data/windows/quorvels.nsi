; The Windows installer, Quorvels-<version>-setup.exe, made by scripts/windows_release.sh with
; makensis -DVERSION=... -DSCR32=... -DSCR64=... -DOUTFILE=... quorvels.nsi.
; It puts the build that fits the system into the system folder (the 64-bit one into the 64-bit
; System32, past WOW64's redirection of a 32-bit installer; the 32-bit one otherwise), registers
; an uninstaller in Programs and Features, and offers to make Quorvels the current screen saver.
; Silent (/S) it asks nothing: /CURRENT makes Quorvels the screen saver; for the uninstaller,
; /REMOVESETTINGS also deletes the settings.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh
!include WinVer.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvels"
!define SETTINGS_KEY "Software\VB and VBA Program Settings\Morwick\quorvels"
!define SETTINGS_PARENT "Software\VB and VBA Program Settings\Morwick"
!define DESKTOP_KEY "Control Panel\Desktop"

Name "Quorvels ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Quorvels"
ShowInstDetails show
ShowUninstDetails show
VIProductVersion "1.0.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Quorvels"
VIAddVersionKey /LANG=1033 "FileDescription" "Quorvels screen saver setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Quorvels maintainers"

Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var Saver  ; the installed .scr, as the settings and the uninstaller name it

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
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Quorvels maintainers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$Saver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" 2048

  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/CURRENT" $1
  ${If} ${Errors}
    ${IfNot} ${Silent}
      MessageBox MB_YESNO|MB_ICONQUESTION "Make Quorvels your screen saver now?" IDNO settings
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$Saver"
      settings:
      ; The Screen Saver settings, to see it and set the wait.
      Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
    ${EndIf}
  ${Else}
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
      MessageBox MB_YESNO|MB_ICONQUESTION "Also delete your Quorvels settings and schemes?" IDNO keep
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

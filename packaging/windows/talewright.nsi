; The Windows installer: the two programs, the language files and the manual
; in one folder (the programs find their language files beside them), the
; Start-menu shortcuts and the uninstaller that "Apps & features" lists.
; It installs for every user under "Program Files" (administrator) or, with
; /CurrentUser or the choice on its first page, for the current user alone
; under %LOCALAPPDATA%\Programs, without administrator rights.  /S runs it
; silently.  The uninstaller removes exactly what was installed: the user's
; settings (%TEMP%, %LOCALAPPDATA%) and books stay.
;
; makensis -DVERSION=0.3 -DSITE=URL -DSIZE_KB=N -DSTAGE=folder -DICON=file.ico -DOUTFILE=setup.exe talewright.nsi
; where the folder holds talewright.exe, talewright-cli.exe,
; talewright_EN.ini, talewright_FR.ini, MANUAL.txt and README.txt.

; A 64-bit installer, as the programs are: it runs where they run.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define NAME "Talewright"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Talewright"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\talewright.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "French"

; Every file the installer puts in the program's folder, for both sections.
!macro ProgramFiles action
  ${action} "talewright.exe"
  ${action} "talewright-cli.exe"
  ${action} "talewright_EN.ini"
  ${action} "talewright_FR.ini"
  ${action} "MANUAL.txt"
  ${action} "README.txt"
!macroend
!macro InstallFile name
  File "${STAGE}\${name}"
!macroend
!macro RemoveFile name
  Delete "$INSTDIR\${name}"
!macroend

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Talewright"
  SetOutPath "$INSTDIR"
  !insertmacro ProgramFiles "!insertmacro InstallFile"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\talewright.exe"
  CreateShortcut "$SMPROGRAMS\${NAME} manual.lnk" "$INSTDIR\MANUAL.txt"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Talewright maintainers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${SITE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\talewright.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
  !insertmacro ProgramFiles "!insertmacro RemoveFile"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: a file of the user's in the folder keeps it.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$SMPROGRAMS\${NAME} manual.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

; The Windows installer: the VST3 bundle in the system's VST3 folder, the
; standalone program and the renderer in Program Files, a Start-menu entry,
; and an uninstaller listed among the system's programs. Silent with /S.
;
;   makensis -V2 -DVERSION=1.0.0 -DDIST=<folder> [-DSALIDA=<installer.exe>] fervox-808.nsi
;
; DIST holds "Fervox 808.vst3" (the bundle folder), "Fervox 808.exe",
; "fervox-render.exe", LICENSE.txt and OFL.txt (the fonts' licence). SALIDA
; defaults to Fervox-808-<VERSION>-windows-x64.exe in the current folder.

Unicode true
; A 64-bit installer: the plug-in is 64-bit only, and a 32-bit installer would
; see the 32-bit Program Files and Common Files folders.
Target amd64-unicode
!pragma warning error all

!ifndef VERSION
    !error "VERSION is not defined (e.g. -DVERSION=1.0.0)"
!endif
!ifndef DIST
    !error "DIST is not defined (the folder holding what to install)"
!endif
!ifndef SALIDA
    !define SALIDA "Fervox-808-${VERSION}-windows-x64.exe"
!endif
!define PRODUCTO "Fervox 808"
!if ! /FileExists "${DIST}/LICENSE.txt"
    !error "${DIST}/LICENSE.txt is missing"
!endif
; The whole bundle folder is copied as it is, so a bundle without its module
; would make an installer that installs a plug-in no host can load.
!if ! /FileExists "${DIST}/${PRODUCTO}.vst3/Contents/x86_64-win/${PRODUCTO}.vst3"
    !error "${DIST}/${PRODUCTO}.vst3 has no Contents/x86_64-win/${PRODUCTO}.vst3"
!endif

!define FABRICANTE "Tremalith Studios"
!define CLAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCTO}"
!define BUNDLE "$COMMONFILES64\VST3\${PRODUCTO}.vst3"
!define DESINSTALADOR "Uninstall.exe"

Name "${PRODUCTO}"
; Instead of NSIS's own name and version under every page.
BrandingText "${PRODUCTO} ${VERSION}"
OutFile "${SALIDA}"
InstallDir "$PROGRAMFILES64\${PRODUCTO}"
InstallDirRegKey HKLM "${CLAVE}" "InstallLocation"
RequestExecutionLevel admin
ManifestSupportedOS all
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${DIST}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; No "run it now" box: started from here, the program would run as administrator.
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Windows wants four numbers here; VERSION has three.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCTO}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${FABRICANTE}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCTO} installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${FABRICANTE}, under the GPL-3.0"

; Shortcuts for all users, and the registry as 64-bit programs see it.
Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "${PRODUCTO}" Principal
    SectionIn RO

    SetOutPath "$INSTDIR"
    File "${DIST}/${PRODUCTO}.exe"
    File "${DIST}/fervox-render.exe"
    File "${DIST}/LICENSE.txt"
    File "${DIST}/OFL.txt"

    ; Over an earlier version, clear its bundle first so none of its files
    ; outlive it. Only our own bundle: other plug-ins share the VST3 folder.
    RMDir /r "${BUNDLE}"
    SetOutPath "${BUNDLE}"
    File /r "${DIST}/${PRODUCTO}.vst3/*"

    ; Leave no folder of ours as the current one, or it could not be removed.
    SetOutPath "$INSTDIR"
    ; The entry shows the program's own icon (the first in the .exe).
    CreateShortcut "$SMPROGRAMS\${PRODUCTO}.lnk" "$INSTDIR\${PRODUCTO}.exe" "" "$INSTDIR\${PRODUCTO}.exe" 0

    WriteUninstaller "$INSTDIR\${DESINSTALADOR}"
    WriteRegStr HKLM "${CLAVE}" "DisplayName" "${PRODUCTO}"
    WriteRegStr HKLM "${CLAVE}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${CLAVE}" "Publisher" "${FABRICANTE}"
    WriteRegStr HKLM "${CLAVE}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${CLAVE}" "DisplayIcon" "$INSTDIR\${PRODUCTO}.exe,0"
    WriteRegStr HKLM "${CLAVE}" "UninstallString" '"$INSTDIR\${DESINSTALADOR}"'
    WriteRegStr HKLM "${CLAVE}" "QuietUninstallString" '"$INSTDIR\${DESINSTALADOR}" /S'
    WriteRegDWORD HKLM "${CLAVE}" "NoModify" 1
    WriteRegDWORD HKLM "${CLAVE}" "NoRepair" 1
    ; What this section holds, in KiB, as makensis counted it.
    SectionGetSize ${Principal} $0
    WriteRegDWORD HKLM "${CLAVE}" "EstimatedSize" $0
SectionEnd

; Removes what the installer put there and nothing else: the install folder
; and the VST3 folder go only if they are left empty.
Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCTO}.lnk"

    RMDir /r "${BUNDLE}"
    RMDir "$COMMONFILES64\VST3"

    Delete "$INSTDIR\${PRODUCTO}.exe"
    Delete "$INSTDIR\fervox-render.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\OFL.txt"
    Delete "$INSTDIR\${DESINSTALADOR}"
    RMDir "$INSTDIR"

    DeleteRegKey HKLM "${CLAVE}"
SectionEnd

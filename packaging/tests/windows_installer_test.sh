#!/usr/bin/env bash
# Runs the Windows installer silently under Wine in a fresh prefix, for every
# user (under "Program Files") and for the current user alone (/CurrentUser,
# under %LOCALAPPDATA%\Programs): the programs, the shortcuts and the
# uninstaller's entry are in place, the installed talewright-cli.exe converts
# the sample book as the build's own does, and the uninstaller removes the
# program's folder, its shortcuts and its entry while the user's language
# copies stay.
#   packaging/tests/windows_installer_test.sh SETUP.exe REFERENCE-talewright-cli.exe
set -euo pipefail
setup="$(realpath "$1")" reference="$(realpath "$2")"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SOURCE_DATE_EPOCH=1700000000
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
fail() { echo "windows_installer_test: $*" >&2; exit 1; }

wineboot --init >/dev/null 2>&1 || true
wineserver -w
drive_c="$WINEPREFIX/drive_c"
user_data="$drive_c/users/$(id -un)/AppData/Local"
[ -d "$user_data" ] || user_data="$(find "$drive_c/users" -maxdepth 3 -type d -path '*/AppData/Local' | head -1)"
[ -d "$user_data" ] || fail "the fresh prefix has no AppData\\Local"
mkdir -p "$user_data/talewright"
echo "the user's own language" >"$user_data/talewright/talewright_XX.ini"

mkdir -p "$scratch/built"
wine "$reference" convert "Z:$repo/samples/sample_book.txt" --code TW01 --language EN --quiet \
  --output-dir "Z:$scratch/built" </dev/null

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Talewright'
check_mode() {
  local mode="$1" folder="$2" menu="$3" hive="$4"
  wine "$setup" /S "/$mode" </dev/null
  wineserver -w
  for file in talewright.exe talewright-cli.exe talewright_EN.ini talewright_FR.ini MANUAL.txt uninstall.exe; do
    [ -f "$folder/$file" ] || fail "$mode: $file is not installed in $folder"
  done
  for link in "Talewright.lnk" "Talewright manual.lnk"; do
    [ -f "$menu/$link" ] || fail "$mode: no Start-menu shortcut $link in $menu"
  done
  wine reg query "${key/HKLM/$hive}" /v UninstallString </dev/null 2>/dev/null | grep -q 'uninstall.exe' \
    || fail "$mode: no uninstaller entry under $hive"

  local out="$scratch/installed-$mode"
  mkdir -p "$out"
  wine "$folder/talewright-cli.exe" convert "Z:$repo/samples/sample_book.txt" --code TW01 --language EN --quiet \
    --output-dir "Z:$out" </dev/null
  for file in TW01.LDV TW01.cpp; do
    cmp "$out/$file" "$scratch/built/$file" || fail "$mode: the installed program wrote another $file"
  done

  wine "$folder/uninstall.exe" /S "/$mode" </dev/null
  wineserver -w
  [ ! -e "$folder" ] || fail "$mode: the uninstaller left $folder: $(ls -A "$folder")"
  [ ! -e "$menu/Talewright.lnk" ] || fail "$mode: the uninstaller left the Start-menu shortcut"
  if wine reg query "${key/HKLM/$hive}" </dev/null >/dev/null 2>&1; then fail "$mode: the uninstaller left its entry"; fi
  [ -f "$user_data/talewright/talewright_XX.ini" ] || fail "$mode: the uninstaller removed the user's language copy"
}
check_mode AllUsers "$drive_c/Program Files/Talewright" "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" HKLM
check_mode CurrentUser "$user_data/Programs/Talewright" \
  "$(dirname "$user_data")/Roaming/Microsoft/Windows/Start Menu/Programs" HKCU
echo "windows_installer_test: the installer installs, converts and uninstalls, for all users and for one"

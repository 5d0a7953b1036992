#!/usr/bin/env bash
# The Windows window under Wine on a virtual display, as a user meets it:
# fresh settings that point at the sample book in a folder named with an
# accent, the window's caption, size and "CREATE GAMEBOOK !" checked and
# clicked by window_probe.exe, the summary read, the window closed.  Then the
# book file and the constants file must be byte for byte those that the
# command line program writes for the same settings, and the preferences and
# the window's place must have been written at the close.
#
#   tests/win32_editors/run_on_virtual_display.sh tests/win32/window_test.sh BUILD_DIR [SCREENSHOT.png]
#
# Runs on the display it is given (a virtual one of its own, as above), with
# Wine from scripts/install-deps windows; ctest gives it WINEPREFIX.
set -euo pipefail
build="$(cd "$1" && pwd)"
shot="${2:-}"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
bin="$build/bin"
work="$build/win32-window-test"
fail() { echo "window test: $*" >&2; exit 1; }

[ -n "${DISPLAY:-}" ] || fail "no display: run me through tests/win32_editors/run_on_virtual_display.sh"

# Fresh settings that point at the sample book.
rm -rf "$work"
books="$work/Livres/Été"
mkdir -p "$books" "$work/temp" "$work/local" "$work/reference"
cp "$source_dir/samples/sample_book.txt" "$books/"
cp -r "$source_dir/samples/TW01" "$books/"
windows() { winepath -w "$1" 2>/dev/null; }
raw="$(windows "$books/sample_book.txt")"
printf '[Pref]\r\ninput=%s\r\noutput=TW01\r\nlanguage=EN\r\n' "$raw" >"$work/temp/talewright.cfg"

holdfile=()
if [ -n "$shot" ]; then holdfile=("$(windows "$work/hold")"); fi
probe_log="$work/probe.log"
timeout 120 wine "$bin/window_probe.exe" "$(windows "$bin/talewright.exe")" "$(windows "$work/temp")" \
  "$(windows "$work/local")" TW01 "${holdfile[@]}" >"$probe_log" 2>&1 &
probe=$!
if [ -n "$shot" ]; then
  for _ in $(seq 600); do [ -e "$work/hold.ready" ] && break; kill -0 "$probe" 2>/dev/null || break; sleep 0.1; done
  if [ -e "$work/hold.ready" ]; then
    # The window with its frame; the whole screen when it cannot be found.
    id="$(xdotool search --name '^Talewright v0.3$' 2>/dev/null | head -n 1)" || true
    if [ -n "$id" ]; then import -window "$id" -frame "$shot"; else import -window root "$shot"; fi
    touch "$work/hold"
  fi
fi
status=0
wait "$probe" || status=$?
tr -d '\r' <"$probe_log"
[ "$status" -eq 0 ] || fail "window_probe failed (exit $status)"

# The command line program's files for the same settings.
wine "$bin/talewright-cli.exe" convert "$raw" --code TW01 --language EN --quiet \
  --output-dir "$(windows "$work/reference")" >/dev/null 2>&1 || fail "the command line conversion failed"
for f in TW01.LDV TW01.cpp; do
  [ -f "$books/$f" ] || fail "the window wrote no $f"
  cmp -s "$books/$f" "$work/reference/$f" || fail "$f differs from the command line program's"
done

# The preferences and the place, written at the close.
cfg="$work/temp/talewright.cfg"
for key in "output=TW01" "language=EN" "title=" "ligatures=1" "accents=1" "tabs=1" "emptylines=0"; do
  tr -d '\r' <"$cfg" | grep -qx -- "$key.*" || fail "talewright.cfg lacks $key after the close"
done
tr -d '\r' <"$cfg" | grep -qxF "input=$raw" || fail "talewright.cfg does not name the raw book after the close"
[ -f "$work/temp/talewright.rpl" ] || fail "no talewright.rpl after the close"
[ -f "$work/local/talewright.pos" ] || fail "no talewright.pos after the close"
echo "window test: passed"

#!/usr/bin/env bash
# Checks a built Debian package as installed: unpacked into a scratch root,
# its command line program converts the sample book from there as the build's
# own program does (so it found its language files in the package's folder),
# writes nothing into the package's tree, and lacks no library; its manual page
# has a section per command and its bash completion completes commands,
# options and values.
#   packaging/tests/deb_test.sh PACKAGE.deb REFERENCE-talewright-cli
set -euo pipefail
deb="$1" reference="$2"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "deb_test: $*" >&2; exit 1; }

root="$scratch/root"
dpkg -x "$deb" "$root"
cli="$root/usr/bin/talewright-cli"
version="$(sed -n 's/^project(Talewright VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")"
[ "$("$cli" --version)" = "talewright-cli $version" ] || fail "the installed program is not version $version"
for program in talewright talewright-cli; do
  if ldd "$root/usr/lib/talewright/$program" | grep 'not found'; then fail "$program lacks a library"; fi
done

# A user with a home of their own and no settings yet.
export HOME="$scratch/home" SOURCE_DATE_EPOCH=1700000000
unset TEMP XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME"
touch "$scratch/before"
sleep 1
mkdir -p "$scratch/installed" "$scratch/built"
"$cli" convert "$repo/samples/sample_book.txt" --code TW01 --language EN --quiet --output-dir "$scratch/installed"
"$reference" convert "$repo/samples/sample_book.txt" --code TW01 --language EN --quiet --output-dir "$scratch/built"
for file in TW01.LDV TW01.cpp; do
  cmp "$scratch/installed/$file" "$scratch/built/$file" || fail "the installed program wrote another $file"
done
written="$(find "$root" -newer "$scratch/before")"
[ -z "$written" ] || fail "the installed program wrote in its own tree: $written"

page="$(MANWIDTH=80 man -l "$root/usr/share/man/man1/talewright-cli.1.gz" 2>&1)"
for heading in CONVERT CHECK MAP MANUAL "EXIT STATUS"; do
  grep -q "^$heading" <<<"$page" || fail "the manual page has no section $heading"
done
grep -q -- '--encoding utf-8|windows-1252' <<<"$page" || fail "the manual page lacks the values of --encoding"

# What bash offers after the words typed so far (the last one being completed).
complete_words() {
  bash -c 'source /usr/share/bash-completion/bash_completion
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _talewright_cli talewright-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$root/usr/share/bash-completion/completions/talewright-cli" "$@"
}
while IFS='|' read -r words expected; do
  read -r -a typed <<<"$words"
  [[ $words == *" " ]] && typed+=("")
  got="$(cd "$repo/samples" && complete_words "${typed[@]}" | LC_ALL=C sort | tr '\n' ' ')"
  [ "$got" = "$expected" ] || fail "completing '$words' gave '$got', not '$expected'"
done <<'CASES'
talewright-cli con|convert 
talewright-cli convert --enc|--encoding 
talewright-cli convert --encoding w|windows-1252 
talewright-cli check --format |json text 
talewright-cli map --format |dot png svg 
talewright-cli convert sample_b|sample_book.txt 
CASES
echo "deb_test: the package installs, converts, and documents itself"

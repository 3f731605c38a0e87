#!/bin/sh
# Checks the zip for Windows as a user unpacks it: one top-level folder kuzo-<version> (so that
# "Extract here" leaves one folder) with kuzo.exe, kuzo-cli.exe and README-windows.txt, and
# nothing else; and the text as Notepad reads it: UTF-8 that starts with a byte order mark, CR LF
# at the end of every line, and the words of share/windows/README-windows.txt. `make windows` runs
# it on the zip that it made; the tests run it on the text that the build writes.
#   scripts/check-windows-zip.sh dist/kuzo-<version>-windows-x64.zip
#   scripts/check-windows-zip.sh --readme README-windows.txt
set -eu

here=$(cd "$(dirname "$0")" && pwd)
source_text=$here/../share/windows/README-windows.txt

fail() {
    echo "$0: $*" >&2
    exit 1
}

# The text's bytes as the zip or the build holds them, in a file of their own.
check_readme() {
    text=$1
    bom=$(head -c 3 "$text" | od -An -tx1 | tr -d ' \n')
    [ "$bom" = efbbbf ] || fail "README-windows.txt does not start with a UTF-8 byte order mark (it starts with $bom)"
    # Every line ends in CR LF: no LF without its CR, no CR without its LF, and the last line too.
    set -- $(od -An -tx1 -v "$text" | awk '
        { for (i = 1; i <= NF; i++) { if ($i == "0a") { lf++; if (last == "0d") pairs++ }
                                      if ($i == "0d") cr++; last = $i } }
        END { print lf + 0, cr + 0, pairs + 0 }')
    [ "$1" -gt 0 ] || fail "README-windows.txt has no line ends"
    [ "$3" -eq "$1" ] && [ "$2" -eq "$1" ] ||
        fail "README-windows.txt has $1 LF and $2 CR, of which $3 are CR LF pairs"
    [ "$(tail -c 2 "$text" | od -An -tx1 | tr -d ' \n')" = 0d0a ] ||
        fail "README-windows.txt's last line has no CR LF"
    tail -c +4 "$text" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 ||
        fail "README-windows.txt is not UTF-8"
    # The words of the sources, kept readable there with the line ends of Linux.
    tail -c +4 "$text" | tr -d '\r' | cmp -s - "$source_text" ||
        fail "README-windows.txt does not hold the text of share/windows/README-windows.txt"
}

if [ $# -eq 2 ] && [ "$1" = --readme ]; then
    check_readme "$2"
    echo "$2: UTF-8 with a byte order mark, CR LF line ends"
    exit 0
fi
if [ $# -ne 1 ]; then
    echo "usage: $0 ZIP | $0 --readme README-windows.txt" >&2
    exit 2
fi

zip=$1
[ -f "$zip" ] || fail "no zip at $zip"
version=$(basename "$zip" | sed -n 's/^kuzo-\(.*\)-windows-x64\.zip$/\1/p')
[ -n "$version" ] || fail "$zip is not named kuzo-<version>-windows-x64.zip"
folder=kuzo-$version

# The files of the zip, without the entries of its folders.
listing=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
expected=$(printf '%s\n' "$folder/README-windows.txt" "$folder/kuzo-cli.exe" "$folder/kuzo.exe" |
    LC_ALL=C sort)
if [ "$listing" != "$expected" ]; then
    fail "$zip does not hold exactly $folder/ with the programs and the text; it holds:
$listing"
fi
# No folder beside it either.
unzip -Z1 "$zip" | grep -v "^$folder/" >/dev/null &&
    fail "$zip holds more than the one folder $folder/"

scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
unzip -p "$zip" "$folder/README-windows.txt" >"$scratch/README-windows.txt"
check_readme "$scratch/README-windows.txt"
echo "$zip: one folder $folder/ with kuzo.exe, kuzo-cli.exe and README-windows.txt (UTF-8 with a byte order mark, CR LF)"

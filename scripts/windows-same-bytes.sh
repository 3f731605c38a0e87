#!/bin/sh
# Shows that kuzo-cli.exe under Wine converts byte for byte like the Linux kuzo-cli: both build an
# obb from the same WADs, then both extract the obbs that Linux built and one that stores a name
# to be cleaned; the obbs, the WADs, the batch scripts and the logs must be identical.
#   scripts/windows-same-bytes.sh LINUX_KUZO_CLI WINDOWS_KUZO_CLI_EXE WINE_PREFIX
set -eu

if [ $# -ne 3 ]; then
    echo "usage: $0 LINUX_KUZO_CLI WINDOWS_KUZO_CLI_EXE WINE_PREFIX" >&2
    exit 2
fi
linux=$(realpath "$1")
windows=$(realpath "$2")
prefix=$(realpath -m "$3")
wine_run=$(realpath "$(dirname "$0")/wine-run.sh")
work=$(mktemp -d "${TMPDIR:-/tmp}/kuzo-same-bytes-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A WAD's signature, then bytes that text-mode files would change (0x1A ends a text file on
# Windows, CR LF becomes LF), then random bytes across more than two copy chunks.
make_wad() {
    { printf '\064\022\002\002\100\002\032\032\r\n\r'; head -c 25000003 /dev/urandom; } >"$1"
}

# Runs one conversion in a folder of its own with both programs; their logs and exit statuses, and
# the files that they leave, must agree.
both() {
    name=$1
    shift
    status=0
    (cd "$work/linux-$name" && "$linux" "$@") >"$work/linux-$name.log" 2>&1 || status=$?
    echo "exit status $status" >>"$work/linux-$name.log"
    status=0
    (cd "$work/windows-$name" && "$wine_run" "$prefix" "$windows" "$@") \
        >"$work/windows-$name.log" 2>&1 || status=$?
    echo "exit status $status" >>"$work/windows-$name.log"
    cmp "$work/linux-$name.log" "$work/windows-$name.log"
    for file in "$work/linux-$name"/*; do
        cmp "$file" "$work/windows-$name/$(basename "$file")"
    done
    [ "$(ls -A "$work/linux-$name")" = "$(ls -A "$work/windows-$name")" ]
}

# The names are UTF-8 bytes: the stored name of a build and the name of an extracted WAD.
odd='\320\226\321\203\320\272 wad'
mkdir "$work/linux-full" "$work/windows-full" "$work/linux-kept" "$work/windows-kept"
make_wad "$work/linux-full/DATA_ANDROID.WAD"
cp "$work/linux-full/DATA_ANDROID.WAD" "$work/windows-full/"
make_wad "$work/linux-kept/$(printf "$odd").wad"
cp "$work/linux-kept/"*.wad "$work/windows-kept/"
both full build DATA_ANDROID.WAD
both kept build --edition=keep "$(printf "$odd").wad"

for source in full kept; do
    mkdir "$work/linux-extract-$source" "$work/windows-extract-$source"
    cp "$work/linux-$source"/*.obb "$work/linux-extract-$source/game.obb"
    cp "$work/linux-$source"/*.obb "$work/windows-extract-$source/game.obb"
    both "extract-$source" extract game.obb
done
# Stored names to be cleaned, each replaced alike by both, with scripts alike too: outside ASCII,
# beginning with a dot and holding a right-to-left override; with look-alikes of a backslash, a
# zero-width space and an extension that Windows runs; and an ASCII name with "!", whose scripts
# turn delayed expansion off, that ends in the name of a script.
number=0
for stored in '.caf\303\251 \342\200\256daw.WAD' 'a\357\274\274..\302\245evil\342\200\213.BaT' \
    '!USERPROFILE! x.WAD.unpack.bat'; do
    number=$((number + 1))
    mkdir "$work/linux-extract-stored-$number" "$work/windows-extract-stored-$number"
    "$(dirname "$0")/make-obb.sh" "$(printf "$stored")" "$work/linux-full/DATA_ANDROID.WAD" \
        >"$work/linux-extract-stored-$number/game.obb"
    cp "$work/linux-extract-stored-$number/game.obb" "$work/windows-extract-stored-$number/"
    both "extract-stored-$number" extract game.obb
done
echo "kuzo-cli.exe under Wine converted byte for byte like the Linux kuzo-cli"

#!/bin/sh
# Shows that the unpack and pack scripts hand the outside tools the WAD's exact name and its
# folder's name, whatever the letters, when cmd.exe runs them in an English, a Russian and a
# Japanese locale (console code pages 437, 866 and 932), for scripts that the Linux kuzo-cli made
# and for scripts that kuzo-cli.exe made. A stand-in in each tool's place records what it gets.
#   scripts/windows-script-names.sh LINUX_KUZO_CLI WINDOWS_KUZO_CLI_EXE TOOL_STAND_IN_EXE PREFIXES
# Each locale runs in a Wine prefix of its own, PREFIXES-<locale>; the locales must exist
# (make test-windows generates them).
set -eu

if [ $# -ne 4 ]; then
    echo "usage: $0 LINUX_KUZO_CLI WINDOWS_KUZO_CLI_EXE TOOL_STAND_IN_EXE PREFIXES" >&2
    exit 2
fi
linux=$(realpath "$1")
windows=$(realpath "$2")
stand_in=$(realpath "$3")
prefixes=$(realpath -m "$4")
scripts=$(realpath "$(dirname "$0")")
wine_run=$scripts/wine-run.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/kuzo-script-names-XXXXXX")
started=""
finish() {
    for prefix in $started; do
        "$wine_run" "$prefix" --stop
    done
    rm -rf "$work"
}
trap finish EXIT

# Each locale with what cmd.exe reads there from the bytes 83 66 in a script's line: in the OEM
# code pages 437, 866 and 932, the way that a script holding the name itself would be read.
locales="en_US.UTF-8:âf ru_RU.UTF-8:Гf ja_JP.UTF-8:デ"

# The stored WAD names, each with the folder name that the tools must get: letters that no
# console code page holds all of, the characters that cmd.exe acts on, a name that is extended
# instead of shortened, and ASCII names, whose scripts hold the names themselves. Names with
# % are left out: Wine's cmd.exe expands a % that it has just put into a line, so that even the
# command line that starts such a script comes out changed.
names=$(cat <<'EOF'
café.WAD	café
Жук.WAD	Жук
データ.WAD	データ
café Жук データ.wad	café Жук データ
Жук (1) & ^ ! ;,=.WAD	Жук (1) & ^ ! ;,=
データ.bin	データ.bin.EXT
DATA_ANDROID.WAD	DATA_ANDROID
!USERPROFILE! & a^!b.WAD	!USERPROFILE! & a^!b
EOF
)
tab=$(printf '\t')

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runs a script with cmd.exe as a console user would, with the script's name in quotes and
# cmd.exe's switch, if one is given. Wine would quote an argument with spaces in a way that
# cmd.exe reads differently, so the quoted name comes through the environment, which cmd.exe
# expands once as it reads its command line.
run_script() {
    (cd "$1" && KUZO_SCRIPT="\"$2\"" "$wine_run" "$prefix" cmd ${3:+"$3"} /c %KUZO_SCRIPT% \
        </dev/null)
}

is_ascii() {
    ! printf '%s' "$1" | LC_ALL=C grep -q '[^ -~]'
}

# Checks what the stand-in for the tool recorded, line by line, against the expected arguments.
expect_arguments() {
    folder=$1
    script=$2
    tool=$3
    shift 3
    printf '%s\n' "$@" >"$work/expected"
    if [ ! -f "$folder/$tool.args" ]; then
        fail "$label: '$script' did not call $tool.exe; cmd.exe wrote:"
        cat "$work/output" >&2
    elif ! cmp -s "$folder/$tool.args" "$work/expected"; then
        fail "$label: '$script' gave $tool.exe the arguments"
        cat "$folder/$tool.args" >&2
        echo "instead of" >&2
        cat "$work/expected" >&2
    fi
}

printf '\064\022\002\002\100\002' >"$work/wad"
head -c 40 /dev/zero >>"$work/wad"

for entry in $locales; do
    locale=${entry%:*}
    read_as=${entry#*:}
    LANG=$locale
    LC_ALL=$locale
    export LANG LC_ALL
    prefix=$prefixes-$locale
    "$wine_run" "$prefix" --start
    started="$started $prefix"

    # The locale's own code page is in force, or the test would show nothing.
    label="$locale, a script that holds the bytes 83 66"
    folder=$work/$locale-probe
    mkdir -p "$folder/bin"
    cp "$stand_in" "$folder/bin/Torvik.Quorl.Unpack.exe"
    printf '@echo off\r\n.\\bin\\Torvik.Quorl.Unpack.exe "\203\146"\r\n' >"$folder/probe.bat"
    run_script "$folder" probe.bat >"$work/output" 2>&1 || true
    expect_arguments "$folder" probe.bat Torvik.Quorl.Unpack "$read_as"

    for maker in linux windows; do
        label="$locale, made by $maker kuzo-cli"
        folder=$work/$locale-$maker
        mkdir -p "$folder/bin"
        cp "$stand_in" "$folder/bin/Torvik.Quorl.Unpack.exe"
        cp "$stand_in" "$folder/bin/Torvik.Quorl.Pack.exe"
        number=0
        while IFS=$tab read -r wad wad_folder; do
            number=$((number + 1))
            "$scripts/make-obb.sh" "$wad" "$work/wad" >"$folder/$number.obb"
            if [ "$maker" = linux ]; then
                (cd "$folder" && "$linux" extract "$number.obb") >"$work/output" 2>&1 </dev/null ||
                    true
            else
                (cd "$folder" && "$wine_run" "$prefix" "$windows" extract "$number.obb") \
                    >"$work/output" 2>&1 </dev/null || true
            fi
            if [ ! -f "$folder/$wad.pack.bat" ]; then
                fail "$label: the extraction of '$wad' wrote no scripts:"
                cat "$work/output" >&2
                continue
            fi
            rm -f "$folder"/*.args
            run_script "$folder" "$wad.unpack.bat" >"$work/output" 2>&1 || true
            expect_arguments "$folder" "$wad.unpack.bat" Torvik.Quorl.Unpack "$wad" "$wad_folder"
            run_script "$folder" "$wad.pack.bat" >"$work/output" 2>&1 || true
            expect_arguments "$folder" "$wad.pack.bat" Torvik.Quorl.Pack "$wad_folder" "$wad" -c

            # Delayed expansion, which the registry can turn on for every cmd.exe, would read
            # "!USERPROFILE!" in a script's lines as a variable. It expands the command that
            # starts a script as well, and Wine's cmd.exe knows no escape for that; the scripts of
            # an ASCII name hold the names themselves, so a copy under a name without "!" shows
            # what their lines give the tools.
            case $wad in
            *!*)
                is_ascii "$wad" || continue
                cp "$folder/$wad.unpack.bat" "$folder/copy.unpack.bat"
                cp "$folder/$wad.pack.bat" "$folder/copy.pack.bat"
                rm -f "$folder"/*.args
                run_script "$folder" copy.unpack.bat /v:on >"$work/output" 2>&1 || true
                expect_arguments "$folder" "$wad.unpack.bat (cmd /v:on)" Torvik.Quorl.Unpack \
                    "$wad" "$wad_folder"
                run_script "$folder" copy.pack.bat /v:on >"$work/output" 2>&1 || true
                expect_arguments "$folder" "$wad.pack.bat (cmd /v:on)" Torvik.Quorl.Pack \
                    "$wad_folder" "$wad" -c
                rm -f "$folder"/copy.*.bat
                ;;
            esac
        done <<EOF
$names
EOF
    done

    # A copy that Explorer named "… - Copy.bat" cannot tell the WAD's name: it calls no tool.
    folder=$work/$locale-linux
    copy="Жук.WAD.unpack - Copy.bat"
    cp "$folder/Жук.WAD.unpack.bat" "$folder/$copy"
    rm -f "$folder"/*.args
    run_script "$folder" "$copy" >"$work/output" 2>&1 || true
    if [ -f "$folder/Torvik.Quorl.Unpack.args" ] ||
        ! grep -q "Cannot read the WAD's name" "$work/output"; then
        fail "$locale: the renamed '$copy' called the tool or did not say why it did not"
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures checks of the batch scripts failed" >&2
    exit 1
fi
echo "The batch scripts gave the tools their exact names in every locale"

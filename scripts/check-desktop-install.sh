#!/bin/sh
# Checks a desktop install into a home folder's ~/.local as the desktop reads it: every program,
# desktop file, man page and the completion in place; the programs report one version, kuzo also
# without a display; man finds the pages from the PATH, and kuzo-cli's names the completion in
# the home; and GIO, which file managers ask, gives an
# obb and a WAD their types and opens both with Kuzo, from the databases that the install built.
# GIO sees the home and the system's MIME types, and no other application, so that a Kuzo
# installed elsewhere (the package) cannot answer for the home's.
#   scripts/check-desktop-install.sh HOME APP_ID
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 HOME APP_ID" >&2
    exit 2
fi
home=$(realpath -- "$1")
app_id=$2
prefix=$home/.local
scripts=$(realpath -- "$(dirname -- "$0")")
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() {
    echo "check-desktop-install: $*" >&2
    failures=$((failures + 1))
}

hicolor=share/icons/hicolor
for file in bin/kuzo bin/kuzo-cli share/applications/$app_id.desktop \
    share/metainfo/$app_id.metainfo.xml share/mime/packages/$app_id.xml \
    $hicolor/scalable/apps/$app_id.svg $hicolor/32x32/apps/$app_id.png \
    $hicolor/48x48/apps/$app_id.png share/bash-completion/completions/kuzo-cli \
    share/man/man1/kuzo.1.gz share/man/man1/kuzo-cli.1.gz; do
    [ -f "$prefix/$file" ] || fail "not installed: $prefix/$file"
done

cli_version=$("$prefix/bin/kuzo-cli" --version) || fail "kuzo-cli --version failed"
window_version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/kuzo" --version) ||
    fail "kuzo --version failed without a display"
if [ "${cli_version#kuzo-cli }" = "$cli_version" ] ||
    [ "${cli_version#kuzo-cli }" != "${window_version#kuzo }" ]; then
    fail "kuzo-cli --version printed '$cli_version' and kuzo --version '$window_version'"
fi

bash --norc --noprofile -c 'source "$1" && complete -p kuzo-cli' bash \
    "$prefix/share/bash-completion/completions/kuzo-cli" >/dev/null ||
    fail "bash does not complete kuzo-cli from $prefix/share/bash-completion/completions"

# man looks beside each folder of the PATH, as ~/.local/bin is on a user's.
for page in kuzo kuzo-cli; do
    found=$(env -u MANPATH PATH="$prefix/bin:/usr/bin:/bin" man -w "$page" 2>&1) || true
    [ "$found" = "$prefix/share/man/man1/$page.1.gz" ] ||
        fail "man finds '$found' for $page, not $prefix/share/man/man1/$page.1.gz"
done

# kuzo-cli's page names the completion where this install put it.
completion=$prefix/share/bash-completion/completions/kuzo-cli
gzip -dc "$prefix/share/man/man1/kuzo-cli.1.gz" | grep -qF ".IR $completion" ||
    fail "kuzo-cli's man page does not name $completion"

# The launcher entry runs the installed program, which need not be on the session's PATH.
entry=$prefix/share/applications/$app_id.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "$prefix/bin/kuzo %f" ] || fail "$entry runs '$exec_line', not '$prefix/bin/kuzo %f'"

# What a file manager of the home's user asks GIO, with the system's MIME types and the home's
# files alone: no other application, no other user setting, and a PATH without the prefix.
mkdir "$work/system" "$work/files"
ln -s /usr/share/mime "$work/system/mime"
gio_in_home() {
    env -i HOME="$home" PATH=/usr/bin:/bin XDG_DATA_DIRS="$work/system" \
        XDG_CONFIG_DIRS="$work/system" GIO_USE_VFS=local gio "$@"
}
wad=$work/files/DATA_ANDROID.WAD
{ printf '\064\022\002\002\100\002'; head -c 58 /dev/zero; } >"$wad"
obb=$work/files/main.___.com.tarnwhistle.android.obb
"$scripts/make-obb.sh" DATA_ANDROID.WAD "$wad" >"$obb"
# The WAD's type is the system's for *.wad, which the launcher entry claims.
for entry in "$obb:application/x-android-obb" "$wad:application/x-doom-wad"; do
    file=${entry%:*}
    type=${entry##*:}
    got=$(gio_in_home info -a standard::content-type "$file" |
        sed -n 's/^ *standard::content-type: //p')
    if [ "$got" != "$type" ]; then
        fail "GIO gives $(basename "$file") the type '$got', not $type"
        continue
    fi
    # "Default application for 'TYPE': ID", its quotes as the locale writes them.
    opener=$(gio_in_home mime "$type" | sed -n 's/^Default application for .*: //p')
    [ "$opener" = "$app_id.desktop" ] ||
        fail "GIO opens $type with '$opener', not $app_id.desktop"
    # The desktop database, which file managers other than GIO's read.
    grep -q "^$type=\(.*;\)\{0,1\}$app_id.desktop;" "$prefix/share/applications/mimeinfo.cache" ||
        fail "$prefix/share/applications/mimeinfo.cache does not list $app_id.desktop for $type"
done

[ "$failures" -eq 0 ] || exit 1
echo "check-desktop-install: $prefix holds every file; kuzo and kuzo-cli report ${cli_version#kuzo-cli };" \
    "man finds both pages; GIO opens an obb and a WAD with $app_id.desktop"

#!/usr/bin/env bash
# Installs the package that `make package` built, checks that the installed programs run and
# report the package's version (kuzo without a display), that the obb type reaches the MIME
# database, that bash completes kuzo-cli and that the desktop offers Kuzo for obb and WAD files,
# and leaves the machine's kuzo as it found it: none, or the version that was installed before,
# which is packed up again from the installed files first (dpkg-repack) and put back afterwards.
# The packages that the install brought in for the package go again too.
set -euo pipefail
cd "$(dirname "$0")/.."

debs=(dist/kuzo_*.deb)
if [ ! -f "${debs[0]}" ] || [ "${#debs[@]}" -ne 1 ]; then
    echo "check-package: expected one dist/kuzo_*.deb (run make package), found: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}
sudo=$([ "$(id -u)" -eq 0 ] || echo sudo)
# Other developers' installs may hold dpkg's lock for a while.
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600 "$@"; }
# How kuzo stands: installed or not, its version, and whether apt installed it as a dependency.
kuzo_state() {
    local status version
    read -r status version < <(dpkg-query -W -f='${db:Status-Abbrev} ${Version}\n' kuzo 2>/dev/null ||
        true)
    if [[ $status == ii ]]; then
        echo "$version $(apt-mark showauto kuzo | grep -qx kuzo && echo auto || echo manual)"
    else
        echo none
    fi
}

work=$(mktemp -d)
before=$(kuzo_state)
added=""
restore() {
    local status=$? now
    trap - EXIT
    # The earlier state: no kuzo, or the earlier one, marked as it was.
    if dpkg-query -W -f='${db:Status-Abbrev}' kuzo 2>/dev/null | grep -q '^i'; then
        apt_get purge kuzo || status=1
    fi
    if [[ $before != none ]]; then
        apt_get install "$work"/kuzo_*.deb || status=1
        [[ $before != *auto ]] || $sudo apt-mark auto kuzo >/dev/null || status=1
    fi
    if [[ -n $added ]]; then
        # shellcheck disable=SC2086 # one word each
        apt_get purge $added || status=1
    fi
    now=$(kuzo_state)
    if [[ $now != "$before" ]]; then
        echo "check-package: kuzo was '$before' before the check and is '$now' after it" >&2
        status=1
    fi
    rm -rf -- "$work"
    exit $status
}
trap restore EXIT
trap 'exit 1' HUP INT TERM

if [[ $before != none ]]; then
    command -v dpkg-repack >/dev/null ||
        { echo "check-package: dpkg-repack is missing (make package-deps installs it)" >&2; exit 1; }
    # The installed kuzo as a package again, to put back afterwards.
    (cd "$work" && $sudo dpkg-repack kuzo >/dev/null)
    [ -f "$(echo "$work"/kuzo_*.deb)" ] ||
        { echo "check-package: dpkg-repack made no package of the installed kuzo" >&2; exit 1; }
    apt_get purge kuzo
fi

version=$(dpkg-deb --field "$deb" Version)
# apt-get takes a local file only with a path, hence ./ ; the packages that it would install
# besides kuzo are those that the check brings in.
added=$(apt_get -s install "./$deb" | sed -n 's/^Inst \([^ ]*\) .*/\1/p' | grep -vx kuzo || true)
apt_get install "./$deb"

printed=$(/usr/bin/kuzo-cli --version)
if [ "$printed" != "kuzo-cli $version" ]; then
    echo "check-package: kuzo-cli --version printed '$printed', not 'kuzo-cli $version'" >&2
    exit 1
fi
# shared-mime-info's trigger builds the system's database from the package's MIME file.
if ! grep -q ':application/x-android-obb:\*\.obb$' /usr/share/mime/globs2; then
    echo "check-package: the installed MIME database does not know *.obb" >&2
    exit 1
fi
printed=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb /usr/bin/kuzo --version)
if [ "$printed" != "kuzo $version" ]; then
    echo "check-package: kuzo --version printed '$printed', not 'kuzo $version', without a display" >&2
    exit 1
fi
# bash-completion loads a command's completion from this folder by the command's name.
if ! bash --norc --noprofile -c 'source /usr/share/bash-completion/completions/kuzo-cli &&
                                 complete -p kuzo-cli' >/dev/null; then
    echo "check-package: the bash completion of kuzo-cli is not installed" >&2
    exit 1
fi
# desktop-file-utils' trigger records the types of the launcher entry, by which a file manager
# offers "Open with Kuzo".
entry=$(dpkg-deb --contents "$deb" | sed -n 's|.*/usr/share/applications/\([^/]*\.desktop\)$|\1|p')
for type in application/x-android-obb application/x-doom-wad; do
    if ! grep -q "^$type=\(.*;\)\{0,1\}$entry;" /usr/share/applications/mimeinfo.cache; then
        echo "check-package: the desktop does not offer $entry for $type" >&2
        exit 1
    fi
done
echo "check-package: $deb installs; kuzo and kuzo-cli report $version; *.obb is known; bash" \
    "completes kuzo-cli; the desktop offers Kuzo for obb and WAD files; kuzo goes back to: $before"

#!/usr/bin/env bash
# Installs the package that `make package` built, checks that the installed programs run and
# report the package's version (kuzo without a display), that the obb type reaches the MIME
# database, that bash completes kuzo-cli and that the desktop offers Kuzo for obb and WAD files,
# and removes the package again.
set -euo pipefail
cd "$(dirname "$0")/.."

debs=(dist/kuzo_*.deb)
if [ ! -f "${debs[0]}" ] || [ "${#debs[@]}" -ne 1 ]; then
    echo "check-package: expected one dist/kuzo_*.deb (run make package), found: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}
sudo=$([ "$(id -u)" -eq 0 ] || echo sudo)
# Removing the package afterwards would leave the machine changed if it had been installed before.
if dpkg-query -W -f='${Status}\n' kuzo 2>/dev/null | grep -q 'install ok installed'; then
    echo "check-package: the package kuzo is already installed; remove it first" >&2
    exit 1
fi

version=$(dpkg-deb --field "$deb" Version)
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@"; }
# apt-get takes a local file only with a path, hence ./
apt_get install "./$deb"
trap 'status=$?; apt_get remove kuzo || status=1; exit $status' EXIT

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
    "completes kuzo-cli; the desktop offers Kuzo for obb and WAD files"

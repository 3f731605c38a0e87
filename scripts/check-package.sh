#!/usr/bin/env bash
# Installs the package that `make package` built, checks that the installed kuzo-cli runs and
# reports the package's version and that the obb type reaches the MIME database, and removes the
# package again.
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
echo "check-package: $deb installs; /usr/bin/kuzo-cli reports $version; *.obb is known"

#!/bin/sh
# kuzo-cli's installed man page names the bash completion where that install put it, under the
# prefix that the install was given, not the one that the build was configured for. The build is
# installed into a folder of the test's own (DESTDIR), under a prefix that no build uses.
# Usage: tests/cli/man-page-install-test.sh BUILD_DIR
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
prefix=/opt/kuzo-man-page-test
DESTDIR=$work cmake --install "$1" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    exit 1
}
completion=$prefix/share/bash-completion/completions/kuzo-cli
page=$work$prefix/share/man/man1/kuzo-cli.1.gz
failures=0
[ -f "$work$completion" ] || { echo "FAILED: no completion at $completion" >&2; failures=1; }
if ! gzip -dc "$page" | grep -qF ".IR $completion"; then
    echo "FAILED: $page does not name $completion:" >&2
    gzip -dc "$page" | sed -n '/^\.SH FILES/,/^\.SH /p' >&2
    failures=1
fi
[ "$failures" -eq 0 ] || exit 1
echo "the installed page names $completion"

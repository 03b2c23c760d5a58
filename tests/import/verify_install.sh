#!/bin/sh
# Installs the build into a temporary directory and checks that
# uptraq-import is there with its manual page and runs from there.
set -eu
. "$(dirname "$0")/../support/install_stage.sh"
stage_install "$1"

program=$prefix/bin/uptraq-import
version=$("$program" --version) || fail "the installed uptraq-import does not run"
[ "$version" = "uptraq-import 0.6.0" ] || fail "the installed uptraq-import says: $version"
test -f "$prefix/share/man/man1/uptraq-import.1" || fail "no share/man/man1/uptraq-import.1"
echo "uptraq-import installs with its manual page"

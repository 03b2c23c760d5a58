#!/bin/sh
# Installs the build into a fresh prefix and checks that uptraq-import is
# there with its manual page and runs from there.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
	echo "verify_install: $*" >&2
	exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

program=$prefix/bin/uptraq-import
test -x "$program" || fail "no bin/uptraq-import"
version=$("$program" --version) || fail "the installed uptraq-import does not run"
[ "$version" = "uptraq-import 0.5.0" ] || fail "the installed uptraq-import says: $version"
test -f "$prefix/share/man/man1/uptraq-import.1" || fail "no share/man/man1/uptraq-import.1"
echo "uptraq-import installs with its manual page"

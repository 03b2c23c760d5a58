# Sourced by the install tests. stage_install BUILD installs the build with
# DESTDIR into a temporary directory, removed at exit, and sets $prefix to
# the staged /usr; no rule, not even one with an absolute destination,
# writes outside it. fail says what is missing and ends the test.
fail() {
	echo "verify_install: $*" >&2
	exit 1
}

stage_install() {
	stage=$(mktemp -d)
	trap 'rm -rf "$stage"' EXIT
	DESTDIR=$stage cmake --install "$1" --prefix /usr >/dev/null
	prefix=$stage/usr
}

#!/bin/sh
# Fails when two CTest entries of the build directory share a name: one of
# them would be run, reported and selected by -R for the other.
#   scripts/check-test-names.sh BUILD_DIR
set -eu
listing=$(ctest --test-dir "$1" -N)
names=$(printf '%s\n' "$listing" | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "check-test-names.sh: no tests listed in $1" >&2; exit 1; }
twice=$(printf '%s\n' "$names" | sort | uniq -d)
if [ -n "$twice" ]; then
	echo "check-test-names.sh: tests registered more than once:" >&2
	printf '%s\n' "$twice" | sed 's/^/  /' >&2
	exit 1
fi

#!/bin/sh
# Checks units with systemd-analyze verify, which exits 0 on warnings: any
# line it prints fails the test.
#
#   verify_unit.sh TEMPLATE PROGRAM [UNIT...]
#
# TEMPLATE's @..._PATH@ names PROGRAM; the other units are checked with it,
# so that a path unit finds the service it starts.
set -eu
template=$1
program=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
names=
for unit in "$template" "$@"; do
	name=$(basename "$unit" .in)
	sed "s|@[A-Z_]*_PATH@|$program|" "$unit" > "$dir/$name"
	names="$names $name"
done
# shellcheck disable=SC2086
output=$(cd "$dir" && SYSTEMD_LOG_LEVEL=warning systemd-analyze verify --man=no $names 2>&1) || {
	echo "$output"
	exit 1
}
if [ -n "$output" ]; then
	echo "$output"
	exit 1
fi
echo "${names# } verify cleanly"

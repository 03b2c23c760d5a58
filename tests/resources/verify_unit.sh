#!/bin/sh
# Checks the service unit with systemd-analyze verify, which exits 0 on
# warnings: any line it prints fails the test.
set -eu
template=$1
daemon=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
sed "s|@UPTRAQD_PATH@|$daemon|" "$template" > "$dir/uptraqd.service"
output=$(SYSTEMD_LOG_LEVEL=warning systemd-analyze verify --man=no "$dir/uptraqd.service" 2>&1) || {
	echo "$output"
	exit 1
}
if [ -n "$output" ]; then
	echo "$output"
	exit 1
fi
echo "uptraqd.service verifies cleanly"

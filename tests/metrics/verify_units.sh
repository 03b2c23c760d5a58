#!/bin/sh
# Checks the metrics units with systemd-analyze verify, which exits 0 on
# warnings: any line it prints fails the test.
set -eu
service_template=$1
path_unit=$2
program=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
sed "s|@UPTRAQ_METRICS_PATH@|$program|" "$service_template" > "$dir/uptraq-metrics.service"
cp "$path_unit" "$dir/uptraq-metrics.path"
output=$(SYSTEMD_LOG_LEVEL=warning systemd-analyze verify --man=no \
	"$dir/uptraq-metrics.service" "$dir/uptraq-metrics.path" 2>&1) || {
	echo "$output"
	exit 1
}
if [ -n "$output" ]; then
	echo "$output"
	exit 1
fi
echo "uptraq-metrics.service and uptraq-metrics.path verify cleanly"

#!/bin/sh
# Measures the service unit with systemd-analyze security and fails when
# its overall exposure is above the limit (0.0 is the safest, 10.0 the
# most exposed).
#
#   exposure.sh UNIT_TEMPLATE UPTRAQD LIMIT
set -eu
template=$1
daemon=$2
limit=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
sed "s|@UPTRAQD_PATH@|$daemon|" "$template" > "$dir/uptraqd.service"
report=$(systemd-analyze security --offline=yes --no-pager "$dir/uptraqd.service" 2>&1) || {
	echo "$report"
	exit 1
}
exposure=$(echo "$report" | sed -n 's/.*Overall exposure level for uptraqd\.service: \([0-9.]*\).*/\1/p')
if [ -z "$exposure" ]; then
	echo "$report"
	echo "no overall exposure level in the report" >&2
	exit 1
fi
echo "$report" | grep '✗' || true
if awk -v exposure="$exposure" -v limit="$limit" 'BEGIN { exit !(exposure > limit) }'; then
	echo "uptraqd.service: exposure $exposure, above $limit" >&2
	exit 1
fi
echo "uptraqd.service: exposure $exposure (at most $limit)"

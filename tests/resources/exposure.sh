#!/bin/sh
# Measures a service unit with systemd-analyze security and fails when
# its overall exposure is above the limit (0.0 is the safest, 10.0 the
# most exposed).
#
#   exposure.sh UNIT_TEMPLATE PROGRAM LIMIT
set -eu
template=$1
program=$2
limit=$3
unit=$(basename "$template" .in)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
sed "s|@[A-Z_]*_PATH@|$program|" "$template" > "$dir/$unit"
report=$(systemd-analyze security --offline=yes --no-pager "$dir/$unit" 2>&1) || {
	echo "$report"
	exit 1
}
exposure=$(echo "$report" | sed -n "s/.*Overall exposure level for $unit: \([0-9.]*\).*/\1/p")
if [ -z "$exposure" ]; then
	echo "$report"
	echo "no overall exposure level in the report" >&2
	exit 1
fi
echo "$report" | grep '✗' || true
if awk -v exposure="$exposure" -v limit="$limit" 'BEGIN { exit !(exposure > limit) }'; then
	echo "$unit: exposure $exposure, above $limit" >&2
	exit 1
fi
echo "$unit: exposure $exposure (at most $limit)"

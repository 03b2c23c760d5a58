#!/bin/sh
# The viewer draws what the report hands it and contains nothing of the
# report: no viewer source includes a header of report/, and, given the
# built programs, the viewer defines no function the report's library does.
#
# Usage: check_report_boundary.sh SOURCE_ROOT [VIEWER REPORT_LIBRARY]
set -eu
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"

status=0
find report -name '*.h' -exec basename {} \; | sort -u > "$work/headers"
for file in $(find viewer \( -name '*.h' -o -name '*.cpp' \) -print | sort); do
	grep -n '^[[:space:]]*#[[:space:]]*include' "$file" | while IFS= read -r line; do
		header=$(printf '%s\n' "$line" | sed -n 's/.*include[[:space:]]*[<"]\([^>"]*\)[>"].*/\1/p')
		case $header in
			report/*|*/report/*)
				echo "$file:${line%%:*}: includes $header" ;;
			*)
				if grep -qx "${header##*/}" "$work/headers"; then
					echo "$file:${line%%:*}: includes the report's $header"
				fi ;;
		esac
	done
done > "$work/found"
if [ -s "$work/found" ]; then
	cat "$work/found" >&2
	status=1
fi

if [ $# -ge 3 ]; then
	# The functions the report's library defines, by name: one of them in
	# the viewer means the viewer links the report.
	functions() { nm -C --defined-only "$1" 2>/dev/null | sed -n 's/^[0-9a-f]* T //p' | sort -u; }
	functions "$3" > "$work/report"
	functions "$2" | comm -12 - "$work/report" > "$work/shared"
	if [ ! -s "$work/report" ]; then
		echo "no function found in $3" >&2
		status=1
	elif [ -s "$work/shared" ]; then
		echo "the viewer contains the report's functions:" >&2
		head -20 "$work/shared" >&2
		status=1
	fi
fi
exit $status

#!/bin/sh
# The kit is the only place that knows Qt and the kit's internals: no source
# of the programs (everything outside kit/ but the tests, benchmarks and fuzz
# targets, which reach the internals through the kit's testing libraries)
# includes a Qt header or a header of a kit's private/ folder.
#
# Usage: check_boundary.sh SOURCE_ROOT
set -eu
root=$1
cd "$root"

found=$(mktemp)
trap 'rm -f "$found"' EXIT
private=$(find kit -path '*/private/*.h' -exec basename {} \; | sort -u)
status=0
for file in $(find . -path ./kit -prune -o -path ./tests -prune -o -path ./bench -prune \
		-o -path ./fuzz -prune -o -path './build*' -prune \
		-o \( -name '*.h' -o -name '*.cpp' \) -print | sort); do
	grep -n '^[[:space:]]*#[[:space:]]*include' "$file" | while IFS= read -r line; do
		header=$(printf '%s\n' "$line" | sed -n 's/.*include[[:space:]]*[<"]\([^>"]*\)[>"].*/\1/p')
		name=${header##*/}
		case $header in
			Q[A-Z]*|Qt*/*|*/private/*|private/*)
				echo "$file:${line%%:*}: includes $header" ;;
			*)
				if printf '%s\n' "$private" | grep -qx "$name"; then
					echo "$file:${line%%:*}: includes the kit's private $header"
				fi ;;
		esac
	done
done > "$found" || status=1
if [ -s "$found" ]; then
	cat "$found" >&2
	status=1
fi
exit $status

#!/bin/sh
# Each manual page given renders without a single warning and names its
# program in its NAME section.
set -u
status=0
for page in "$@"; do
	warnings=$(groff -man -ww -z "$page" 2>&1)
	if [ -n "$warnings" ]; then
		echo "$page: $warnings"
		status=1
	fi
	program=$(basename "$page" | sed 's/\.[0-9]$//')
	if ! grep -A1 '^\.SH NAME' "$page" | grep -q "^$program \\\\- "; then
		echo "$page: the NAME section does not name $program"
		status=1
	fi
done
exit $status
